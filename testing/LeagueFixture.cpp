#include "testing/LeagueFixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace trivane::testing {

namespace {

// Small, fast and fully determined by its seed; std:: engines would do, but
// their distributions are not the same on every standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        m_state += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = m_state;
        z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31U);
    }
    // 0 .. bound - 1
    unsigned below(unsigned bound) { return static_cast<unsigned>(next() % bound); }
    // lo .. hi inclusive
    int between(int lo, int hi) { return lo + static_cast<int>(below(static_cast<unsigned>(hi - lo + 1))); }

private:
    std::uint64_t m_state;
};

std::uint64_t mix(std::uint64_t a, std::uint64_t b, std::uint64_t c = 0)
{
    return (a * 0x100000001B3ULL) ^ (b * 0xC2B2AE3D27D4EB4FULL) ^ (c * 0x165667B19E3779F9ULL) ^ 0x2545F4914F6CDD1DULL;
}

std::uint8_t u8(unsigned value) { return static_cast<std::uint8_t>(value & 0xFFU); }
std::uint8_t low(unsigned value) { return static_cast<std::uint8_t>(value & 0xFFU); }
std::uint8_t high(unsigned value) { return static_cast<std::uint8_t>((value >> 8U) & 0xFFU); }

// Latin-1 text: the files hold single bytes, so names are written as escapes.
constexpr std::array<std::string_view, 104> kFirstNames{
    "James",   "Michael",  "Robert",   "David",   "William",  "Richard",   "Thomas",   "Charles",
    "Daniel",  "Matthew",  "Anthony",  "Mark",    "Donald",   "Steven",    "Paul",     "Andrew",
    "Joshua",  "Kenneth",  "Kevin",    "Brian",   "George",   "Timothy",   "Ronald",   "Jason",
    "Edward",  "Jeffrey",  "Ryan",     "Jacob",   "Gary",     "Nicholas",  "Eric",     "Jonathan",
    "Stephen", "Larry",    "Justin",   "Scott",   "Brandon",  "Benjamin",  "Samuel",   "Gregory",
    "Alexander", "Patrick", "Frank",   "Raymond", "Jack",     "Dennis",    "Jerry",    "Tyler",
    "Aaron",   "Adam",     "Nathan",   "Henry",   "Zachary",  "Douglas",   "Peter",    "Kyle",
    "Noah",    "Ethan",    "Jeremy",   "Walter",  "Christian", "Keith",    "Roger",    "Terry",
    "Austin",  "Sean",     "Gerald",   "Carl",    "Harold",   "Dylan",     "Arthur",   "Lawrence",
    "Jordan",  "Jesse",    "Bryan",    "Billy",   "Bruce",    "Gabriel",   "Logan",    "Alan",
    "Albert",  "Willie",   "Elijah",   "Wayne",   "Randy",    "Vincent",   "Mason",    "Roy",
    "Ralph",   "Russell",  "Bradley",  "Philip",  "Marcus",   "Darnell",   "Tyrone",   "Lamar",
    "Ren\xE9", "Jos\xE9",  "Andr\xE9", "Fran\xE7ois", "J\xF6rg", "Ra\xFAl", "C\xE9""dric", "Maximilianus",
};

constexpr std::array<std::string_view, 112> kLastNames{
    "Abernathy", "Ashworth",  "Baxley",    "Bellamy",   "Birchfield", "Blackwood", "Bramlett",  "Brennan",
    "Calloway",  "Carmody",   "Castellano", "Chalmers", "Coltrane",  "Crandall",  "Dalrymple", "Delacroix",
    "Dempsey",   "Dorsett",   "Draper",    "Easterly",  "Ellsworth", "Fairbanks", "Farraday",  "Finnegan",
    "Garrison",  "Gillespie", "Goodwin",   "Grayson",   "Hadley",    "Halvorsen", "Harrington", "Hawthorne",
    "Holloway",  "Huxley",    "Iverson",   "Jardine",   "Jennings",  "Kaminski",  "Kendrick",  "Kingsley",
    "Lachance",  "Langford",  "Lockhart",  "Lundgren",  "Maddox",    "Mallory",   "Marchetti", "McAllister",
    "Merriweather", "Montague", "Morrow",  "Nakamura",  "Northcott", "Oakley",    "Okafor",    "Osterman",
    "Pemberton", "Petrakis",  "Prescott",  "Quinlan",   "Radcliffe", "Ramsey",    "Redmond",   "Rutherford",
    "Salazar",   "Sandoval",  "Sinclair",  "Slater",    "Stanfield", "Sutcliffe", "Talbot",    "Thackeray",
    "Thornton",  "Trujillo",  "Underwood", "Valentine", "Vance",     "Wakefield", "Walcott",   "Westbrook",
    "Whitaker",  "Winslow",   "Yardley",   "Zimmerman", "Acheson",   "Barlowe",   "Cuthbert",  "Dunleavy",
    "Ebersole",  "Fenwick",   "Gorecki",   "Hollister", "Ingram",    "Jablonski", "Kowalczyk", "Lindqvist",
    "M\xFCller", "Nu\xF1""ez",  "Pe\xF1""a",   "Ib\xE1\xF1""ez", "Lef\xE8vre", "Bront\xEB", "Ch\xE1vez", "Sch\xF6n",
    "Vanderhoffman", "Fitzsimmonsen", "Ruiz",  "Ng",    "Oyelaran",  "Blanchette", "Strickland", "Whitfield",
};

constexpr std::array<std::string_view, 30> kTeamNames{
    "Harbor City Gulls", "Cedar Falls Owls",  "Red Mesa Coyotes",  "Port Alder Tides",  "Iron Ridge Miners",
    "Lake Verne Loons",  "Granite Bay Rams",  "Sable Point Hawks", "Westmarch Knights", "Dunmore Foxes",
    "Silver Creek Elk",  "Ashford Comets",    "Bramble Hill Bees", "S\xE3o Marco Suns", "Eastgate Herons",
    "Fallow Glen Stags", "Kestrel Bay Storm", "Larkspur Lancers",  "Marrow Flats Jets", "Northbrook Pike",
    "Oakhaven Rangers",  "Pinecrest Wolves",  "Quarry Town Moles", "Riverton Otters",   "Saltmarsh Cranes",
    "Thornwood Vipers",  "Umber Vale Bison",  "Valemont Falcons",  "Windmere Gales",    "Yellowpine Bears",
};

constexpr bool namesFit(const auto& names, std::size_t longest)
{
    for (const std::string_view name : names) {
        if (name.empty() || name.size() > longest) return false;
    }
    return true;
}
static_assert(namesFit(kFirstNames, kNameFieldLength), "every first name fills 1..13 bytes");
static_assert(namesFit(kLastNames, kNameFieldLength), "every last name fills 1..13 bytes");
static_assert(namesFit(kTeamNames, 17), "every team name fills 1..17 bytes");

// Position codes: QB FB HB TE WR C G T DE DT LB CB S K P.
enum : std::uint8_t { QB, FB, HB, TE, WR, C, G, T, DE, DT, LB, CB, S, K, P };

// Rating leanings by position, rating indexes 1..8 (AC AG DI EN HA IN SP ST).
constexpr std::array<std::array<int, 8>, 15> kLeaning{{
    {{-2, 0, 6, 0, 4, 12, -4, -6}},   // QB
    {{2, 0, 2, 6, 2, 0, -2, 10}},     // FB
    {{10, 10, 0, 4, 2, 0, 10, 0}},    // HB
    {{0, 0, 2, 4, 8, 2, -2, 8}},      // TE
    {{10, 8, 0, 2, 10, 2, 12, -8}},   // WR
    {{-8, -4, 6, 6, -10, 6, -12, 14}}, // C
    {{-8, -4, 4, 6, -10, 2, -12, 14}}, // G
    {{-8, -4, 4, 6, -10, 2, -10, 14}}, // T
    {{4, 2, 0, 4, -6, 0, 0, 10}},     // DE
    {{-4, -2, 0, 6, -8, 0, -8, 14}},  // DT
    {{4, 4, 4, 4, 0, 6, 2, 6}},       // LB
    {{10, 10, 2, 2, 4, 2, 12, -8}},   // CB
    {{8, 6, 4, 2, 4, 6, 8, -4}},      // S
    {{-10, -8, 8, -10, -14, 4, -14, -14}}, // K
    {{-10, -8, 8, -10, -12, 4, -14, -14}}, // P
}};

// Uniform number ranges by position, most usual first.
struct NumberRange {
    int lo;
    int hi;
};
const std::array<std::vector<NumberRange>, 15>& numberRanges()
{
    static const std::array<std::vector<NumberRange>, 15> ranges{{
        {{1, 19}},                     // QB
        {{30, 49}, {20, 29}},          // FB
        {{20, 49}},                    // HB
        {{80, 89}, {40, 49}},          // TE
        {{80, 89}, {10, 19}},          // WR
        {{50, 69}, {70, 79}},          // C
        {{60, 79}, {50, 59}},          // G
        {{60, 79}, {50, 59}},          // T
        {{90, 99}, {70, 79}, {50, 59}}, // DE
        {{90, 99}, {60, 79}},          // DT
        {{50, 59}, {90, 99}, {40, 49}}, // LB
        {{20, 49}},                    // CB
        {{20, 49}},                    // S
        {{1, 19}},                     // K
        {{1, 19}},                     // P
    }};
    return ranges;
}

std::array<std::uint8_t, 63> buildDemoRoster()
{
    // 3 QB, 2 FB, 4 HB, 3 TE, 6 WR, 3 C, 5 G, 5 T, 5 DE, 4 DT, 7 LB, 6 CB, 5 S, 2 K, 2 P, one more WR.
    constexpr std::array<std::pair<std::uint8_t, int>, 16> makeUp{{
        {QB, 3}, {FB, 2}, {HB, 4}, {TE, 3}, {WR, 6}, {C, 3}, {G, 5}, {T, 5},
        {DE, 5}, {DT, 4}, {LB, 7}, {CB, 6}, {S, 5}, {K, 2}, {P, 2}, {WR, 1},
    }};
    std::array<std::uint8_t, 63> slots{};
    std::size_t slot = 0;
    for (const auto& [position, count] : makeUp) {
        for (int i = 0; i < count; ++i) slots.at(slot++) = position;
    }
    if (slot != slots.size()) throw std::logic_error("demo roster make-up does not fill 63 slots");
    return slots;
}

void putName(std::uint8_t* out, const std::string& name, std::uint16_t id, std::size_t fieldOffset,
             const std::array<std::uint8_t, 256>& encode)
{
    const std::size_t length = std::min(name.size(), kNameFieldLength);
    for (std::size_t i = 0; i < kNameFieldLength; ++i) {
        if (i < length) {
            out[i] = encode[static_cast<unsigned char>(name[i])];
        } else if (i == length) {
            out[i] = encode[0];
        } else {
            out[i] = nameFillByte(id, fieldOffset + i);
        }
    }
}

void encodeInto(std::uint8_t* out, const TPlayer& player, std::size_t recordSize,
                const std::array<std::uint8_t, 256>& encode, const std::array<std::uint8_t, 6>& tail)
{
    const auto e = [&encode](unsigned plain) { return encode[plain & 0xFFU]; };
    out[0] = e(low(player.Id));
    out[1] = e(high(player.Id));
    putName(out + 2, player.FirstName, player.Id, 2, encode);
    putName(out + 15, player.LastName, player.Id, 15, encode);
    for (int i = 1; i <= kRatingCount; ++i) out[27 + i] = e(player.Potential[i]);
    out[36] = e(low(player.MiscWord));
    out[37] = e(high(player.MiscWord));
    out[38] = e(player.MiscA);
    out[39] = e(player.MiscB + 1U);
    out[40] = e(player.MiscC);
    out[41] = e(player.Position);
    for (int i = 1; i <= kRatingCount; ++i) out[41 + i] = e(player.Actual[i]);
    out[50] = e(player.Years);
    if (recordSize == 60) {
        const auto extra = static_cast<unsigned>(player.ExtraValue);
        out[51] = e(player.ExtraByte);
        out[52] = e(low(extra));
        out[53] = e(high(extra));
        std::copy(tail.begin(), tail.end(), out + 54);
    }
}

void checkRecordSize(std::size_t recordSize)
{
    if (recordSize != 51 && recordSize != 60) throw std::invalid_argument("player records are 51 or 60 bytes");
}

void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

std::string cutName(const std::string& name)
{
    std::string cut = name.substr(0, std::min(name.size(), kNameFieldLength));
    const auto zero = cut.find('\0');
    if (zero != std::string::npos) cut.resize(zero);
    return cut;
}

void clearExtras(std::vector<TPlayer>& players)
{
    for (auto& player : players) {
        player.ExtraByte = 0;
        player.ExtraValue = 0;
    }
}

Bytes headerText(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

} // namespace

// ---- LeagueFixture --------------------------------------------------------

std::size_t LeagueFixture::recordOffset(std::uint16_t id) const
{
    if (id < kFirstPlayerId) throw std::invalid_argument("ids below 100 have no record");
    return static_cast<std::size_t>(id - 99U) * recordSize();
}

std::array<std::uint8_t, 256> LeagueFixture::decodeTable() const
{
    std::array<std::uint8_t, 256> decode{};
    for (unsigned plain = 0; plain < 256; ++plain) decode[encodeTable[plain]] = u8(plain);
    return decode;
}

Bytes LeagueFixture::leagueFileBytes() const
{
    const std::uint8_t layout = effectiveVersion();
    Bytes out;
    out.reserve(64 + teams.size() * 500);
    if (writeLeagueRecord) append(out, leagueRecord('L', versionTags(version), leaguePayload()));
    append(out, leagueRecord('C', "c01", conferencePayload(1, "Northern Conference")));
    append(out, leagueRecord('C', "c02", conferencePayload(2, "Southern Conference")));
    // A skipped record with a body, between the others, so that a reader
    // which does not skip it by its length loses step at once.
    Bytes skipped(40);
    for (std::size_t i = 0; i < skipped.size(); ++i) skipped[i] = u8(static_cast<unsigned>(0x54 + i * 7));
    append(out, leagueRecord('S', "s01", skipped));
    constexpr std::array<std::string_view, 6> divisions{"North East", "North West", "North Central",
                                                        "South East", "South West", "South Central"};
    for (std::size_t d = 0; d < divisions.size(); ++d) {
        append(out, leagueRecord('D', "d0" + std::to_string(d + 1),
                                 conferencePayload(u8(static_cast<unsigned>(d + 1)), std::string(divisions[d]))));
    }
    for (const FixtureTeam& team : teams) {
        append(out, leagueRecord('T', "t01", teamPayload(team, layout)));
        append(out, leagueRecord('R', "r01", rosterPayload(team)));
    }
    return out;
}

Bytes LeagueFixture::playerFileBytes() const
{
    const std::size_t size = recordSize();
    Bytes out((players.size() + 1) * size, 0);
    std::copy_n(playerFileHeader.begin(), std::min(playerFileHeader.size(), size), out.begin());
    for (std::size_t k = 1; k <= players.size(); ++k) {
        encodeInto(out.data() + k * size, players[k - 1], size, encodeTable, recordTail(k));
    }
    return out;
}

Bytes LeagueFixture::listFileBytes(const std::vector<std::uint16_t>& ids, std::optional<std::uint16_t> countOverride)
{
    if (!countOverride && ids.size() > 0xFFFFU) throw std::invalid_argument("a list holds at most 65535 ids");
    const unsigned count = countOverride ? *countOverride : static_cast<unsigned>(ids.size());
    // Bytes 0..7 are not read; make them something other than zeros.
    Bytes out(10 + 2 * ids.size(), 0);
    constexpr std::string_view head = "TRVLIST\x01";
    std::copy(head.begin(), head.end(), out.begin());
    out[8] = low(count);
    out[9] = high(count);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        out[10 + 2 * i] = low(ids[i]);
        out[11 + 2 * i] = high(ids[i]);
    }
    return out;
}

std::filesystem::path LeagueFixture::writeTo(const std::filesystem::path& dir, const std::string& baseName) const
{
    const std::filesystem::path league = dir / (baseName + ".LGE");
    writeBytes(league, leagueFileBytes());
    writeBytes(dir / (baseName + ".PYR"), playerFileBytes());
    if (freeAgents) writeBytes(dir / (baseName + ".PYF"), listFileBytes(*freeAgents));
    if (college) writeBytes(dir / (baseName + ".PYC"), listFileBytes(*college));
    return league;
}

// ---- Players --------------------------------------------------------------

std::array<std::uint8_t, 256> makeSubstitution(std::uint32_t seed)
{
    std::array<std::uint8_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) table[i] = u8(i);
    Rng rng(mix(seed, 0x5B));
    for (unsigned i = 255; i > 0; --i) std::swap(table[i], table[rng.below(i + 1)]);
    if (table[0] == 0) std::swap(table[0], table[1 + rng.below(255)]);
    return table;
}

TPlayer makePlayer(std::uint16_t id, std::uint8_t position, std::uint32_t seed)
{
    Rng rng(mix(id, position, seed));
    TPlayer player;
    player.Id = id;
    player.FirstName = std::string(kFirstNames[rng.below(kFirstNames.size())]);
    player.LastName = std::string(kLastNames[rng.below(kLastNames.size())]);
    player.Name = player.FirstName + " " + player.LastName;
    player.Position = position;
    // Most players are young; a few stay long.
    player.Years = u8(static_cast<unsigned>(std::min(rng.between(1, 15), rng.between(1, 15))));

    const auto& leaning = kLeaning[position % kLeaning.size()];
    const int quality = rng.between(-10, 14);
    const int growthRoom = player.Years <= 3 ? 18 : (player.Years <= 8 ? 9 : 3);
    for (int i = 1; i <= kRatingCount; ++i) {
        const int actual = std::clamp(55 + quality + leaning[static_cast<std::size_t>(i - 1)] + rng.between(-12, 12),
                                      20, 99);
        int potential = std::min(99, actual + rng.between(0, growthRoom));
        if (player.Years >= 10 && rng.below(8) == 0) potential = std::max(20, actual - rng.between(1, 6));
        player.Actual[i] = u8(static_cast<unsigned>(actual));
        player.Potential[i] = u8(static_cast<unsigned>(potential));
    }
    player.MiscWord = static_cast<std::uint16_t>(rng.below(0x10000));
    player.MiscA = u8(rng.below(256));
    player.MiscB = u8(rng.below(40));
    player.MiscC = u8(rng.below(256));
    player.ExtraByte = u8(rng.below(256));
    player.ExtraValue = static_cast<std::int32_t>(rng.below(0x10000));
    return player;
}

LeagueFixture makeSmallLeague(std::uint8_t version, int teamCount, bool withFreeAgents, bool withCollege)
{
    if (teamCount < 0 || teamCount > 30) throw std::invalid_argument("a small league holds 0..30 teams");
    LeagueFixture fx;
    fx.version = version;
    fx.encodeTable = makeSubstitution(7U + version);
    fx.playerFileHeader = headerText("TRIVANE SMALL LEAGUE HEADER");

    const auto teams = static_cast<unsigned>(teamCount);
    for (unsigned t = 1; t <= teams; ++t) {
        FixtureTeam team;
        team.index = u8(t);
        team.name = "Team " + std::to_string(t);
        for (unsigned s = 0; s < 10; ++s) {
            team.rosterIds[s] = static_cast<std::uint16_t>(100 + 10 * (t - 1) + s);
            team.rosterNumbers[s] = u8(10 + s);
        }
        fx.teams.push_back(team);
    }
    const unsigned firstFreeAgent = 100 + 10 * teams;
    const unsigned firstCollege = firstFreeAgent + 5;
    const unsigned total = std::max(260U, 10 * teams + 10);
    for (unsigned i = 0; i < total; ++i) {
        fx.players.push_back(makePlayer(static_cast<std::uint16_t>(100 + i), u8(i % 15), 7));
    }
    if (version != 2) clearExtras(fx.players);
    if (withFreeAgents) {
        fx.freeAgents.emplace();
        for (unsigned i = 0; i < 5; ++i) fx.freeAgents->push_back(static_cast<std::uint16_t>(firstFreeAgent + i));
    }
    if (withCollege) {
        fx.college.emplace();
        for (unsigned i = 0; i < 5; ++i) fx.college->push_back(static_cast<std::uint16_t>(firstCollege + i));
    }
    return fx;
}

const std::array<std::uint8_t, 63>& demoRosterPositions()
{
    static const std::array<std::uint8_t, 63> slots = buildDemoRoster();
    return slots;
}

LeagueFixture makeDemoLeague(std::size_t playerCount, std::uint32_t seed)
{
    const std::size_t count =
        playerCount == 0 ? kDemoDefaultPlayers : std::clamp(playerCount, kDemoRosterPlayers, kMaxPlayers);
    LeagueFixture fx;
    fx.version = 2;
    fx.encodeTable = makeSubstitution(seed);
    fx.playerFileHeader = headerText("TRIVANE DEMO LEAGUE");
    fx.players.reserve(count);

    const auto& positions = demoRosterPositions();
    const auto& ranges = numberRanges();
    Rng rng(mix(seed, 0xD3));
    std::uint16_t nextId = 100;
    for (unsigned t = 1; t <= 30; ++t) {
        FixtureTeam team;
        team.index = u8(t);
        team.name = std::string(kTeamNames[t - 1]);
        if (team.name.size() > 17) throw std::logic_error("team name longer than 17 bytes: " + team.name);
        std::array<bool, 100> taken{};
        for (std::size_t s = 0; s < positions.size(); ++s) {
            const std::uint8_t position = positions[s];
            int number = 0;
            for (const NumberRange& range : ranges[position]) {
                // Start at a random number of the range and take the first free one.
                const int width = range.hi - range.lo + 1;
                const int start = rng.between(0, width - 1);
                for (int i = 0; i < width && number == 0; ++i) {
                    const int candidate = range.lo + (start + i) % width;
                    if (!taken[static_cast<std::size_t>(candidate)]) number = candidate;
                }
                if (number != 0) break;
            }
            for (int candidate = 1; number == 0 && candidate <= 99; ++candidate) {
                if (!taken[static_cast<std::size_t>(candidate)]) number = candidate;
            }
            taken[static_cast<std::size_t>(number)] = true;
            team.rosterIds[s] = nextId;
            team.rosterNumbers[s] = u8(static_cast<unsigned>(number));
            fx.players.push_back(makePlayer(nextId, position, seed));
            ++nextId;
        }
        fx.teams.push_back(team);
    }

    const std::size_t listed = count - kDemoRosterPlayers;
    const std::size_t freeAgents = listed / 2;
    fx.freeAgents.emplace();
    fx.college.emplace();
    fx.freeAgents->reserve(freeAgents);
    fx.college->reserve(listed - freeAgents);
    for (std::size_t i = 0; i < listed; ++i) {
        // List players come in the proportions of a roster.
        const std::uint8_t position = positions[rng.below(static_cast<unsigned>(positions.size()))];
        fx.players.push_back(makePlayer(nextId, position, seed));
        (i < freeAgents ? *fx.freeAgents : *fx.college).push_back(nextId);
        ++nextId;
    }
    return fx;
}

// ---- League file building blocks ------------------------------------------

Bytes leagueRecord(char kind, const std::string& tags, const Bytes& payload, std::optional<std::uint16_t> lengthOverride)
{
    if (!lengthOverride && payload.size() > 0xFFFFU) throw std::invalid_argument("a payload holds at most 65535 bytes");
    const unsigned length = lengthOverride ? *lengthOverride : static_cast<unsigned>(payload.size());
    std::string tag = tags.substr(0, std::min<std::size_t>(tags.size(), 3));
    tag.resize(3, ' ');
    Bytes out(8 + payload.size(), 0);
    out[0] = static_cast<std::uint8_t>(kind);
    out[1] = static_cast<std::uint8_t>(tag[0]);
    out[2] = static_cast<std::uint8_t>(tag[1]);
    out[3] = static_cast<std::uint8_t>(tag[2]);
    out[4] = low(length);
    out[5] = high(length);
    std::copy(payload.begin(), payload.end(), out.begin() + 8);
    return out;
}

std::size_t teamPayloadSize(std::uint8_t version) { return version == 0 ? 159 : 171; }

std::size_t teamNameOffset(std::uint8_t version) { return version == 0 ? 43 : 55; }

Bytes plainTeamPayload(const FixtureTeam& team, std::uint8_t version)
{
    Bytes plain(teamPayloadSize(version));
    plain[0] = team.index;
    // Non-zero, different in every field, so that a field read from the wrong
    // offset shows as a wrong value rather than as a matching zero.
    for (std::size_t k = 1; k < plain.size(); ++k) plain[k] = u8(static_cast<unsigned>(team.index * 37U + k * 11U + 0x21U) | 1U);
    const std::size_t nameAt = teamNameOffset(version);
    for (std::size_t i = 0; i < 17; ++i) {
        plain[nameAt + i] = i < team.name.size() ? static_cast<std::uint8_t>(team.name[i]) : 0;
    }
    return plain;
}

Bytes plainRosterPayload(const FixtureTeam& team)
{
    Bytes plain(kRosterPayloadSize);
    plain[0] = team.index;
    plain[1] = 0xA5;
    for (std::size_t s = 0; s < 63; ++s) {
        plain[2 + 2 * s] = low(team.rosterIds[s]);
        plain[3 + 2 * s] = high(team.rosterIds[s]);
        plain[128 + s] = team.rosterNumbers[s];
    }
    for (std::size_t k = 191; k < plain.size(); ++k) plain[k] = u8(static_cast<unsigned>(team.index * 53U + k * 3U + 0x11U) | 1U);
    return plain;
}

void scrambleTeamPayload(Bytes& payload, std::uint8_t index)
{
    for (std::size_t k = 1; k < payload.size(); ++k) payload[k] ^= u8(static_cast<unsigned>(105U * index + k - 1U));
}

void scrambleRosterPayload(Bytes& payload, std::uint8_t index)
{
    for (std::size_t k = 2; k < payload.size(); ++k) payload[k] ^= u8(static_cast<unsigned>(105U * index + k - 2U));
}

Bytes teamPayload(const FixtureTeam& team, std::uint8_t version)
{
    Bytes payload = plainTeamPayload(team, version);
    scrambleTeamPayload(payload, team.index);
    return payload;
}

Bytes rosterPayload(const FixtureTeam& team)
{
    Bytes payload = plainRosterPayload(team);
    scrambleRosterPayload(payload, team.index);
    return payload;
}

Bytes leaguePayload()
{
    Bytes plain(87, 0);
    plain[0] = 3;
    plain[1] = 1;
    plain[2] = 2;
    plain[3] = 0;
    plain[4] = 1;
    plain[5] = 4;
    plain[6] = low(1998); // a season
    plain[7] = high(1998);
    plain[8] = low(17);
    plain[9] = high(17);
    plain[10] = low(0x0104);
    plain[11] = high(0x0104);
    plain[12] = 5;
    plain[13] = 9;
    plain[14] = 1;
    const auto put = [&plain](std::size_t at, std::string_view text) {
        std::copy(text.begin(), text.end(), plain.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put(15, "Trivane Fixture League");
    put(40, "Commissioner's Office");
    put(65, "Season Two");
    plain[82] = 0xEE; // not read
    plain[83] = 0xEE;
    plain[84] = 7;
    plain[85] = 8;
    plain[86] = 9;
    return plain;
}

Bytes conferencePayload(std::uint8_t index, const std::string& name)
{
    Bytes plain(29, 0);
    plain[0] = index;
    plain[1] = u8(index * 3U + 1U);
    plain[2] = u8(index * 5U + 2U);
    plain[3] = u8(index * 7U + 3U);
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 25), plain.begin() + 4);
    return plain;
}

std::string versionTags(std::uint8_t version)
{
    switch (version) {
    case 0: return "a1b";
    case 1: return "x2y";
    case 2: return "a3b";
    default: throw std::invalid_argument("league versions are 0, 1 and 2");
    }
}

// ---- Player records -------------------------------------------------------

std::array<std::uint8_t, 6> recordTail(std::size_t recordIndex)
{
    std::array<std::uint8_t, 6> tail{};
    for (std::size_t i = 0; i < tail.size(); ++i) tail[i] = u8(static_cast<unsigned>(recordIndex * 31U + i * 67U + 0x5BU) | 1U);
    return tail;
}

std::uint8_t nameFillByte(std::uint16_t id, std::size_t offset)
{
    return u8(static_cast<unsigned>(id * 13U + offset * 41U + 0x27U) | 1U);
}

Bytes encodePlayer(const TPlayer& player, std::size_t recordSize, const std::array<std::uint8_t, 256>& encodeTable,
                   const std::array<std::uint8_t, 6>& tail)
{
    checkRecordSize(recordSize);
    Bytes out(recordSize, 0);
    encodeInto(out.data(), player, recordSize, encodeTable, tail);
    return out;
}

TPlayer decodedForm(const TPlayer& player, std::size_t recordSize)
{
    checkRecordSize(recordSize);
    TPlayer out = player;
    out.FirstName = cutName(player.FirstName);
    out.LastName = cutName(player.LastName);
    out.Name = out.FirstName + " " + out.LastName;
    out.Spare = 0;
    const std::uint8_t stored = u8(player.MiscB + 1U);
    out.MiscB = stored == 0 ? 0 : u8(stored - 1U);
    if (recordSize == 60) {
        out.ExtraValue = static_cast<std::int32_t>(static_cast<unsigned>(player.ExtraValue) & 0xFFFFU);
    } else {
        out.ExtraByte = 0;
        out.ExtraValue = 0;
    }
    return out;
}

void writeBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create " + path.string());
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

Bytes readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("cannot read " + path.string());
    return bytes;
}

} // namespace trivane::testing
