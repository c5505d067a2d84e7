/*
 * Gives a fuzz target a private directory, named after the target and the process id, whose files
 * are replaced between iterations. Failed setup, listing, writing or opening goes through
 * TRIVANE_FUZZ_CHECK and aborts, so an iteration never carries on with stale or absent input.
 */
#include "fuzz/ScratchFolder.h"

#include "fuzz/FuzzCheck.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

namespace trivane::fuzz {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& name)
{
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    TRIVANE_FUZZ_CHECK(!ec, "no temp directory");
    m_path = base / ("trivane-fuzz-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(m_path, ec); // a crashed run with a recycled pid leaves one behind
    fs::create_directories(m_path, ec);
    TRIVANE_FUZZ_CHECK(!ec, "cannot create the scratch folder");
}

ScratchFolder::~ScratchFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor; the
    // result is ignored.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

void ScratchFolder::clear() const
{
    std::error_code ec;
    // Paths are collected first because deleting entries during a directory_iterator walk leaves
    // it unspecified whether later ones are still visited.
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(m_path, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    TRIVANE_FUZZ_CHECK(!ec, "cannot list the scratch folder");
    for (const fs::path& entry : entries) {
        fs::remove_all(entry, ec);
        TRIVANE_FUZZ_CHECK(!ec, "cannot empty the scratch folder");
    }
}

fs::path ScratchFolder::write(const std::string& name, std::span<const std::uint8_t> bytes) const
{
    const fs::path target = file(name);
    {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes may fail only when they reach the disk, so flush before testing the
        // stream.
        out.flush();
        TRIVANE_FUZZ_CHECK(static_cast<bool>(out), "cannot write a scratch file");
    }
    return target;
}

std::vector<std::uint8_t> ScratchFolder::read(const fs::path& target) const
{
    std::ifstream in(target, std::ios::binary);
    TRIVANE_FUZZ_CHECK(static_cast<bool>(in), "cannot open a scratch file");
    // The extra parentheses stop this from parsing as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TRIVANE_FUZZ_CHECK(!in.bad(), "cannot read a scratch file");
    return bytes;
}

} // namespace trivane::fuzz
