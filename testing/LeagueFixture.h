#pragma once

// Leagues for tests, benchmarks and fuzz seeds: the demo-league writer's file
// encoder under the names the tests use, and what only tests need besides (a
// small league, what a faithful decoder reads back, reading a file).

#include "demoleague/DemoLeague.h"
#include "demoleague/LeagueFiles.h"
#include "testing/TempDir.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace trivane::testing {

using LeagueFixture = demoleague::LeagueFiles;
using FixtureTeam = demoleague::LeagueTeam;
using demoleague::Bytes;

using demoleague::conferencePayload;
using demoleague::demoRosterPositions;
using demoleague::encodePlayer;
using demoleague::kDemoDefaultPlayers;
using demoleague::kDemoRosterPlayers;
using demoleague::kMaxPlayers;
using demoleague::kRosterPayloadSize;
using demoleague::leaguePayload;
using demoleague::leagueRecord;
using demoleague::makeDemoLeague;
using demoleague::makePlayer;
using demoleague::makeSubstitution;
using demoleague::nameFillByte;
using demoleague::plainRosterPayload;
using demoleague::plainTeamPayload;
using demoleague::recordTail;
using demoleague::rosterPayload;
using demoleague::scrambleRosterPayload;
using demoleague::scrambleTeamPayload;
using demoleague::teamNameOffset;
using demoleague::teamPayload;
using demoleague::teamPayloadSize;
using demoleague::versionTags;
using demoleague::writeBytes;

// A small league, deterministic:
// - teams 1..teamCount (at most 30) named "Team 1".., team t's roster holding
//   ids 100 + 10(t - 1) + s in slots s = 0..9 with numbers 10 + s, other slots empty;
// - then 5 free agents and 5 college players (when asked for, else unlisted);
// - then unlisted filler players up to at least 260 records, so the code tables are complete;
// - for version 0 and 1 the players' ExtraByte and ExtraValue are 0 (51-byte records hold none).
LeagueFixture makeSmallLeague(std::uint8_t version = 2, int teamCount = 2, bool withFreeAgents = true,
                              bool withCollege = true);

// What a faithful decoder gives for the record encodePlayer() makes of
// `player`: names cut at 13 bytes and at a zero, Name rebuilt, Spare 0,
// MiscB as stored + 1 reads back, Extra fields 0 for 51-byte records.
TPlayer decodedForm(const TPlayer& player, std::size_t recordSize);

// Reads a whole file; throws std::runtime_error on failure.
Bytes readBytes(const std::filesystem::path& path);

} // namespace trivane::testing
