#pragma once

// The records of one save where they lie in the player file: the range read
// once and patched (the span of the records, or the whole file when the save
// makes its backup from it), and the runs of nearby records that go out as
// one write each. SaveTransaction's own; nothing else uses it.

#include "league/ByteBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace trivane {

class SaveBatch {
public:
    struct Run {
        std::size_t begin; // in the range
        std::size_t end;
    };

    // Two changed records this close are written in one write, the stored
    // bytes between them with them: far cheaper than a system call per record.
    static constexpr std::size_t kMergeGap = std::size_t{1} << 16;
    // The system copies a write into a file one page at a time, and a process
    // killed meanwhile stops between two pages. Any page size is a multiple of this.
    static constexpr std::size_t kPageSize = 4096;

    // `offsets`: of the records to write, ascending, each once.
    SaveBatch(std::vector<std::size_t> offsets, std::size_t recordSize)
        : m_offsets(std::move(offsets)), m_recordSize(recordSize), m_lo(m_offsets.front()),
          m_owned(m_offsets.back() + recordSize - m_lo), m_range(m_owned.span())
    {
    }
    // Over the whole file as read: `file`.
    SaveBatch(std::vector<std::size_t> offsets, std::size_t recordSize, ByteBuffer file)
        : m_offsets(std::move(offsets)), m_recordSize(recordSize), m_lo(0), m_owned(std::move(file)),
          m_range(m_owned.span())
    {
    }
    // Over bytes of the whole file's size lent by the caller, from offset 0.
    SaveBatch(std::vector<std::size_t> offsets, std::size_t recordSize, std::span<std::uint8_t> lent)
        : m_offsets(std::move(offsets)), m_recordSize(recordSize), m_lo(0), m_range(lent)
    {
    }
    // m_range points into m_owned: never moved.
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

    std::size_t lo() const noexcept { return m_lo; }
    // Where the records lie: from the first one's start to the last one's end.
    std::size_t spanLo() const noexcept { return m_offsets.front(); }
    std::size_t spanSize() const noexcept { return m_offsets.back() + m_recordSize - m_offsets.front(); }
    std::span<std::uint8_t> range() noexcept { return m_range; }
    const std::vector<std::size_t>& offsets() const noexcept { return m_offsets; }
    const std::vector<Run>& runs() const noexcept { return m_runs; }
    std::span<std::uint8_t> recordAt(std::size_t offset) noexcept
    {
        return m_range.subspan(offset - m_lo, m_recordSize);
    }
    // Where run `r` lies in the file, and its bytes.
    std::size_t runOffset(std::size_t r) const noexcept { return m_lo + m_runs[r].begin; }
    std::span<const std::uint8_t> run(std::size_t r) const noexcept
    {
        return m_range.subspan(m_runs[r].begin, m_runs[r].end - m_runs[r].begin);
    }

    // Groups the patched records at `written` (ascending, a subset of the
    // batch's) into runs. `old(offset)`: a record's bytes before the patch.
    template <typename Old>
    void group(const std::vector<std::size_t>& written, const Old& old)
    {
        std::vector<Run> merged;
        for (const std::size_t offset : written) {
            const std::size_t at = offset - m_lo;
            if (!merged.empty() && at - merged.back().end <= kMergeGap)
                merged.back().end = at + m_recordSize;
            else
                merged.push_back({at, at + m_recordSize});
        }
        // A kill in the middle of a long write leaves the file cut at a page
        // boundary: a record whose changes lie on both sides of one would be
        // left half new. Each such record is written alone, so a cut falls
        // between whole records (or in the instant between the two pages of
        // one record's own write). Few records are: a re-spread changes one
        // or two bytes of each.
        for (const Run& run : merged) {
            std::size_t from = run.begin;
            for (std::size_t page = (m_lo + run.begin) / kPageSize + 1; page * kPageSize < m_lo + run.end; ++page) {
                const std::size_t into = page * kPageSize % m_recordSize;
                const std::size_t record = page * kPageSize - m_lo - into;
                if (into == 0 || !changesAcross(written, record, into, old)) continue;
                if (record > from) m_runs.push_back({from, record});
                m_runs.push_back({record, record + m_recordSize});
                from = record + m_recordSize;
            }
            if (from < run.end) m_runs.push_back({from, run.end});
        }
    }

private:
    template <typename Old>
    bool changesAcross(const std::vector<std::size_t>& written, std::size_t at, std::size_t into, const Old& old) const
    {
        if (!std::binary_search(written.begin(), written.end(), m_lo + at)) return false;
        const std::uint8_t* was = old(m_lo + at).data();
        const std::uint8_t* now = m_range.data() + at;
        return !std::equal(now, now + into, was) && !std::equal(now + into, now + m_recordSize, was + into);
    }

    std::vector<std::size_t> m_offsets;
    std::size_t m_recordSize;
    std::size_t m_lo;
    ByteBuffer m_owned;              // unless lent
    std::span<std::uint8_t> m_range; // the bytes from m_lo
    std::vector<Run> m_runs;
};

} // namespace trivane
