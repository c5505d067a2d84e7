// The streamed JSON writer against the tree's one-line dump: for the same
// values both must give the same bytes, so a document can move from one to
// the other without any reader seeing a change.

#include "cli/JsonOutput.h"
#include "cli/JsonWriter.h"
#include "logic/Latin1.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <streambuf>

namespace trivane::cli {
namespace {

// The expected side of the comparisons: writeJson() on a tree sets the bytes, so no test here has
// to spell out an escape or a replacement character.
std::string dumped(const Json& tree)
{
    std::ostringstream out;
    writeJson(out, tree);
    return out.str();
}

// The document is a single bare string with no array or object round it, so nothing is open when
// finish() is called.
std::string streamedText(std::string_view utf8)
{
    std::ostringstream out;
    JsonWriter writer(out);
    writer.text(utf8);
    writer.finish();
    return out.str();
}

TEST(JsonWriter, TextIsEscapedAndRepairedAsTheTreeDumpDoes)
{
    // Built byte by byte because the run starts with byte 0, which would end a string made from a
    // literal.
    std::string controls;
    for (int c = 0; c < 0x20; ++c) controls += static_cast<char>(c);
    // Some literals are split because a hex escape takes every hex digit that follows: "\xBF" "b"
    // written as one would be read as the escape \xBFb, not as a byte and a letter.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"empty", ""},
        {"plain", "Joe Smith"},
        {"every control byte", controls},
        {"quote, backslash, slash, DEL", "a\"b\\c/d\x7F"},
        {"two-, three- and four-byte forms", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\x88 \xF4\x8F\xBF\xBF"},
        {"lone continuation bytes", "a\x80\xBF" "b"},
        {"overlong two-byte", "\xC0\x80\xC1\xBF"},
        {"overlong three-byte", "\xE0\x80\x80"},
        {"surrogate", "\xED\xA0\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"bytes that lead nothing", "\xF5\xFE\xFF"},
        {"sequence cut at the end", "ok\xE2\x82"},
        {"sequence cut by ASCII", "\xE2\x82" "A"},
        {"sequence cut by another lead", "\xC3\xC3\xA9"},
        {"four-byte cut after three", "\xF0\x9F\x8F" "x"},
        {"lead alone at the end", "x\xF0"},
        {"Latin-1 bytes read as UTF-8", "\xC9mile \xDF"},
    };
    for (const auto& [what, input] : cases) EXPECT_EQ(streamedText(input), dumped(Json(input))) << what;
}

TEST(JsonWriter, Latin1TextEqualsItsUtf8Form)
{
    // Covers the quote, the backslash and the controls as well as 0x80 to 0xFF, where each byte
    // becomes two in UTF-8, such as E9 to C3 A9.
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    std::ostringstream out;
    JsonWriter writer(out);
    writer.latin1Text(every);
    writer.finish();
    EXPECT_EQ(out.str(), dumped(Json(logic::latin1ToUtf8(every))));
}

TEST(JsonWriter, NestingNumbersAndNullsAsTheTreeDumpDoes)
{
    using Limits = std::numeric_limits<std::int64_t>;
    Json inner = Json::object();
    inner["a"] = Json::array({1, 2, 3});
    inner["b"] = Json::object();

    // The keys go in in the order the calls below write them. That order is not alphabetical, so
    // both sides must keep it for the bytes to match.
    Json tree = Json::object();
    tree["count"] = 0;
    tree["rows"] = Json::array({Json{{"id", 100}, {"n\"a\\me", "x"}}, Json::array(), Json::object(), Json(nullptr)});
    tree["extremes"] = Json::array({Limits::min(), Limits::max(), -1});
    tree["tree"] = inner;
    tree["backup"] = nullptr;

    std::ostringstream out;
    JsonWriter writer(out);
    writer.beginObject();
    writer.key("count");
    writer.value(std::int64_t{0});
    writer.key("rows");
    writer.beginArray();
    writer.beginObject();
    writer.key("id");
    writer.value(std::int64_t{100});
    // A key needs the same escaping as a text value, hence the quote and the backslash in it.
    writer.key("n\"a\\me");
    writer.text("x");
    writer.endObject();
    writer.beginArray();
    writer.endArray();
    writer.beginObject();
    writer.endObject();
    writer.null();
    writer.endArray();
    writer.key("extremes");
    writer.beginArray();
    // The minimum has no positive counterpart in 64 bits, so digits made by negating the value
    // first would overflow.
    writer.value(Limits::min());
    writer.value(Limits::max());
    writer.value(std::int64_t{-1});
    writer.endArray();
    writer.key("tree");
    // A finished tree goes in as the value of the open key; the key after it checks that the
    // writer still puts its comma there.
    writer.embed(inner);
    writer.key("backup");
    writer.null();
    writer.endObject();
    writer.finish();
    EXPECT_EQ(out.str(), dumped(tree));
}

TEST(JsonWriter, ADocumentLeftOpenIsNotEnded)
{
    std::ostringstream out;
    JsonWriter writer(out);
    // Two levels are still open at finish(), the object and the array under its key; it must throw
    // rather than close them.
    writer.beginObject();
    writer.key("rows");
    writer.beginArray();
    EXPECT_THROW(writer.finish(), std::logic_error);
}

// A document many times the writer's buffer comes out whole and in order.
TEST(JsonWriter, LargeDocumentMatchesTheTreeDump)
{
    Json rows = Json::array();
    std::ostringstream out;
    JsonWriter writer(out);
    writer.beginArray();
    for (int i = 0; i < 20000; ++i) {
        // The number makes each row different, so a block lost, doubled or out of order changes
        // the result.
        const std::string name = "Player \xC3\xA9 " + std::to_string(i);
        rows.push_back(Json{{"id", i}, {"name", name}});
        writer.beginObject();
        writer.key("id");
        writer.value(std::int64_t{i});
        writer.key("name");
        writer.text(name);
        writer.endObject();
    }
    writer.endArray();
    writer.finish();
    // Keeps the document large enough for the test to mean something. The shortest row takes about
    // 30 bytes with its comma, so 20000 rows pass 600000 bytes, well above the 262144 asked for.
    ASSERT_GT(out.str().size(), 256u * 1024u);
    EXPECT_TRUE(out.str() == dumped(rows)); // not printed: half a megabyte
}

// A stream that takes nothing, as stdout on a full disk.
class FullBuffer : public std::streambuf {
protected:
    // Both ways into the buffer refuse, single characters here and blocks in xsputn(), so the
    // stream fails whichever one the writer uses.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(JsonWriter, AStreamThatTakesNothingIsLeftFailed)
{
    FullBuffer full;
    std::ostream out(&full);
    JsonWriter writer(out);
    writer.beginArray();
    writer.value(std::int64_t{1});
    writer.endArray();
    // finish() returns normally even though nothing was taken, so a caller learns of the loss only
    // by checking the stream afterwards.
    writer.finish();
    EXPECT_FALSE(out.good());
}

} // namespace
} // namespace trivane::cli
