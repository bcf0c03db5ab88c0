// The text form: our fixtures survive both round trips unchanged, and each
// kind of mistake in a .dfm is reported with its file and line.

#include "Fixture.h"

#include "vcl/stream/FormStream.h"
#include "vcl/system/Exception.h"

#include <gtest/gtest.h>

using namespace vcl::stream;

namespace {

// Equality with the fixture text is exact, spaces and line ends included, so the fixtures must be
// laid out just as WriteText lays them out. One edited by hand in another style fails here even if
// it means the same.
TEST(TextForm, FixturesSurviveTextToBinaryToText)
{
    for (const char* name : {"openform.dfm", "menuform.dfm"}) {
        const std::string text = ReadFixture(name);
        const auto bytes = WriteBinary(ParseText(text, name));
        EXPECT_EQ(WriteText(ReadBinary(bytes, name)), text) << name;
        // Also reads and writes the binary form without the text between, so a fault can be placed
        // in one of the two formats.
        EXPECT_EQ(WriteBinary(ReadBinary(bytes, name)), bytes) << name;
    }
}

TEST(TextForm, TheOpenWindowReadsAsItsTree)
{
    const Object form = ParseText(ReadFixture("openform.dfm"), "openform.dfm");
    EXPECT_EQ(form.name, "openform");
    EXPECT_EQ(form.className, "Topenform");
    // Guards the indexes below. They follow the order of lines in the fixture, so a property added
    // to or moved in openform.dfm means adjusting them.
    ASSERT_EQ(form.properties.size(), 14u);
    EXPECT_EQ(form.properties[0].name, "Left");
    EXPECT_EQ(form.properties[0].value.integer, 523);
    // A dotted name stays one property with its full path as its name; it does not become a nested
    // object.
    EXPECT_EQ(form.properties[8].name, "Font.Height");
    EXPECT_EQ(form.properties[8].value.integer, -11);
    EXPECT_EQ(form.properties[10].value.type, ValueType::Set);
    EXPECT_TRUE(form.children.empty());
}

TEST(TextForm, MenuCaptionsAreWideAndNested)
{
    const Object form = ParseText(ReadFixture("menuform.dfm"), "menuform.dfm");
    // The sizes are asserted before children[2] is used, since indexing past the end of a vector
    // is undefined.
    ASSERT_EQ(form.children.size(), 3u);
    const Object& menu = form.children[2];
    ASSERT_EQ(menu.children.size(), 3u);
    EXPECT_EQ(menu.children[0].name, "N1");
    EXPECT_EQ(menu.children[0].properties[0].value.type, ValueType::WString);
    // The two characters of the caption as UTF-16 units, written as escapes so that this source
    // does not depend on its encoding.
    EXPECT_EQ(menu.children[0].properties[0].value.wide, u"\u958B\u6A94");
    EXPECT_EQ(menu.children[2].properties[0].value.wide, u"\u95DC\u9589");
}

struct TextErrorCase {
    std::string text;
    std::string message; // expected fragment, starting at the file name
};

// Many cases sit just past a limit: 'T' and 239 more letters make 240 bytes against 239 allowed,
// 9223372036854775808 is one above the largest Int64, and 922337203685477.5808 is the same number
// in currency's ten-thousandths. 1.23456c has a fifth decimal, which currency cannot hold. Others
// show how the parser reads on: without its colon, "object A TA" takes A as the class name and TA
// as a property, so the complaint is about the "end" after it; in "{12\nend" the 'e' is a hex
// digit, so 'n' is the first bad character.
const TextErrorCase TextErrorTable[] = {
    {"", "t.dfm, line 1: the form must start with \"object\""},
    {"object A: T" + std::string(239, 'x') + "\nend\n", "t.dfm, line 1: a class name is longer than 239 bytes"},
    {"object A: inline\nend\n", "t.dfm, line 1: a class name \"inline\" is a word the text form keeps for itself"},
    {"object A: TA\n  S = [fsBold, inherited]\nend\n",
     "t.dfm, line 2: a set element \"inherited\" is a word the text form keeps for itself"},
    {"object A: TA\n  Left 5\nend\n", "t.dfm, line 2: expected '=' after the property name \"Left\", found \"5\""},
    {"object A: TA\n  Left = 5\n",
     "t.dfm, line 3: expected a property, a child object or \"end\", found the end of the file"},
    {"object A: TA\nend\nend\n", "t.dfm, line 3: text follows the \"end\" of the root object"},
    {"object A TA\nend\n", "t.dfm, line 2: expected '=' after the property name \"TA\", found \"end\""},
    {"object A: TA\n  Caption = 'open\nend\n", "t.dfm, line 2: a string is not closed on its line"},
    {"object A: TA\n  Caption = 'a' +\n  Left = 1\nend\n",
     "t.dfm, line 3: expected a string after '+', found \"Left\""},
    {"object A: TA\n  Caption = 'a' + wide'b'\nend\n",
     "t.dfm, line 2: a string mark may only stand before the first piece"},
    {"object A: TA\n  Caption = foo'x'\nend\n", "t.dfm, line 2: \"foo\" is no string mark (ansi, wide or utf8)"},
    {"object A: TA\n  Caption = '\xE9'\nend\n", "t.dfm, line 2: a quoted string holds a byte above 127"},
    {"object A: TA\n  Caption = #\nend\n", "t.dfm, line 2: '#' must be followed by a character code in decimal"},
    {"object A: TA\n  Caption = #70000\nend\n", "t.dfm, line 2: the code #70000 is larger than a UTF-16 unit"},
    {"object A: TA\n  Caption = ansi#300\nend\n", "t.dfm, line 2: the code #300 does not fit an ansi string"},
    {"object A: TA\n  V = (\n    1\n    Null)\nend\n", "t.dfm, line 4: Null cannot stand inside a list"},
    {"object A: TA\n  V = 12ab\nend\n", "t.dfm, line 2: \"12ab\" is not a number"},
    {"object A: TA\n  V = 9223372036854775808\nend\n", "t.dfm, line 2: \"9223372036854775808\" is out of range"},
    {"object A: TA\n  V = 1e999\nend\n", "t.dfm, line 2: \"1e999\" is out of range"},
    {"object A: TA\n  V = 1e39s\nend\n", "t.dfm, line 2: \"1e39s\" is out of range"},
    {"object A: TA\n  V = 1.23456c\nend\n", "t.dfm, line 2: \"1.23456c\" is no currency value"},
    {"object A: TA\n  V = 922337203685477.5808c\nend\n", "t.dfm, line 2: \"922337203685477.5808c\" is out of range"},
    {"object A: TA\n  V = 0x12s\nend\n", "t.dfm, line 2: \"0x12s\" is no raw number"},
    {"object A: TA\n  V = 0xG0000000s\nend\n",
     "t.dfm, line 2: \"0xG0000000s\" holds a character that is not a hex digit"},
    {"object A: TA\n  V = {12 3}\nend\n", "t.dfm, line 2: binary data has an odd number of hex digits"},
    {"object A: TA\n  V = {12 x}\nend\n", "t.dfm, line 2: binary data holds 'x', not a hex digit"},
    {"object A: TA\n  V = {12\nend\n", "t.dfm, line 3: binary data holds 'n', not a hex digit"},
    {"object A: TA\n  V = [a b]\nend\n", "t.dfm, line 2: expected ',' between set elements, found \"b\""},
    {"object A: TA\n  V = [a.b]\nend\n", "t.dfm, line 2: a set element \"a.b\" may not contain a dot"},
    {"object A: TA\n  V = <\n    Width = 1>\nend\n",
     "t.dfm, line 3: expected \"item\" or '>' in a collection, found \"Width\""},
    {"object A: TA\n  V = <\n    item\n      W = 1>\nend\n",
     "t.dfm, line 4: expected a property or \"end\" in a collection item, found \">\""},
    {"object A: TA\n  V = <\n    item 1.5\n    end>\nend\n", "t.dfm, line 3: an item order must be an integer"},
    {"object A: TA [x]\nend\n", "t.dfm, line 1: expected a child position, found \"x\""},
    {"object A: TA\n  V = ;\nend\n", "t.dfm, line 2: unexpected character ';'"},
    {"object A: TA\n  V =\nend\n", "t.dfm, line 3: expected a value, found \"end\""},
    {"object A: TA\n  object : TB\n  end\nend\n", "t.dfm, line 2: expected an object name or class name, found \":\""},
    {"object A: TA\n  V = " + std::string(256, 'x') + "\nend\n",
     "t.dfm, line 2: an identifier is longer than 255 bytes"},
};

TEST(TextForm, EachMistakeNamesFileAndLine)
{
    for (const auto& c : TextErrorTable) {
        // Set anew for each case, so a text that parses without error is reported as such and not
        // with the message of the case before.
        std::string message = "(no error)";
        try {
            ParseText(c.text, "t.dfm");
        } catch (const EReadError& error) {
            message = error.what();
        }
        // EXPECT rather than ASSERT, so one wrong message does not hide the rest of the table. The
        // text is printed because the cases have no names.
        EXPECT_NE(message.find(c.message), std::string::npos) << "text:\n" << c.text << "\nmessage: " << message;
    }
}

TEST(TextForm, DeepNestingIsAnErrorNotAStackOverflow)
{
    std::string text = "object A: TA\n  V = ";
    text += std::string(100000, '(');
    std::string message;
    try {
        ParseText(text, "deep.dfm");
    } catch (const EReadError& error) {
        message = error.what();
    }
    // If nothing is thrown, message is still empty and the search fails, so an accepted text does
    // not pass.
    EXPECT_NE(message.find("deep.dfm, line 2: the form nests deeper than 256 levels"), std::string::npos) << message;
}

} // namespace
