#pragma once

// A JSON document written as it is made, for outputs too large to build as a
// tree first (a re-spread lists every row). The bytes are the ones the tree's
// one-line dump gives for the same values: no blanks, keys in the order
// written, strings escaped alike.

#include "interchange/OutputBuffer.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trivane::cli {

class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out);
    // Whatever is still buffered goes out; finish() is how a caller ends a document.
    ~JsonWriter();

    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // A name escaped once, for the keys of many objects alike.
    class Key {
    public:
        // `name` is ASCII.
        explicit Key(std::string_view name);

    private:
        friend class JsonWriter;
        // As written: quoted and escaped, with its colon. A short one is
        // kept in a block copied whole, which takes no call per key.
        static constexpr std::size_t kBlock = 32;
        std::string m_text;
        std::size_t m_size = 0;
        std::array<char, kBlock> m_block{};
    };

    // Inside an object: the name of the next value.
    void key(std::string_view name);
    void key(const Key& name)
    {
        beforeValue();
        if (name.m_size <= Key::kBlock) {
            char* at = m_buffer.reserve(Key::kBlock);
            std::memcpy(at, name.m_block.data(), Key::kBlock);
            m_buffer.commit(at + name.m_size);
        } else {
            m_buffer.put(name.m_text);
        }
        m_afterKey = true;
    }

    void value(std::int64_t number)
    {
        beforeValue();
        m_buffer.putNumber(number);
    }
    void null();
    void boolean(bool value);
    // UTF-8; bytes that are not UTF-8 become U+FFFD, as the tree's dump replaces them.
    void text(std::string_view utf8);
    // An array of byte values (ratings), written in one piece.
    void byteArray(std::span<const std::uint8_t> values);
    // A game text (Latin-1 bytes), converted and escaped in one pass.
    void latin1Text(std::string_view latin1);
    // A small value built as a tree (a Json of JsonOutput.h), written in place.
    void embed(const nlohmann::ordered_json& tree);
    // A value the caller writes itself, as the calls above would write it
    // (an object of each of many players): `write` gets room for `most`
    // bytes and returns the end of what it wrote.
    template <class Write>
    void formatted(std::size_t most, Write write)
    {
        beforeValue();
        char* const at = m_buffer.reserve(most);
        m_buffer.commit(write(at));
        drainIfFull();
    }
    // A game text's characters as latin1Text writes them between its
    // quotes, at `at`, which has room for latin1Room() bytes; returns their end.
    static char* latin1At(char* at, std::string_view latin1) noexcept;
    // Each byte takes at most six (a control character as \u00XX).
    static constexpr std::size_t latin1Room(std::size_t bytes) noexcept { return 6 * bytes; }

    // Ends the document with a newline and hands every byte to the stream;
    // the stream's state tells whether they were written. Throws
    // std::logic_error while an object or array is open.
    void finish();

private:
    // The comma before a value that is not the first of its object or array.
    // Inline, as every value of a large document passes here.
    void beforeValue()
    {
        if (m_afterKey) {
            m_afterKey = false;
            return;
        }
        if (m_filled) put(',');
        m_filled = true;
    }
    void open(char bracket);
    void close(char bracket);
    void putString(std::string_view utf8);
    void put(char c) { m_buffer.put(c); }
    void put(std::string_view bytes) { m_buffer.put(bytes); }
    void drainIfFull() { m_buffer.drainIfFull(); }

    std::ostream& m_out;
    interchange::OutputBuffer m_buffer;
    // Whether a value has been written in the innermost open object or
    // array (outside of any: whether the document's value has); one entry
    // per open one with the same of the one around it.
    bool m_filled = false;
    std::vector<char> m_outer;
    bool m_afterKey = false;
};

} // namespace trivane::cli
