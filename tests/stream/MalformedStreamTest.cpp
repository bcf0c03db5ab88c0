// Damaged binary streams: each one an EReadError that names the form, the
// component and the property, never a crash or a read past the end.

#include "ByteNotation.h"
#include "Fixture.h"

#include "vcl/stream/FormStream.h"
#include "vcl/system/Exception.h"

#include <gtest/gtest.h>

using namespace vcl::stream;

namespace {

// Turns the outcome of a read into text to compare. A stream that is accepted gives "(no error)",
// which no expected message contains; an exception other than EReadError passes through and fails
// the test.
std::string ReadError(const std::vector<std::uint8_t>& bytes, std::string_view form = "TOPENFORM")
{
    try {
        ReadBinary(bytes, form);
    } catch (const EReadError& error) {
        return error.what();
    }
    return "(no error)";
}

// The bytes are in the notation of Bytes(). The smallest complete stream here is 'TPF0' 02 'TA' 01
// 'A' 00 00: signature, class name, object name, then one zero that ends the properties and one
// that ends the children. Most cases damage a stream of this shape, with a property between the
// name and the first zero.
struct MalformedCase {
    std::string bytes;
    std::string message; // a fragment of the expected message
};

// The huge lengths check the size arithmetic. FF FF FF FF as a long string asks for 4294967295
// bytes; as a wide string it counts 2-byte units and asks for 8589934590, which would wrap in 32
// bits and could pass for a smaller length. 00 00 00 80 is 2147483648, which would be negative as
// a signed 32-bit number. In each case the "left" figure counts what follows the length, closing
// zeros included.
const MalformedCase MalformedTable[] = {
    {"", "Form \"TOPENFORM\", the root object: the stream ends inside the signature"},
    {"'TPF1' 02 'TA' 01 'A' 00 00", "the root object: the stream does not start with the signature \"TPF0\""},
    {"'TPF0'", "the root object: the stream ends inside the class name"},
    {"'TPF0' 08 'Topen'", "the root object: the stream ends inside the class name (8 bytes needed, 5 left)"},
    {"'TPF0' 02 'TA' 01 'A' 00 00 00", "the root object: 1 byte follows the end of the root object"},
    {"'TPF0' 02 'TA' 01 'A' 00 00 'junk'", "4 bytes follow the end of the root object"},
    {"'TPF0' 02 'TA' 01 'A' 01 'V' 16 00 00", "component \"A\", property \"V\": unknown value tag 0x16"},
    {"'TPF0' 02 'TA' 01 'A' 01 'V' FF 00 00", "property \"V\": unknown value tag 0xFF"},
    {"'TPF0' 02 'TA' 01 'A' 01 'V' 0C FF FF FF FF 'ab' 00 00",
     "property \"V\": the stream ends inside a long string value (4294967295 bytes needed, 4 left)"},
    {"'TPF0' 02 'TA' 01 'A' 01 'V' 12 FF FF FF FF 00 00",
     "property \"V\": the stream ends inside a wide string value (8589934590 bytes needed, 2 left)"},
    {"'TPF0' 02 'TA' 01 'A' 01 'V' 0A 00 00 00 80 00 00", "ends inside binary data (2147483648 bytes needed"},
    {"'TPF0' 02 'TA' 01 'A' 01 'V' 14 10 00 00 00 00 00", "ends inside a UTF-8 string value"},
    {"'TPF0' 02 'TA' 01 'A' 01 'V' 0C 00 00", "ends inside the length of a long string"},
    {"'TPF0' 02 '1A' 01 'A' 00 00", "the root object: the class name \"1A\" is not an identifier"},
    {"'TPF0' 02 'TA' 02 'A ' 00 00", "the object name \"A \" is not an identifier"},
    {"'TPF0' 02 'TA' 01 'A' 02 'V.' 02 01 00 00", "component \"A\": a property name \"V.\" is not an identifier"},
    {"'TPF0' 02 'TA' 01 'A' 01 'V' 07 01 '-' 00 00", "property \"V\": the identifier value \"-\" is not an identifier"},
    {"'TPF0' 02 'TA' 01 'A' 01 'V' 0B 01 '.' 00 00 00", "property \"V\": a set element \".\" is not an identifier"},
    {"'TPF0' 02 'TA' 01 'A' 06 'object' 02 05 00 00",
     "component \"A\": a property name \"object\" is a word the text form keeps for itself"},
    {"'TPF0' 02 'TA' 06 'object' 00 00", "the object name \"object\" is a word the text form keeps for itself"},
    {"'TPF0' 02 'TA' 01 'A' 01 'V' 07 03 'end' 00 00", "property \"V\": the identifier value \"end\" is a word"},
    {"'TPF0' F8 02 'TA' 01 'A' 00 00", "the root object: the object prefix 0xF8 holds an unknown flag"},
    {"'TPF0' F2 06 01 'x' 02 'TA' 01 'A' 00 00", "the root object: the child position is not an integer"},
    {"'TPF0' F2", "the root object: the stream ends inside the child position"},
    {"'TPF0' 02 'TA' 01 'A' 01 'C' 0E 06 01 'x' 01 00 00 00 00",
     "property \"C[0]\": a collection item starts with neither an order number nor its property list"},
    {"'TPF0' 02 'TA' 01 'A' 01 'C' 0E 02 01 02 00 00 00 00",
     "property \"C[0]\": a collection item's order is not followed by its property list"},
    {"'TPF0' 02 'TA' 01 'A' 01 'C' 0E 01 01 'W' 03 01", "property \"C[0].W\": the stream ends inside an Int16 value"},
    {"'TPF0' 02 'TA' 01 'A' 01 'C' 0E 01 00 01 01 'W' 16 00 00 00 00 00",
     "property \"C[1].W\": unknown value tag 0x16"},
    {"'TPF0' 02 'TA' 01 'A' 01 'L' 01 02 01 06", "property \"L\": the stream ends inside a string value"},
    {"'TPF0' 02 'TA' 01 'A' 00 02 'TB' 01 'B' 01 'X' 04 00",
     "component \"B\", property \"X\": the stream ends inside an Int32 value"},
    {"'TPF0' 02 'TA' 01 'A' 00 02 'TB'", "a child of component \"A\": the stream ends inside the object name"},
    {"'TPF0' 02 'TA' 00 01 'X' 05 00",
     "an unnamed component of class \"TA\", property \"X\": the stream ends inside an Extended value"},
};

// Positions are part of the message: in 'C' 0E 01 00 01 01 'W' 16 the first item is empty (01
// opens it, 00 ends it) and the second holds the bad tag, so the error names C[1].W. Most
// fragments leave out the form name, so the start of the message is checked on its own.
TEST(MalformedStream, EachDamageIsAnErrorThatSaysWhereAndWhat)
{
    for (const auto& c : MalformedTable) {
        const std::string message = ReadError(Bytes(c.bytes));
        EXPECT_NE(message.find(c.message), std::string::npos) << "stream: " << c.bytes << "\nmessage: " << message;
        EXPECT_TRUE(message.starts_with("Form \"TOPENFORM\", ")) << message;
    }
}

TEST(MalformedStream, DeepNestingIsAnErrorNotAStackOverflow)
{
    std::vector<std::uint8_t> lists = Bytes("'TPF0' 02 'TA' 01 'A' 01 'V'");
    // Each 0x01 opens a list inside the one before, and none is closed. The depth error has to
    // come before the reader reaches the end of the data, or the message would speak of a
    // truncation.
    lists.insert(lists.end(), 100000, 0x01);
    EXPECT_NE(ReadError(lists).find("lists nest deeper than 256 levels"), std::string::npos);

    std::vector<std::uint8_t> objects = Bytes("'TPF0'");
    for (int i = 0; i < 100000; ++i) {
        // The single 00 ends the properties; the next object then starts where the first child is
        // expected, so each one nests in the one before.
        const auto child = Bytes("02 'TA' 01 'A' 00");
        objects.insert(objects.end(), child.begin(), child.end());
    }
    EXPECT_NE(ReadError(objects).find("objects nest deeper than 256 levels"), std::string::npos);
}

// Offset of the first occurrence, or bytes.size() if there is none, which a caller can test for
// before cutting there.
std::size_t Find(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& part)
{
    const auto found = std::search(bytes.begin(), bytes.end(), part.begin(), part.end());
    return found == bytes.end() ? bytes.size() : static_cast<std::size_t>(found - bytes.begin());
}

TEST(MalformedStream, ACutInsideAStringNamesItsComponentAndProperty)
{
    const auto good = WriteBinary(ParseText(ReadFixture("menuform.dfm"), "menuform.dfm"));
    const std::size_t title = Find(good, Bytes("'Tolvar_MP3'"));
    // The first character of N1's caption, U+958B, stored low byte first.
    const std::size_t wide = Find(good, Bytes("8B 95"));
    ASSERT_LT(wide, good.size());
    // title points at the first character, past the length byte, so + 3 keeps 3 of the 10
    // characters. The root object's own property is named here, that of a nested menu item in the
    // check below.
    EXPECT_EQ(ReadError({good.begin(), good.begin() + title + 3}, "TMAINFORM"),
              "Form \"TMAINFORM\", component \"menuform\", property \"Caption\": "
              "the stream ends inside a string value (10 bytes needed, 3 left)");
    // The caption has two UTF-16 units, 4 bytes; the cut after 8B splits the first unit and leaves
    // 1 byte.
    EXPECT_EQ(ReadError({good.begin(), good.begin() + wide + 1}, "TMAINFORM"),
              "Form \"TMAINFORM\", component \"N1\", property \"Caption\": "
              "the stream ends inside a wide string value (4 bytes needed, 1 left)");
}

// A prefix of a good stream, at every length: each must fail as a truncation.
void ExpectEveryTruncationFails(const std::string& fixture, std::string_view form)
{
    const auto good = WriteBinary(ParseText(ReadFixture(fixture), fixture));
    // The whole stream must read without error first; otherwise the failures below would not show
    // that the cut caused them.
    ASSERT_NO_THROW(ReadBinary(good, form));
    // Starts with the empty stream and stops one byte short of the full one, so even a missing
    // final zero must be noticed.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const std::vector<std::uint8_t> prefix(good.begin(), good.begin() + cut); // exact size, so ASan sees overreads
        const std::string message = ReadError(prefix, form);
        ASSERT_NE(message.find("the stream ends inside"), std::string::npos) << "cut at " << cut << ": " << message;
        ASSERT_TRUE(message.starts_with("Form \"" + std::string(form) + "\", ")) << message;
    }
}

// This form has no children, so the cuts fall in the signature, the names, the property values and
// the closing zeros of a single object.
TEST(MalformedStream, TheOpenWindowTruncatedAtEveryByteFails)
{
    ExpectEveryTruncationFails("openform.dfm", "TOPENFORM");
}

TEST(MalformedStream, AFormWithChildrenListsAndWideCaptionsTruncatedAtEveryByteFails)
{
    ExpectEveryTruncationFails("menuform.dfm", "TMAINFORM");
}

} // namespace

namespace {

// Whatever one damaged byte turns the stream into, it is refused with an
// EReadError or read into a tree that both writers can write back.
TEST(MalformedStream, EveryChangedByteIsRefusedOrReadIntoAWritableTree)
{
    const auto good = WriteBinary(ParseText(ReadFixture("menuform.dfm"), "menuform.dfm"));
    // Starts behind the 4 bytes of the signature, where any change is simply refused.
    for (std::size_t at = 4; at < good.size(); ++at) {
        // Values with a meaning in the format: 00 ends a list, 01 opens one, 07 and 0E are value
        // tags, F2 is an object prefix, FF is an unknown tag. Flipping the top bit always changes
        // the byte; one of the others may equal the byte already there, and then the undamaged
        // tree is checked again.
        for (std::uint8_t replacement : {0x00, 0x01, 0x07, 0x0E, 0xF2, 0xFF, good[at] ^ 0x80}) {
            auto damaged = good;
            damaged[at] = replacement;
            Object tree;
            // Only the read may throw. The writers and ParseText run outside the try, so an
            // EReadError from them fails the test instead of counting as a refusal.
            try {
                tree = ReadBinary(damaged, "TMAINFORM");
            } catch (const EReadError&) {
                continue;
            }
            const auto bytes = WriteBinary(tree);
            // Compared with what WriteBinary made of the tree, not with the damaged input: the
            // text form must carry all that the binary form does.
            ASSERT_EQ(WriteBinary(ParseText(WriteText(tree), "damaged.dfm")), bytes) << "byte " << at;
        }
    }
}

} // namespace
