#pragma once

// Small helpers shared by the league tests.

#include "league/LeagueError.h"
#include "testing/LeagueFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace trivane::testing {

inline Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline FixtureTeam makeTeam(std::uint8_t index, const std::string& name)
{
    FixtureTeam team;
    team.index = index;
    team.name = name;
    return team;
}

// A "T" record followed by its "R" record, both for `team`, in `version`'s layout.
inline Bytes teamRecords(const FixtureTeam& team, std::uint8_t version)
{
    return concat({leagueRecord('T', "t01", teamPayload(team, version)), leagueRecord('R', "r01", rosterPayload(team))});
}

// `read` throws LeagueError whose message quotes `file`, says it cannot be
// read and holds each of `parts` (what the file is, why): never a file read
// as if whole.
inline void expectReadRefused(const std::function<void()>& read, const std::filesystem::path& file,
                              std::initializer_list<std::string> parts = {})
{
    try {
        read();
        ADD_FAILURE() << "read as if whole";
    } catch (const LeagueError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("\"" + file.string() + "\" cannot be read"), std::string::npos) << message;
        for (const std::string& part : parts)
            EXPECT_NE(message.find(part), std::string::npos) << "no \"" << part << "\" in: " << message;
    }
}

// Root ignores permission bits: after a chmod, check whether a write is
// really refused before a test relies on it.
inline bool fileWritesRefused(const std::filesystem::path& file)
{
    std::ofstream probe(file, std::ios::binary | std::ios::app);
    return !probe.is_open();
}

inline bool folderWritesRefused(const std::filesystem::path& dir)
{
    const std::filesystem::path probe = dir / "write-probe";
    {
        std::ofstream out(probe, std::ios::binary);
        if (!out.is_open()) return true;
    }
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    return false;
}

#if !defined(_WIN32)
// Permission bits bind nobody when the tests run as root (as in CI), so a
// check that relies on them runs in a child process that gives root up
// first. `check` returns whether it held, printing why not to stderr.
template <class Check>
void expectWithoutRoot(Check check)
{
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && ::setuid(65534) != 0) {
                std::fputs("cannot give up root\n", stderr);
                std::_Exit(3);
            }
            std::_Exit(check() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif

inline void makeReadOnly(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

// Whether `dir` tells "a" from "A" (it does on the usual Linux file systems).
inline bool tellsCaseApart(const std::filesystem::path& dir)
{
    const std::filesystem::path lower = dir / "case-probe";
    { std::ofstream out(lower); }
    const bool apart = !std::filesystem::exists(dir / "CASE-PROBE");
    std::filesystem::remove(lower);
    return apart;
}

inline std::string nameBytes(const std::array<std::uint8_t, 18>& name)
{
    std::string text;
    for (const std::uint8_t byte : name) {
        if (byte == 0) break;
        text.push_back(static_cast<char>(byte));
    }
    return text;
}

} // namespace trivane::testing
