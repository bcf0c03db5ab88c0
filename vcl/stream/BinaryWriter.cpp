// Writes the binary form stream. The writer, not the tree, picks the tag
// for integers, 8-bit strings and the tag identifiers, so a tree built by
// hand or read from text comes out in the one canonical encoding.

#include "vcl/stream/FormStream.h"

#include "vcl/stream/Identifier.h"
#include "vcl/stream/ValueKind.h"
#include "vcl/system/Exception.h"

#include <cstring>

namespace vcl::stream {

namespace {

// Walks the tree depth first and appends to out_, which Finish moves to the caller, so one writer
// makes one stream. If a value cannot be written, the exception drops the partial output along
// with the writer.
class BinaryWriter {
public:
    std::vector<std::uint8_t> Finish(const Object& root)
    {
        for (char c : std::string_view("TPF0"))
            Byte(static_cast<std::uint8_t>(c));
        WriteObject(root);
        return std::move(out_);
    }

private:
    std::vector<std::uint8_t> out_;

    void Byte(std::uint8_t byte) { out_.push_back(byte); }
    void Tag(ValueType type) { Byte(static_cast<std::uint8_t>(type)); }

    // Shifting makes the byte order independent of the machine: 0x1234 in 2 bytes gives 34 12.
    // Bytes above size are dropped, which keeps a negative number intact as long as it fits the
    // size.
    void Little(std::uint64_t value, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
            Byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    // Copies the bit pattern of a float or double; a cast to an integer would write the truncated
    // number instead.
    template <class T>
    void Bits(T value)
    {
        std::uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof bytes);
        out_.insert(out_.end(), std::begin(bytes), std::end(bytes));
    }

    void Raw(std::string_view bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }

    // The length has one byte, so a longer text is refused before anything of it is written. Cast
    // down, a length of 256 would become 0.
    void ShortString(std::string_view text, std::string_view what)
    {
        if (text.size() > MaxShortString)
            throw Exception(std::string(what) + " \"" + std::string(text.substr(0, 40)) +
                            "...\" is longer than 255 bytes and cannot be written");
        Byte(static_cast<std::uint8_t>(text.size()));
        Raw(text);
    }

    // Little would keep just the low 32 bits of a larger size and leave a length that does not
    // match the data.
    void Length(std::size_t size, std::string_view what)
    {
        if (size > UINT32_MAX)
            throw Exception(std::string(what) + " of " + std::to_string(size) + " is too long for a form stream");
        Little(size, 4);
    }

    // The order of the parts is the one ReadObject expects. The properties and the children each
    // end with their own zero byte, even when there are none.
    void WriteObject(const Object& object)
    {
        if (object.flags) {
            Byte(static_cast<std::uint8_t>(0xF0 | object.flags));
            // The reader expects a position whenever this flag is set, so a missing one goes out
            // as 0.
            if (object.flags & 2)
                WriteInteger(object.childPos.value_or(0));
        }
        // Tighter than the limit in ShortString: a length of 240 is 0xF0, which would be read as a
        // prefix.
        if (object.className.size() > MaxClassName)
            throw Exception("the class name \"" + object.className.substr(0, 40) + "...\" is longer than " +
                            std::to_string(MaxClassName) + " bytes and cannot be written");
        ShortString(object.className, "the class name");
        ShortString(object.name, "the object name");
        WriteProperties(object.properties);
        for (const Object& child : object.children)
            WriteObject(child);
        Byte(0);
    }

    void WriteProperties(const std::vector<Property>& properties)
    {
        for (const Property& property : properties) {
            // Its length byte would be the zero that ends the list, and the reader would take the
            // next properties for children.
            if (property.name.empty())
                throw Exception("a property without a name cannot be written");
            ShortString(property.name, "the property name");
            WriteValue(property.value);
        }
        Byte(0);
    }

    // The low bytes are enough because the chosen type holds the value: -2 as Int8 becomes 02 FE.
    void WriteInteger(std::int64_t value)
    {
        const ValueType type = SmallestIntegerType(value);
        Tag(type);
        Little(static_cast<std::uint64_t>(value), type == ValueType::Int8    ? 1
                                                  : type == ValueType::Int16 ? 2
                                                  : type == ValueType::Int32 ? 4
                                                                             : 8);
    }

    // A text of 255 bytes still gets the one-byte length of String; at 256 it moves to LString
    // with four.
    void WriteString8(const std::string& bytes)
    {
        if (bytes.size() <= MaxShortString) {
            Tag(ValueType::String);
            ShortString(bytes, "a string");
        } else {
            Tag(ValueType::LString);
            Length(bytes.size(), "a long string");
            Raw(bytes);
        }
    }

    // The match is exact, so "true" in lower case stays an ordinary Ident with its name written
    // out.
    void WriteIdent(const std::string& name)
    {
        if (name == "True")
            Tag(ValueType::True);
        else if (name == "False")
            Tag(ValueType::False);
        else if (name == "nil")
            Tag(ValueType::Nil);
        else if (name == "Null")
            Tag(ValueType::Null);
        else {
            Tag(ValueType::Ident);
            ShortString(name, "the identifier");
        }
    }

    // Integers and 8-bit strings leave before the switch because their stored tag is not the one
    // written. The remaining types keep theirs, except for the identifiers that WriteIdent turns
    // into bare tags.
    void WriteValue(const Value& value)
    {
        if (IsIntegerType(value.type))
            return WriteInteger(value.integer);
        if (IsString8Type(value.type))
            return WriteString8(value.bytes);
        switch (value.type) {
        case ValueType::Ident: return WriteIdent(value.bytes);
        case ValueType::Null:
        case ValueType::False:
        case ValueType::True:
        case ValueType::Nil: return Tag(value.type);
        case ValueType::List: return WriteList(value.list);
        case ValueType::Extended:
            Tag(value.type);
            out_.insert(out_.end(), std::begin(value.extended), std::end(value.extended));
            return;
        case ValueType::Binary:
        case ValueType::UTF8String:
            Tag(value.type);
            Length(value.bytes.size(), "binary data");
            return Raw(value.bytes);
        case ValueType::Set:
            Tag(value.type);
            for (const std::string& element : value.set)
                ShortString(element, "a set element");
            return Byte(0);
        case ValueType::Collection: return WriteCollection(value.items);
        // The tree keeps a Single in a double, so it is narrowed first to give 4 bytes, not 8.
        case ValueType::Single: Tag(value.type); return Bits(static_cast<float>(value.real));
        case ValueType::Currency: Tag(value.type); return Little(static_cast<std::uint64_t>(value.integer), 8);
        case ValueType::Date:
        case ValueType::Double: Tag(value.type); return Bits(value.real);
        case ValueType::WString:
            Tag(value.type);
            // Counts 16-bit units, not bytes: two units give a length of 2 and four bytes of data.
            Length(value.wide.size(), "a wide string");
            for (char16_t unit : value.wide)
                Little(unit, 2);
            return;
        default:
            throw Exception("value tag " + std::to_string(static_cast<int>(value.type)) +
                            " is not a form-stream tag and cannot be written");
        }
    }

    void WriteList(const std::vector<Value>& list)
    {
        Tag(ValueType::List);
        for (const Value& item : list) {
            // The identifier is refused as well, since WriteIdent would turn it into the same zero
            // tag.
            if (item.type == ValueType::Null || (item.type == ValueType::Ident && item.bytes == "Null"))
                throw Exception("Null cannot stand inside a list: its tag ends the list");
            WriteValue(item);
        }
        Byte(0);
    }

    // Each item is an optional order, then a List tag with named properties behind it instead of
    // values. WriteProperties closes the item, and the last zero closes the collection.
    void WriteCollection(const std::vector<CollectionItem>& items)
    {
        Tag(ValueType::Collection);
        for (const CollectionItem& item : items) {
            if (item.order) {
                if (!IsIntegerType(item.order->type))
                    throw Exception("a collection item's order must be an integer");
                WriteInteger(item.order->integer);
            }
            Tag(ValueType::List);
            WriteProperties(item.properties);
        }
        Byte(0);
    }
};

} // namespace

std::vector<std::uint8_t> WriteBinary(const Object& root) { return BinaryWriter().Finish(root); }

} // namespace vcl::stream
