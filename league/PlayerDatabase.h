#pragma once

// The league's player database as its users see it: entry i is the player
// with id i + 100, a TPlayerDB made when it is asked for from the player's
// stored record and the place the load found it in. The records are the
// league's copy of the player file's bytes, which every save keeps current,
// so an entry always tells what the file holds. A view: valid while its
// league lives; cheap to copy.

#include "league/PlayerCodec.h"
#include "league/PlayerRecords.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

namespace trivane {

// Where the load found a player (TPlayerDB's fields besides Player), packed.
struct PlayerPlace {
    enum Flag : std::uint8_t { kUnlisted = 1, kCollege = 2, kFreeAgent = 4 };

    std::uint8_t team = 0;
    std::uint8_t number = 0;
    std::uint8_t section = kSectionNowhere;
    std::uint8_t flags = kUnlisted;
};

// An entry as TPlayerDB holds it, with the player as PlayerFields: what an
// export of every entry writes from.
struct EntryFields {
    std::uint8_t Team = 0;
    std::uint8_t Unlisted = 0;
    std::uint8_t College = 0;
    std::uint8_t FreeAgent = 0;
    std::uint8_t Number = 0;
    std::uint8_t Section = 0;
    PlayerFields Player;
};

class PlayerDatabase {
public:
    PlayerDatabase(std::span<const std::uint8_t> playerFile, std::size_t recordSize, const CodeTables& tables,
                   std::span<const PlayerPlace> places)
        : m_file(playerFile), m_recordSize(recordSize), m_tables(&tables), m_places(places)
    {
    }

    std::size_t size() const noexcept { return m_places.size(); }
    const CodeTables& tables() const noexcept { return *m_tables; }
    bool empty() const noexcept { return m_places.empty(); }

    // Entry `index` (0 .. size() - 1), decoded now.
    TPlayerDB operator[](std::size_t index) const
    {
        TPlayerDB entry;
        placeInto(entry, m_places[index]);
        entry.Player = decodeRecord(record(index), m_recordSize, *m_tables);
        return entry;
    }
    // The same entry with the player's names in place, not in strings.
    EntryFields fields(std::size_t index) const
    {
        EntryFields entry;
        placeInto(entry, m_places[index]);
        entry.Player = decodeFields(record(index), m_recordSize, *m_tables);
        return entry;
    }
    TPlayerDB back() const { return (*this)[size() - 1]; }

    // What a filter needs of an entry, without decoding the rest of it.
    const PlayerPlace& place(std::size_t index) const { return m_places[index]; }
    std::uint8_t position(std::size_t index) const { return decodePosition(record(index), *m_tables); }

    // Entry `index`'s stored record.
    std::span<const std::uint8_t> record(std::size_t index) const
    {
        return m_file.subspan((index + 1) * m_recordSize, m_recordSize);
    }

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = TPlayerDB;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TPlayerDB;

        Iterator() = default;
        Iterator(const PlayerDatabase* database, std::size_t index) : m_database(database), m_index(index) {}
        TPlayerDB operator*() const { return (*m_database)[m_index]; }
        Iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const Iterator& other) const { return m_index == other.m_index; }

    private:
        const PlayerDatabase* m_database = nullptr;
        std::size_t m_index = 0;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

private:
    // TPlayerDB's and EntryFields' fields of where the load found the player.
    template <class Entry>
    static void placeInto(Entry& entry, const PlayerPlace& place) noexcept
    {
        entry.Team = place.team;
        entry.Unlisted = (place.flags & PlayerPlace::kUnlisted) != 0 ? 1 : 0;
        entry.College = (place.flags & PlayerPlace::kCollege) != 0 ? 1 : 0;
        entry.FreeAgent = (place.flags & PlayerPlace::kFreeAgent) != 0 ? 1 : 0;
        entry.Number = place.number;
        entry.Section = place.section;
    }

    std::span<const std::uint8_t> m_file;
    std::size_t m_recordSize;
    const CodeTables* m_tables;
    std::span<const PlayerPlace> m_places;
};

} // namespace trivane
