/*
 * Builds a complete made-up league in memory, the same one each time for a given player count and
 * seed. makeDemoLeague drives it: it fills 30 rosters slot by slot, then the two lists, and hands
 * out ids in one rising run from 100. Each player comes from a generator of its own, seeded from
 * id, position and seed, so a player stays the same whatever the league's size. Uniform numbers
 * and list positions share another generator. Within a generator the order of the draws fixes the
 * result, so an added or moved draw changes what follows it.
 */
#include "demoleague/DemoLeague.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trivane::demoleague {

namespace {

// Small, fast and fully determined by its seed; std:: engines would do, but
// their distributions are not the same on every standard library.
class Rng {
public:
    // A seed of 0 works like any other, since next() steps the state before using it.
    explicit Rng(std::uint64_t seed) : m_state(seed) {}

    // Steps the state by an odd constant, so it runs through all 2^64 values before repeating,
    // then scrambles a copy. The xor-shifts and the odd multiplications can each be undone, so two
    // different states give two different outputs. The arithmetic relies on unsigned wrap-around.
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


// Folds up to three values into one seed. The multipliers are odd, so changing one argument while
// the others stay put always changes the result. The last constant keeps mix(0, 0) from being 0. A
// fixed second argument separates streams that share a seed: makeSubstitution passes 0x5B,
// makeDemoLeague 0xD3.
std::uint64_t mix(std::uint64_t a, std::uint64_t b, std::uint64_t c = 0)
{
    return (a * 0x100000001B3ULL) ^ (b * 0xC2B2AE3D27D4EB4FULL) ^ (c * 0x165667B19E3779F9ULL) ^ 0x2545F4914F6CDD1DULL;
}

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

// A literal is split after an escape when the next letter is a hex digit: in "Nu\xF1""ez" the e
// would otherwise be read as part of the escape. Vanderhoffman and Fitzsimmonsen are exactly 13
// bytes, the case in which putName has no room for a terminator.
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

// Team t takes entry t - 1, so reordering the names renames the teams.
constexpr std::array<std::string_view, 30> kTeamNames{
    "Harbor City Gulls", "Cedar Falls Owls",  "Red Mesa Coyotes",  "Port Alder Tides",  "Iron Ridge Miners",
    "Lake Verne Loons",  "Granite Bay Rams",  "Sable Point Hawks", "Westmarch Knights", "Dunmore Foxes",
    "Silver Creek Elk",  "Ashford Comets",    "Bramble Hill Bees", "S\xE3o Marco Suns", "Eastgate Herons",
    "Fallow Glen Stags", "Kestrel Bay Storm", "Larkspur Lancers",  "Marrow Flats Jets", "Northbrook Pike",
    "Oakhaven Rangers",  "Pinecrest Wolves",  "Quarry Town Moles", "Riverton Otters",   "Saltmarsh Cranes",
    "Thornwood Vipers",  "Umber Vale Bison",  "Valemont Falcons",  "Windmere Gales",    "Yellowpine Bears",
};

// The test for empty names also catches a table with fewer names than its declared size, since the
// missing entries are empty views.
constexpr bool namesFit(const auto& names, std::size_t longest)
{
    for (const std::string_view name : names) {
        if (name.empty() || name.size() > longest) return false;
    }
    return true;
}
// Checked at compile time because putName cuts a longer name without an error.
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
    // Both ends are inclusive and must stay within 1..99: the numbers index a 100-entry table, and
    // 0 means that no number has been found yet.
    int lo;
    int hi;
};
// Indexed by position code, so the rows must keep the order of the enum. A later range is tried
// only when the earlier ones are full: a receiver gets 10..19 only once 80..89 is used up.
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

// Expands the counts into one position code per slot, in the order listed. WR appears twice, so
// slots 12..17 and the last slot, 62, hold receivers.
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
    // A make-up of more than 63 has already thrown in at(). This catches one that falls short,
    // which would leave the remaining slots at 0, the code for QB.
    if (slot != slots.size()) throw std::logic_error("demo roster make-up does not fill 63 slots");
    return slots;
}

} // namespace

// The result must be a permutation, or LeagueFiles::decodeTable could not invert it. Both steps
// after the fill only swap entries, which keeps it one.
std::array<std::uint8_t, 256> makeSubstitution(std::uint32_t seed)
{
    std::array<std::uint8_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) table[i] = lowByte(i);
    Rng rng(mix(seed, 0x5B));
    // Shuffles from the top down. The bound i + 1 lets an entry stay where it is, which an even
    // shuffle needs.
    for (unsigned i = 255; i > 0; --i) std::swap(table[i], table[rng.below(i + 1)]);
    // Only one entry holds 0, so swapping entry 0 with any of 1..255 is sure to give it a non-zero
    // value.
    if (table[0] == 0) std::swap(table[0], table[1 + rng.below(255)]);
    return table;
}

// Uses no state but its arguments. Years is the smaller of two draws, which leans towards low
// values and comes out the same whichever draw is evaluated first.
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
    player.Years = lowByte(static_cast<unsigned>(std::min(rng.between(1, 15), rng.between(1, 15))));

    // The remainder keeps an unknown position code inside the table: 15 borrows the QB row, while
    // player.Position keeps the code as given.
    const auto& leaning = kLeaning[position % kLeaning.size()];
    // Drawn once per player, so it lifts or lowers all the ratings together; the spread of 12
    // either way below is drawn anew for each rating.
    const int quality = rng.between(-10, 14);
    // Room to grow shrinks with Years: up to 18 points through year 3, up to 9 through year 8,
    // then up to 3.
    const int growthRoom = player.Years <= 3 ? 18 : (player.Years <= 8 ? 9 : 3);
    for (int i = 1; i <= kRatingCount; ++i) {
        // The largest sum is 55 + 14 + 14 + 12 = 95, under the cap. The smallest, for a leaning of
        // -14, is 55 - 10 - 14 - 12 = 19, which is raised to 20. Ratings count from 1 and leanings
        // from 0, hence i - 1.
        const int actual = std::clamp(55 + quality + leaning[static_cast<std::size_t>(i - 1)] + rng.between(-12, 12),
                                      20, 99);
        int potential = std::min(99, actual + rng.between(0, growthRoom));
        // From year 10 on, about one rating in eight has its potential 1..6 below actual, but not
        // under 20. The draw happens only for these veterans, so their later draws sit further
        // along the sequence.
        if (player.Years >= 10 && rng.below(8) == 0) potential = std::max(20, actual - rng.between(1, 6));
        player.Actual[i] = lowByte(static_cast<unsigned>(actual));
        player.Potential[i] = lowByte(static_cast<unsigned>(potential));
    }
    player.MiscWord = static_cast<std::uint16_t>(rng.below(0x10000));
    player.MiscA = lowByte(rng.below(256));
    // At most 39, so the MiscB + 1 stored by encodeInto does not wrap.
    player.MiscB = lowByte(rng.below(40));
    player.MiscC = lowByte(rng.below(256));
    player.ExtraByte = lowByte(rng.below(256));
    // Kept to 16 bits because a player record stores only the two low bytes of this value.
    player.ExtraValue = static_cast<std::int32_t>(rng.below(0x10000));
    return player;
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const std::array<std::uint8_t, 63>& demoRosterPositions()
{
    static const std::array<std::uint8_t, 63> slots = buildDemoRoster();
    return slots;
}

LeagueFiles makeDemoLeague(std::size_t playerCount, std::uint32_t seed)
{
    // 0 gives 1890 + 600 = 2490 players. Other requests are held to 1890..65436, so a request for
    // 10 still fills all the rosters.
    const std::size_t count =
        playerCount == 0 ? kDemoDefaultPlayers : std::clamp(playerCount, kDemoRosterPlayers, kMaxPlayers);
    LeagueFiles fx;
    fx.version = 2;
    fx.encodeTable = makeSubstitution(seed);
    constexpr std::string_view header = "TRIVANE DEMO LEAGUE";
    // These 19 bytes fit into the first record slot of the player file, even at the smaller record
    // size of 51.
    fx.playerFileHeader.assign(header.begin(), header.end());
    fx.players.reserve(count);

    const auto& positions = demoRosterPositions();
    const auto& ranges = numberRanges();
    // Serves uniform numbers and list positions only. makePlayer does not draw from it, so a
    // change there leaves both as they were.
    Rng rng(mix(seed, 0xD3));
    std::uint16_t nextId = 100;
    for (unsigned t = 1; t <= 30; ++t) {
        LeagueTeam team;
        team.index = lowByte(t);
        team.name = std::string(kTeamNames[t - 1]);
        if (team.name.size() > 17) throw std::logic_error("team name longer than 17 bytes: " + team.name);
        // Starts empty for each team, which makes numbers unique within a team but not across the
        // league.
        std::array<bool, 100> taken{};
        for (std::size_t s = 0; s < positions.size(); ++s) {
            const std::uint8_t position = positions[s];
            int number = 0;
            for (const NumberRange& range : ranges[position]) {
                // Start at a random number of the range and take the first free one.
                const int width = range.hi - range.lo + 1;
                const int start = rng.between(0, width - 1);
                for (int i = 0; i < width && number == 0; ++i) {
                    // Wraps round inside the range: for 80..89 with start 7 the order is 87, 88,
                    // 89, 80, 81 and so on, so a free number is found if the range has one.
                    const int candidate = range.lo + (start + i) % width;
                    if (!taken[static_cast<std::size_t>(candidate)]) number = candidate;
                }
                if (number != 0) break;
            }
            // Last resort when all the ranges of the position are full: the lowest free number. At
            // most 62 of the 99 are taken by then, so number cannot remain 0.
            for (int candidate = 1; number == 0 && candidate <= 99; ++candidate) {
                if (!taken[static_cast<std::size_t>(candidate)]) number = candidate;
            }
            taken[static_cast<std::size_t>(number)] = true;
            // Ids follow slot order without gaps: slot s of team t gets 100 + 63 * (t - 1) + s, so
            // the first slot of team 2 has 163.
            team.rosterIds[s] = nextId;
            team.rosterNumbers[s] = lowByte(static_cast<unsigned>(number));
            // Players must be appended in id order, since playerFileBytes places them by their
            // index here and recordOffset finds them by id.
            fx.players.push_back(makePlayer(nextId, position, seed));
            ++nextId;
        }
        fx.teams.push_back(team);
    }

    // Cannot go below zero, because count was clamped to at least kDemoRosterPlayers.
    const std::size_t listed = count - kDemoRosterPlayers;
    // Rounds down, so an odd remainder puts the extra player in college: 1891 players give no free
    // agent and one college player.
    const std::size_t freeAgents = listed / 2;
    // Both lists are created even if no players are left for them, so writeTo writes their files
    // with a count of 0.
    fx.freeAgents.emplace();
    fx.college.emplace();
    fx.freeAgents->reserve(freeAgents);
    fx.college->reserve(listed - freeAgents);
    for (std::size_t i = 0; i < listed; ++i) {
        // List players come in the proportions of a roster.
        const std::uint8_t position = positions[rng.below(static_cast<unsigned>(positions.size()))];
        fx.players.push_back(makePlayer(nextId, position, seed));
        (i < freeAgents ? *fx.freeAgents : *fx.college).push_back(nextId);
        // At the largest size the last player has id 65535 and this step wraps to 0, but the loop
        // ends before that value is used.
        ++nextId;
    }
    return fx;
}


} // namespace trivane::demoleague
