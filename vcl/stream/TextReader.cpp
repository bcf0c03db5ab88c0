// Parses the text form into the tree, one token of look-ahead. Errors name
// the file and the line.

#include "vcl/stream/FormStream.h"

#include "vcl/stream/Identifier.h"
#include "vcl/stream/NumberSpelling.h"
#include "vcl/stream/StringSpelling.h"
#include "vcl/stream/TextLexer.h"
#include "vcl/stream/ValueKind.h"

#include <stdexcept>

namespace vcl::stream {

namespace {

// A recursive-descent parser. Each Read method is entered with token_ on the first token of its
// construct and leaves it on the first token after, so the methods can be chained without handing
// tokens around. The first error throws and ends the parse; nothing tries to resume, so depth_ and
// token_ need no repair on that path.
class TextReader {
public:
    // Loads the first token, since the other methods expect token_ to be filled already.
    TextReader(std::string_view text, std::string_view fileName) : lexer_(text, fileName) { Advance(); }

    Object ReadFile()
    {
        if (!IsObjectStart())
            Fail("the form must start with \"object\", \"inherited\" or \"inline\"");
        Object root = ReadObject();
        // Exactly one root object is allowed; a second one after it is an error, not ignored.
        if (token_.kind != TokenKind::End)
            Fail("text follows the \"end\" of the root object");
        return root;
    }

private:
    TextLexer lexer_;
    Token token_;
    int depth_ = 0;

    void Advance() { token_ = lexer_.Next(); }

    // Reports the line of the current token. Code that has already advanced past the culprit must
    // save its line first and call lexer_.Fail, as ReadInteger and ReadString do.
    [[noreturn]] void Fail(const std::string& what) const { lexer_.Fail(token_.line, what); }

    bool IsWord(std::string_view word) const { return token_.kind == TokenKind::Word && token_.text == word; }
    bool IsSymbol(char c) const { return token_.kind == TokenKind::Symbol && token_.text[0] == c; }
    bool IsObjectStart() const { return IsWord("object") || IsWord("inherited") || IsWord("inline"); }
    // The words that end a run of properties. They cannot start a value either, so a missing value
    // before "end" is reported there.
    bool IsKeyword() const { return IsObjectStart() || IsWord("end"); }

    std::string Describe() const
    {
        switch (token_.kind) {
        case TokenKind::End: return "the end of the file";
        case TokenKind::String: return "a string";
        case TokenKind::Binary: return "binary data";
        default: return "\"" + token_.text + "\"";
        }
    }

    void Expect(char symbol, std::string_view where)
    {
        if (!IsSymbol(symbol))
            Fail(std::string("expected '") + symbol + "' " + std::string(where) + ", found " + Describe());
        Advance();
    }

    // Takes the current word as a name and advances. A dot is accepted only where the caller
    // allows it, and words the text form reserves are refused, because they would be ambiguous
    // when read back.
    std::string TakeName(std::string_view what, bool dotted, std::size_t longest = MaxShortString)
    {
        if (token_.kind != TokenKind::Word)
            Fail("expected " + std::string(what) + ", found " + Describe());
        if (!dotted && token_.text.find('.') != std::string::npos)
            Fail(std::string(what) + " \"" + token_.text + "\" may not contain a dot");
        if (token_.text.size() > longest)
            Fail(std::string(what) + " is longer than " + std::to_string(longest) + " bytes");
        if (IsTextKeyword(token_.text))
            Fail(std::string(what) + " \"" + token_.text + "\" is a word the text form keeps for itself");
        std::string name = std::move(token_.text);
        Advance();
        return name;
    }

    // Objects, lists and collections share this one count, which bounds the recursion on deeply
    // nested input. Exactly MaxNesting levels pass, one more fails. Each caller lowers depth_
    // again once its closing token is read.
    void Enter()
    {
        if (++depth_ > MaxNesting)
            Fail("the form nests deeper than " + std::to_string(MaxNesting) + " levels");
    }

    Object ReadObject()
    {
        Enter();
        Object object;
        ReadHeader(object);
        // Properties come before children: after the first child, only another child or "end" is
        // accepted.
        object.properties = ReadProperties();
        while (IsObjectStart())
            object.children.push_back(ReadObject());
        if (!IsWord("end"))
            Fail("expected a property, a child object or \"end\", found " + Describe());
        Advance();
        --depth_;
        return object;
    }

    // object|inherited|inline [Name:] TClass [[position]]
    void ReadHeader(Object& object)
    {
        // Flag bit 1 stands for "inherited", 4 for "inline" and 2 for a given position. Both words
        // may appear, in this order, and give 5; "object" is required only when neither does.
        if (IsWord("inherited")) {
            object.flags |= 1;
            Advance();
        }
        if (IsWord("inline")) {
            object.flags |= 4;
            Advance();
        }
        if (!object.flags) {
            if (!IsWord("object"))
                Fail("expected \"object\", found " + Describe());
            Advance();
        }
        // Whether this is the object name or the class name shows only at the next token. A ':'
        // makes it the name; otherwise it is the class, and the class length limit has to be
        // checked afterwards.
        std::string first = TakeName("an object name or class name", false);
        if (IsSymbol(':')) {
            Advance();
            object.name = std::move(first);
            object.className = TakeName("a class name", false, MaxClassName);
        } else {
            object.className = std::move(first);
            if (object.className.size() > MaxClassName)
                Fail("a class name is longer than " + std::to_string(MaxClassName) + " bytes");
        }
        if (IsSymbol('[')) {
            Advance();
            object.flags |= 2;
            object.childPos = ReadInteger("a child position").integer;
            Expect(']', "after the child position");
        }
    }

    std::vector<Property> ReadProperties()
    {
        std::vector<Property> properties;
        // Stops at the first token that cannot start a property and does not judge it; the caller
        // checks that it is the one expected there.
        while (token_.kind == TokenKind::Word && !IsKeyword()) {
            Property property;
            property.name = TakeName("a property name", true);
            Expect('=', "after the property name \"" + property.name + "\"");
            property.value = ReadValue();
            properties.push_back(std::move(property));
        }
        return properties;
    }

    Value ReadInteger(std::string_view what)
    {
        if (token_.kind != TokenKind::Number)
            Fail("expected " + std::string(what) + ", found " + Describe());
        // ReadNumber moves on to the next token, which may stand on a later line, so the line is
        // kept for the message.
        const int line = token_.line;
        Value value = ReadNumber();
        if (!IsIntegerType(value.type))
            lexer_.Fail(line, std::string(what) + " must be an integer");
        return value;
    }

    Value ReadNumber()
    {
        try {
            // Advances only after the lexeme has parsed, so a failure still names the number's own
            // line.
            Value value = ParseNumber(token_.text);
            Advance();
            return value;
        } catch (const std::invalid_argument& error) {
            Fail(error.what());
        }
    }

    Value ReadValue()
    {
        switch (token_.kind) {
        case TokenKind::Number: return ReadNumber();
        case TokenKind::String: return ReadString();
        case TokenKind::Word:
            // Leaves the switch for the final Fail, since a Word matches none of the symbol tests
            // between.
            if (IsKeyword())
                break;
            return ReadWordValue();
        case TokenKind::Binary: {
            Value value;
            value.type = ValueType::Binary;
            value.bytes = std::move(token_.text);
            Advance();
            return value;
        }
        default: break;
        }
        if (IsSymbol('['))
            return ReadSet();
        if (IsSymbol('('))
            return ReadList();
        if (IsSymbol('<'))
            return ReadCollection();
        Fail("expected a value, found " + Describe());
    }

    Value ReadWordValue()
    {
        Value value;
        // The comparison is case-sensitive. Any other word is taken as an identifier, which may be
        // dotted.
        if (token_.text == "True")
            value.type = ValueType::True;
        else if (token_.text == "False")
            value.type = ValueType::False;
        else if (token_.text == "nil")
            value.type = ValueType::Nil;
        else if (token_.text == "Null")
            value.type = ValueType::Null;
        else {
            value.type = ValueType::Ident;
            value.bytes = TakeName("an identifier", true);
            return value;
        }
        Advance();
        return value;
    }

    // Pieces joined with '+'; only the first may carry a mark.
    Value ReadString()
    {
        // A bad code is found only after all pieces are read, so the message points to the line
        // where the string began.
        const int line = token_.line;
        SpelledString text = std::move(token_.string);
        Advance();
        while (IsSymbol('+')) {
            Advance();
            if (token_.kind != TokenKind::String)
                Fail("expected a string after '+', found " + Describe());
            if (!token_.string.mark.empty())
                Fail("a string mark may only stand before the first piece");
            // Codes are gathered before the type is chosen, because it depends on the whole
            // string: 'abc' + #233 is a WString, though its first piece alone would be an 8-bit
            // string.
            text.codes.insert(text.codes.end(), token_.string.codes.begin(), token_.string.codes.end());
            Advance();
        }
        try {
            return StringValue(text);
        } catch (const std::invalid_argument& error) {
            lexer_.Fail(line, error.what());
        }
    }

    Value ReadSet()
    {
        Value value;
        value.type = ValueType::Set;
        Advance();
        while (!IsSymbol(']')) {
            // A comma is required before every element but the first. A trailing one fails too, as
            // TakeName then meets the ']'.
            if (!value.set.empty())
                Expect(',', "between set elements");
            value.set.push_back(TakeName("a set element", false));
        }
        Advance();
        return value;
    }

    Value ReadList()
    {
        Enter();
        Value value;
        value.type = ValueType::List;
        Advance();
        // Items are separated by space alone, so 'a' 'b' gives two strings and 'a' + 'b' one. If
        // the ')' is missing, ReadValue fails at the end of the file, which also ends the loop.
        while (!IsSymbol(')')) {
            if (IsWord("Null"))
                Fail("Null cannot stand inside a list: its tag ends the list in the stream");
            value.list.push_back(ReadValue());
        }
        Advance();
        --depth_;
        return value;
    }

    Value ReadCollection()
    {
        Enter();
        Value value;
        value.type = ValueType::Collection;
        Advance();
        while (!IsSymbol('>')) {
            if (!IsWord("item"))
                Fail("expected \"item\" or '>' in a collection, found " + Describe());
            Advance();
            CollectionItem item;
            // The order is optional. A property begins with a word, so a number here can only be
            // the order.
            if (token_.kind == TokenKind::Number)
                item.order = ReadInteger("an item order");
            item.properties = ReadProperties();
            if (!IsWord("end"))
                Fail("expected a property or \"end\" in a collection item, found " + Describe());
            Advance();
            value.items.push_back(std::move(item));
        }
        Advance();
        --depth_;
        return value;
    }
};

} // namespace

// The text need only live for this call, as the reader is a temporary and its tokens hold copies.
Object ParseText(std::string_view text, std::string_view fileName) { return TextReader(text, fileName).ReadFile(); }

} // namespace vcl::stream
