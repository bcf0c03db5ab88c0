// Writes the text form: `object Name: TClass`, one property a line, two
// spaces of indent per level, children before `end`.

#include "vcl/stream/FormStream.h"

#include "vcl/stream/Identifier.h"
#include "vcl/stream/NumberSpelling.h"
#include "vcl/stream/StringSpelling.h"
#include "vcl/stream/ValueKind.h"
#include "vcl/system/Exception.h"

namespace vcl::stream {

namespace {

// The target width of a string piece, quotes and mark included, but not the indent or the " +".
constexpr std::size_t StringWidth = 64;
constexpr std::size_t BinaryBytesPerLine = 32;

// Walks the tree depth first and appends to one buffer. A name or tag with no spelling throws, and
// the text built so far is lost with the writer, so callers get a whole form or none.
class TextWriter {
public:
    std::string Finish(const Object& root)
    {
        WriteObject(root, 0);
        // The buffer is moved out, so a writer serves for one form only.
        return std::move(out_);
    }

private:
    std::string out_;

    void Indent(int level) { out_.append(2 * static_cast<std::size_t>(level), ' '); }

    // Applies the checks before writing, so that a name the reader would refuse, such as a
    // reserved word, stops the writing instead of producing text that cannot be read back.
    void Name(const std::string& name, bool dotted, std::string_view what)
    {
        if (!(dotted ? IsDottedIdentifier(name) : IsIdentifier(name)))
            throw Exception(std::string(what) + " \"" + name + "\" is not an identifier and has no text spelling");
        if (IsTextKeyword(name))
            throw Exception(std::string(what) + " \"" + name + "\" is a word the text form keeps for itself");
        out_ += name;
    }

    void WriteObject(const Object& object, int level)
    {
        Indent(level);
        if (object.flags & 1)
            out_ += "inherited ";
        if (object.flags & 4)
            out_ += "inline ";
        // 5 is 1 | 4: "object" is written only if neither "inherited" nor "inline" was. Flags of 3
        // give "inherited Name: TClass [0]" for position 0.
        if (!(object.flags & 5))
            out_ += "object ";
        if (!object.name.empty()) {
            Name(object.name, false, "the object name");
            out_ += ": ";
        }
        Name(object.className, false, "the class name");
        // The flag alone decides whether a position is written; with the flag set but no position
        // stored, it is 0.
        if (object.flags & 2)
            out_ += " [" + std::to_string(object.childPos.value_or(0)) + "]";
        out_ += '\n';
        WriteProperties(object.properties, level + 1);
        for (const Object& child : object.children)
            WriteObject(child, level + 1);
        Indent(level);
        out_ += "end\n";
    }

    void WriteProperties(const std::vector<Property>& properties, int level)
    {
        for (const Property& property : properties) {
            Indent(level);
            Name(property.name, true, "the property name");
            // The " = " is left to WriteValue, because a string of several pieces needs " =" and a
            // line break instead.
            WriteValue(property.value, level, true);
            out_ += '\n';
        }
    }

    // afterEquals: the value follows "Name"; otherwise it starts a list line.
    void WriteValue(const Value& value, int level, bool afterEquals)
    {
        // WriteString adds the equals sign itself for a string that breaks across lines.
        if (afterEquals && !IsMultiLineString(value))
            out_ += " = ";
        if (IsIntegerType(value.type))
            return void(out_ += SpellNumber(value));
        switch (value.type) {
        case ValueType::Extended:
        case ValueType::Single:
        case ValueType::Currency:
        case ValueType::Date:
        case ValueType::Double: out_ += SpellNumber(value); return;
        case ValueType::String:
        case ValueType::LString:
        case ValueType::WString:
        case ValueType::UTF8String: return WriteString(value, level, afterEquals);
        case ValueType::Ident: return Name(value.bytes, true, "the identifier");
        case ValueType::Null: out_ += "Null"; return;
        case ValueType::False: out_ += "False"; return;
        case ValueType::True: out_ += "True"; return;
        case ValueType::Nil: out_ += "nil"; return;
        case ValueType::Set: return WriteSet(value.set);
        case ValueType::List: return WriteList(value.list, level);
        case ValueType::Collection: return WriteCollection(value.items, level);
        case ValueType::Binary: return WriteBinaryData(value.bytes, level);
        default:
            throw Exception("value tag " + std::to_string(static_cast<int>(value.type)) +
                            " is not a form-stream tag and has no text spelling");
        }
    }

    static bool IsString(const Value& value)
    {
        return IsString8Type(value.type) || value.type == ValueType::WString || value.type == ValueType::UTF8String;
    }

    static bool IsMultiLineString(const Value& value)
    {
        // Uses the same codes and width as WriteString, so both agree on who writes the equals
        // sign. If the widths differed, it could be written twice or not at all.
        return IsString(value) && SpellPieces(CodesOf(value), StringWidth).size() > 1;
    }

    // A long string starts on the line after "Name =" so its pieces line up.
    void WriteString(const Value& value, int level, bool afterEquals)
    {
        const auto pieces = SpellPieces(CodesOf(value), StringWidth);
        if (pieces.size() == 1)
            return void(out_ += pieces.front());
        // After "Name =" the pieces go one level deeper than the property. In a list, the caller
        // has already indented the line, so the first piece follows directly and the others line
        // up under it.
        const int pieceLevel = afterEquals ? level + 1 : level;
        if (afterEquals)
            out_ += " =";
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (afterEquals || i > 0) {
                out_ += '\n';
                Indent(pieceLevel);
            }
            out_ += pieces[i];
            // The reader joins pieces only across a '+'; without it, pieces in a list would become
            // separate items.
            if (i + 1 < pieces.size())
                out_ += " +";
        }
    }

    void WriteSet(const std::vector<std::string>& set)
    {
        out_ += '[';
        for (std::size_t i = 0; i < set.size(); ++i) {
            if (i > 0)
                out_ += ", ";
            Name(set[i], false, "the set element");
        }
        out_ += ']';
    }

    void WriteList(const std::vector<Value>& list, int level)
    {
        out_ += '(';
        // Each item gets its own line, and the ')' follows the last one directly, so an empty list
        // is "()".
        for (const Value& item : list) {
            out_ += '\n';
            Indent(level + 1);
            WriteValue(item, level + 1, false);
        }
        out_ += ')';
    }

    void WriteCollection(const std::vector<CollectionItem>& items, int level)
    {
        out_ += '<';
        for (const CollectionItem& item : items) {
            out_ += '\n';
            Indent(level + 1);
            out_ += "item";
            if (item.order)
                out_ += ' ' + SpellNumber(*item.order);
            out_ += '\n';
            // Properties sit two levels below the collection's own, one below "item" and its
            // "end".
            WriteProperties(item.properties, level + 2);
            Indent(level + 1);
            out_ += "end";
        }
        out_ += '>';
    }

    void WriteBinaryData(const std::string& bytes, int level)
    {
        constexpr char digits[] = "0123456789ABCDEF";
        out_ += '{';
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Breaks before bytes 0, 32, 64 and so on, giving up to 64 digits a line. Empty data
            // stays "{}". The lexer skips these breaks when reading.
            if (i % BinaryBytesPerLine == 0) {
                out_ += '\n';
                Indent(level + 1);
            }
            // Unsigned, so a byte above 127 cannot become a negative index: 0xE9 gives 14 and 9,
            // written "E9".
            const auto byte = static_cast<unsigned char>(bytes[i]);
            out_ += digits[byte >> 4];
            out_ += digits[byte & 15];
        }
        out_ += '}';
    }
};

} // namespace

std::string WriteText(const Object& root) { return TextWriter().Finish(root); }

} // namespace vcl::stream
