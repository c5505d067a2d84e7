/*
 * Creates a uniquely named folder in the constructor and deletes it with its contents in the
 * destructor. The name joins a random 64-bit number with a counter shared by the process. Removal
 * first widens the owner's rights, because a read-only folder would keep its entries from being
 * deleted.
 */
#include "testing/TempDir.h"

#include <atomic>
#include <chrono>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace trivane::testing {

namespace {

// Atomic, so that objects made on several threads draw different suffixes.
std::atomic<unsigned> g_counter{0};

// Tests leave read-only files and folders behind on purpose; give the owner
// back full rights so that the removal can go through.
void restorePermissions(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    // A failed step of the walk ends it, while a failed permission change goes to its own error
    // code and lets the walk go on.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code ignored;
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow,
                        ignored);
    }
}

} // namespace

TempDir::TempDir()
{
    namespace fs = std::filesystem;
    std::random_device device;
    const auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::mt19937_64 rng(ticks ^ (static_cast<unsigned long long>(device()) << 32U));
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            base / ("trivane-" + std::to_string(rng()) + "-" + std::to_string(g_counter.fetch_add(1)));
        std::error_code ec;
        // An existing folder gives false without an error, so a taken name leads to another
        // attempt with new numbers.
        if (fs::create_directory(candidate, ec) && !ec) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder under " + base.string());
}

TempDir::~TempDir()
{
    std::error_code ec;
    restorePermissions(m_path);
    std::filesystem::remove_all(m_path, ec);
}

} // namespace trivane::testing
