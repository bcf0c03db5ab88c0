// Every tag with its exact bytes and its text spelling, both directions.

#include "ByteNotation.h"

#include "vcl/stream/FormStream.h"
#include "vcl/system/Exception.h"

#include <gtest/gtest.h>

using namespace vcl::stream;

namespace {

// One property in both forms. FormText indents only the first line of the text, so further lines
// carry their whole indentation themselves.
struct ValueCase {
    std::string name;  // the case's name in the test list
    std::string text;  // one property as it stands in the form, indented one level
    std::string bytes; // the same property in the stream
};

// GoogleTest finds this overload by the argument's type and shows the property's text for a
// failing case instead of a dump of the struct.
void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.text; }

// 256 x's: past the 255 bytes of a String, spelled in pieces of 62.
std::string LongStringText()
{
    // Four pieces of 62 make 248 characters, and the last 8 bring the string to 256.
    const std::string piece = "'" + std::string(62, 'x') + "'";
    return "V =\n    " + piece + " +\n    " + piece + " +\n    " + piece + " +\n    " + piece + " +\n    'xxxxxxxx'";
}

// Tag 0C has a four-byte length, low byte first: 00 01 00 00 is 256. Tag 06 has a single length
// byte, which ends at 255.
std::string LongStringBytes() { return "01 'V' 0C 00 01 00 00 '" + std::string(256, 'x') + "'"; }

// The bytes of a case are the name with its length in front, a tag, and the value. For "Left =
// 254" that is 04 'Left', then 03 because 254 is past the 127 of tag 02, then FE 00, low byte
// first. The texts must be spelled just as the writer spells them, since they are also compared
// with its output.
const ValueCase ValueCases[] = {
    // One of each kind the program's own forms hold.
    {"ColorIdent", "Color = clBtnFace", "05 'Color' 07 09 'clBtnFace'"},
    {"FontHeightInt8", "Font.Height = -11", "0B 'Font.Height' 02 F5"},
    {"LeftInt16", "Left = 254", "04 'Left' 03 FE 00"},
    {"EmptySet", "Font.Style = []", "0A 'Font.Style' 0B 00"},
    // Integers take the smallest tag by range.
    {"Int8Zero", "V = 0", "01 'V' 02 00"},
    {"Int8Max", "V = 127", "01 'V' 02 7F"},
    {"Int8Min", "V = -128", "01 'V' 02 80"},
    {"Int16Above", "V = 128", "01 'V' 03 80 00"},
    {"Int16Below", "V = -129", "01 'V' 03 7F FF"},
    {"Int16Max", "V = 32767", "01 'V' 03 FF 7F"},
    {"Int16Min", "V = -32768", "01 'V' 03 00 80"},
    {"Int32Above", "V = 32768", "01 'V' 04 00 80 00 00"},
    {"Int32Below", "V = -32769", "01 'V' 04 FF 7F FF FF"},
    {"Int32Max", "V = 2147483647", "01 'V' 04 FF FF FF 7F"},
    {"Int32Min", "V = -2147483648", "01 'V' 04 00 00 00 80"},
    {"Int64Above", "V = 2147483648", "01 'V' 13 00 00 00 80 00 00 00 00"},
    {"Int64Below", "V = -2147483649", "01 'V' 13 FF FF FF 7F FF FF FF FF"},
    {"Int64Max", "V = 9223372036854775807", "01 'V' 13 FF FF FF FF FF FF FF 7F"},
    {"Int64Min", "V = -9223372036854775808", "01 'V' 13 00 00 00 00 00 00 00 80"},
    // Identifiers with tags of their own.
    {"NullTag", "V = Null", "01 'V' 00"},
    {"FalseTag", "OldCreateOrder = False", "0E 'OldCreateOrder' 08"},
    {"TrueTag", "MultiSelect = True", "0B 'MultiSelect' 09"},
    {"NilTag", "V = nil", "01 'V' 0D"},
    {"ComponentReference", "DirList = DirectoryListBox1", "07 'DirList' 07 11 'DirectoryListBox1'"},
    {"DottedReference", "V = Form2.Button1", "01 'V' 07 0D 'Form2.Button1'"},
    // Lists, sets, collections, binary data.
    {"EmptyList", "V = ()", "01 'V' 01 00"},
    {"NestedList", "Items.Strings = (\n    'one'\n    2\n    (\n      True))",
     "0D 'Items.Strings' 01 06 03 'one' 02 02 01 09 00 00"},
    {"SetOfTwo", "FileType = [ftDirectory, ftNormal]", "08 'FileType' 0B 0B 'ftDirectory' 08 'ftNormal' 00"},
    {"EmptyCollection", "V = <>", "01 'V' 0E 00"},
    {"CollectionWithIndex",
     "Columns = <\n    item\n      Width = 64\n    end\n    item 3\n      Caption = 'x'\n      Tag = <>\n    end>",
     "07 'Columns' 0E 01 05 'Width' 02 40 00 02 03 01 07 'Caption' 06 01 'x' 03 'Tag' 0E 00 00 00"},
    {"EmptyBinary", "V = {}", "01 'V' 0A 00 00 00 00"},
    {"ShortBinary", "Data = {\n    0102FF}", "04 'Data' 0A 03 00 00 00 01 02 FF"},
    {"BinaryOverTwoLines", "Data = {\n    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\n    20}",
     "04 'Data' 0A 21 00 00 00 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17"
     " 18 19 1A 1B 1C 1D 1E 1F 20"},
    // Strings: 8-bit, long, wide, UTF-8, with and without marks.
    {"AnsiString", "Caption = 'openform'", "07 'Caption' 06 08 'openform'"},
    {"EmptyString", "V = ''", "01 'V' 06 00"},
    {"Apostrophe", "V = 'it''s'", "01 'V' 06 04 'it' 27 's'"},
    {"ControlCharacters", "V = 'a'#13#10'b'", "01 'V' 06 04 'a' 0D 0A 'b'"},
    {"NulCharacter", "V = #0", "01 'V' 06 01 00"},
    {"LongString", LongStringText(), LongStringBytes()},
    {"WideCjk", "Caption = #38283#27284", "07 'Caption' 12 02 00 00 00 8B 95 94 6A"},
    {"WideMixed", "V = 'A'#38283'B'", "01 'V' 12 03 00 00 00 41 00 8B 95 42 00"},
    {"WideSurrogatePair", "V = #55357#56832", "01 'V' 12 02 00 00 00 3D D8 00 DE"},
    {"WideMarked", "V = wide'ab'", "01 'V' 12 02 00 00 00 61 00 62 00"},
    {"WideMarkedEmpty", "V = wide''", "01 'V' 12 00 00 00 00"},
    {"WideLatin1", "V = #233", "01 'V' 12 01 00 00 00 E9 00"},
    {"AnsiMarked", "V = ansi'caf'#233", "01 'V' 06 04 'caf' E9"},
    {"Utf8Marked", "V = utf8'caf'#195#169", "01 'V' 14 05 00 00 00 'caf' C3 A9"},
    {"Utf8MarkedEmpty", "V = utf8''", "01 'V' 14 00 00 00 00"},
    // Floating and currency tags, with their suffixes and raw spellings.
    {"Extended", "V = 1.5", "01 'V' 05 00 00 00 00 00 00 00 C0 FF 3F"},
    {"ExtendedNegativeZero", "V = -0.0", "01 'V' 05 00 00 00 00 00 00 00 00 00 80"},
    {"ExtendedTenth", "V = 0.1", "01 'V' 05 00 D0 CC CC CC CC CC CC FB 3F"},
    {"ExtendedLarge", "V = 1e+300", "01 'V' 05 00 E0 AC 03 40 E4 21 BF E3 43"},
    {"ExtendedRaw", "V = 0x3FFFC000000000000001", "01 'V' 05 01 00 00 00 00 00 00 C0 FF 3F"},
    {"ExtendedRawInfinity", "V = 0x7FFF8000000000000000", "01 'V' 05 00 00 00 00 00 00 00 80 FF 7F"},
    {"Single", "V = 1.5s", "01 'V' 0F 00 00 C0 3F"},
    {"SingleDenormal", "V = 1e-45s", "01 'V' 0F 01 00 00 00"},
    {"SingleRawNan", "V = 0x7FC00000s", "01 'V' 0F 00 00 C0 7F"},
    {"Currency", "V = 12.3456c", "01 'V' 10 40 E2 01 00 00 00 00 00"},
    {"CurrencyOne", "V = 1.0c", "01 'V' 10 10 27 00 00 00 00 00 00"},
    {"CurrencySmallestNegative", "V = -0.0001c", "01 'V' 10 FF FF FF FF FF FF FF FF"},
    {"CurrencyMin", "V = -922337203685477.5808c", "01 'V' 10 00 00 00 00 00 00 00 80"},
    {"Date", "V = 45000.5d", "01 'V' 11 00 00 00 00 10 F9 E5 40"},
    {"DateRawInfinity", "V = 0x7FF0000000000000d", "01 'V' 11 00 00 00 00 00 00 F0 7F"},
    {"Double", "V = 0.1r", "01 'V' 15 9A 99 99 99 99 99 B9 3F"},
    {"DoubleDenormal", "V = 5e-324r", "01 'V' 15 01 00 00 00 00 00 00 00"},
    {"DoubleRawNegativeInfinity", "V = 0xFFF0000000000000r", "01 'V' 15 00 00 00 00 00 00 F0 FF"},
};

// The case inside the smallest form: "object A: TA ... end".
std::string FormText(const ValueCase& c) { return "object A: TA\n  " + c.text + "\nend\n"; }
// After the signature come the class name and the object name, each behind its length. Of the two
// closing zeros the first ends the property list and the second ends the list of child objects.
std::vector<std::uint8_t> FormBytes(const ValueCase& c) { return Bytes("'TPF0' 02 'TA' 01 'A' " + c.bytes + " 00 00"); }

// The fixture has no state of its own; it only ties the tests below to the parameter type, so each
// of them runs once per table row.
class ValueTable : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueTable, TextGivesExactlyTheseBytes)
{
    // Both sides are turned into hex so that a mismatch shows up as readable bytes.
    EXPECT_EQ(Hex(WriteBinary(ParseText(FormText(GetParam()), "case.dfm"))), Hex(FormBytes(GetParam())));
}

TEST_P(ValueTable, BytesGiveExactlyThisText)
{
    // The whole form is compared, so a change in indentation, line breaks or number spelling fails
    // here even if the text would still parse to the same value.
    EXPECT_EQ(WriteText(ReadBinary(FormBytes(GetParam()), "CASE")), FormText(GetParam()));
}

// Here the text in the middle is the writer's own, not the table's. It has to carry enough to
// restore each byte, including the tag: 1.5 keeps its "s" for a Single, and a NaN is spelled by
// its raw bits.
TEST_P(ValueTable, BytesSurviveTheTextForm)
{
    const auto bytes = FormBytes(GetParam());
    EXPECT_EQ(Hex(WriteBinary(ParseText(WriteText(ReadBinary(bytes, "CASE")), "case.dfm"))), Hex(bytes));
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryTag, ValueTable, testing::ValuesIn(ValueCases),
                         [](const auto& info) { return info.param.name; });

// Unlike a ValueCase, a row here holds the complete form and the complete stream, signature and
// closing zeros included.
struct ObjectCase {
    std::string name;
    std::string text;
    std::string bytes;
};

void PrintTo(const ObjectCase& c, std::ostream* out) { *out << c.text; }

// Object prefixes, unnamed objects and nesting.
const ObjectCase ObjectCases[] = {
    {"Unnamed", "object TA\nend\n", "'TPF0' 02 'TA' 00 00 00"},
    {"Inherited", "inherited A: TA\nend\n", "'TPF0' F1 02 'TA' 01 'A' 00 00"},
    {"Inline", "inline A: TA\nend\n", "'TPF0' F4 02 'TA' 01 'A' 00 00"},
    {"InheritedInline", "inherited inline A: TA\nend\n", "'TPF0' F5 02 'TA' 01 'A' 00 00"},
    {"WithPosition", "object A: TA [3]\nend\n", "'TPF0' F2 02 03 02 'TA' 01 'A' 00 00"},
    {"InheritedPositionOver255", "inherited A: TA [300]\nend\n", "'TPF0' F3 03 2C 01 02 'TA' 01 'A' 00 00"},
    {"Nested",
     "object A: TA\n  X = 1\n  object B: TB\n    object C: TC\n      Y = 2\n    end\n  end\n  object D: TD\n  "
     "end\nend\n",
     "'TPF0' 02 'TA' 01 'A' 01 'X' 02 01 00 02 'TB' 01 'B' 00 02 'TC' 01 'C' 01 'Y' 02 02 00 00 00 02 'TD' 01 'D' 00 "
     "00 00"},
};

// A prefix byte stands before the class name when an object is more than a plain one. Its low bits
// add up: 1 for inherited, 2 for a position, 4 for inline, so F5 is inherited inline and F3 is
// inherited with a position. The position follows as an ordinary integer value with its own tag: 3
// is 02 03, and 300 is 03 2C 01.
class ObjectTable : public testing::TestWithParam<ObjectCase> {};

TEST_P(ObjectTable, TextAndBytesMatchBothWays)
{
    // One set of bytes serves as the expected output of the writer and as the input of the reader.
    const auto bytes = Bytes(GetParam().bytes);
    EXPECT_EQ(Hex(WriteBinary(ParseText(GetParam().text, "case.dfm"))), Hex(bytes));
    EXPECT_EQ(WriteText(ReadBinary(bytes, "CASE")), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Headers, ObjectTable, testing::ValuesIn(ObjectCases),
                         [](const auto& info) { return info.param.name; });

// Both members are fragments of a stream, a single property each; the test puts the same form
// around them.
struct CanonicalCase {
    std::string read;    // a property as another writer may have stored it
    std::string written; // how our writer stores it
};

// Encodings that are valid but not the smallest: read, then written canonically.
const CanonicalCase CanonicalCases[] = {
    {"01 'V' 04 05 00 00 00", "01 'V' 02 05"},
    {"01 'V' 13 FE FF FF FF FF FF FF FF", "01 'V' 02 FE"},
    {"01 'V' 0C 02 00 00 00 'ab'", "01 'V' 06 02 'ab'"},
    {"01 'V' 07 04 'True'", "01 'V' 09"},
    {"01 'V' 07 04 'Null'", "01 'V' 00"},
    {"01 'V' 0E 04 01 00 00 00 01 00 00", "01 'V' 0E 02 01 01 00 00"},
};

// Reading keeps what was stored, and it is the writer that picks the smallest form. For example,
// -2 held in eight bytes under tag 13 comes out as 02 FE, and the identifier 'True' becomes the
// bare tag 09. The index of a collection item shrinks the same way, from 04 01 00 00 00 to 02 01.
TEST(CanonicalWriting, ValidButLargerEncodingsAreReadAndWrittenInTheSmallestForm)
{
    for (const auto& c : CanonicalCases) {
        const auto read = Bytes("'TPF0' 02 'TA' 01 'A' " + c.read + " 00 00");
        const auto written = Bytes("'TPF0' 02 'TA' 01 'A' " + c.written + " 00 00");
        // All rows share one test, so the fragment is printed to tell which of them failed.
        EXPECT_EQ(Hex(WriteBinary(ReadBinary(read, "CASE"))), Hex(written)) << c.read;
    }
}

TEST(CanonicalWriting, ReadingKeepsTheValueOfEachTag)
{
    // V is 254 under the two-byte tag 03, and W is one wide character, 8B 95, which read low byte
    // first is U+958B.
    const Object form =
        ReadBinary(Bytes("'TPF0' 02 'TA' 01 'A' 01 'V' 03 FE 00 01 'W' 12 01 00 00 00 8B 95 00 00"), "CASE");
    // An assertion rather than an expectation, because the lines after it index into the list.
    ASSERT_EQ(form.properties.size(), 2u);
    EXPECT_EQ(form.properties[0].value.type, ValueType::Int16);
    EXPECT_EQ(form.properties[0].value.integer, 254);
    EXPECT_EQ(form.properties[1].value.type, ValueType::WString);
    EXPECT_EQ(form.properties[1].value.wide, u"\u958B");
}

TEST(CanonicalWriting, TextInAnotherSpellingReadsToTheSameBytes)
{
    // The loose spelling has a byte order mark, CRLF line ends, a tab as indentation, a string
    // split by "+", a trailing zero, stray spaces in a set and no line break after the last "end".
    // The "o" of "object" also ends the hex escape before it, as it is no hex digit.
    const std::string loose = "\xEF\xBB\xBFobject A: TA\r\n\tV = 'a' +\r\n 'b'\r\n  W = 1.50\r\n  S = [ x ,y ]\r\nend";
    EXPECT_EQ(WriteText(ParseText(loose, "loose.dfm")), "object A: TA\n  V = 'ab'\n  W = 1.5\n  S = [x, y]\nend\n");
}

TEST(CanonicalWriting, NullInAListOrALongNameIsRefusedByTheWriter)
{
    Object form;
    form.className = "TA";
    Value list;
    list.type = ValueType::List;
    // Null has the tag 00, and 00 is also what ends a list, so a Null stored inside one would be
    // read as its end.
    list.list.push_back(Value{});
    form.properties.push_back(Property{"V", list});
    EXPECT_THROW(WriteBinary(form), Exception);
    // With the list gone, the second refusal can only come from the class name.
    form.properties.clear();
    // One more than the 255 that a name's single length byte can express.
    form.className = std::string(256, 'T');
    EXPECT_THROW(WriteBinary(form), Exception);
}

} // namespace
