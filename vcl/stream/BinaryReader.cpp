// Reads a binary form stream through a bounds-checked cursor: every byte is
// asked for before it is used, so a damaged stream ends in an EReadError
// that says where, never in a read past the end.

#include "vcl/stream/FormStream.h"

#include "vcl/stream/Identifier.h"
#include "vcl/stream/ValueKind.h"
#include "vcl/system/Exception.h"

#include <cstring>

namespace vcl::stream {

namespace {

constexpr std::uint8_t Signature[] = {'T', 'P', 'F', '0'};
constexpr std::uint8_t PrefixMark = 0xF0;
constexpr std::uint8_t KnownFlags = 0x07;
constexpr std::uint8_t ChildPositionFlag = 0x02;

// Builds the digits from the two halves of the byte: 0x1F takes digit 1 from the high half and
// digit 15, an F, from the low one.
std::string Hex(std::uint8_t byte)
{
    constexpr char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[byte >> 4] + digits[byte & 15];
}

// Recursive descent over one stream: ReadObject, ReadProperties and ReadValue call each other as
// the data nests, all moving the one cursor. Tags and lengths pick the next step, and a zero byte
// closes each open-ended list. A failure throws without restoring context_, property_ or depth_,
// so a reader serves one stream and is then dropped.
class BinaryReader {
public:
    BinaryReader(std::span<const std::uint8_t> bytes, std::string_view formName) : bytes_(bytes), form_(formName) {}

    // The root object must fill the stream exactly: leftover bytes are an error, just as a wrong
    // signature is.
    Object ReadStream()
    {
        if (!std::equal(std::begin(Signature), std::end(Signature), Take(4, "the signature").begin()))
            Fail("the stream does not start with the signature \"TPF0\"");
        Object root = ReadObject(nullptr);
        if (const std::size_t extra = bytes_.size() - pos_)
            Fail(std::to_string(extra) + (extra == 1 ? " byte follows" : " bytes follow") +
                 " the end of the root object");
        return root;
    }

private:
    // Where the cursor stands, for messages: the object being read and its property.
    struct Context {
        // Points at a local of the enclosing ReadObject call, which outlives this one because the
        // calls nest.
        const Context* parent;
        std::string component; // empty until the object's name is read
        // Needed beside component because an object may have an empty name: false means not read
        // yet, true with an empty component means unnamed.
        bool named = false;
        std::string className;
    };

    std::span<const std::uint8_t> bytes_;
    // Stays at or below bytes_.size(), so the subtraction that gives the bytes left cannot wrap
    // round.
    std::size_t pos_ = 0;
    std::string form_;
    const Context* context_ = nullptr;
    // Path of the property being read, such as "Columns[2].Title", built by ReadProperties and
    // ReadCollection and restored by them on the way out.
    std::string property_;
    // Open objects, lists and collections counted together, so mixed nesting shares one limit.
    int depth_ = 0;

    // Names the object by what is known so far: its parent before its own name is read, its class
    // if that name turns out empty.
    std::string Where() const
    {
        std::string where = "Form \"" + form_ + "\", ";
        if (!context_ || (!context_->named && !context_->parent))
            where += "the root object";
        else if (!context_->named)
            where += "a child of component \"" + context_->parent->component + "\"";
        else if (context_->component.empty())
            where += "an unnamed component of class \"" + context_->className + "\"";
        else
            where += "component \"" + context_->component + "\"";
        if (!property_.empty())
            where += ", property \"" + property_ + "\"";
        return where;
    }

    [[noreturn]] void Fail(const std::string& what) const { throw EReadError(Where() + ": " + what); }

    // The count is compared with what is left rather than added to pos_, so a huge length from the
    // stream cannot wrap past the check. With 10 bytes and pos_ at 8, a count of 3 fails against
    // the 2 left.
    std::span<const std::uint8_t> Take(std::uint64_t count, std::string_view inside)
    {
        const std::size_t left = bytes_.size() - pos_;
        if (count > left)
            Fail("the stream ends inside " + std::string(inside) + " (" + std::to_string(count) + " bytes needed, " +
                 std::to_string(left) + " left)");
        const auto taken = bytes_.subspan(pos_, static_cast<std::size_t>(count));
        pos_ += static_cast<std::size_t>(count);
        return taken;
    }

    std::uint8_t Byte(std::string_view inside) { return Take(1, inside)[0]; }

    // Goes through Byte so the end of the stream is caught, then steps back. A caller that finds a
    // closing zero can pass it with ++pos_ and no second check.
    std::uint8_t Peek(std::string_view inside)
    {
        const std::uint8_t byte = Byte(inside);
        --pos_;
        return byte;
    }

    // The stream holds the lowest byte first, so the loop runs from the last byte down: 34 12
    // gives 0x12, then 0x1234.
    std::uint64_t Unsigned(std::size_t size, std::string_view inside)
    {
        const auto bytes = Take(size, inside);
        std::uint64_t value = 0;
        for (std::size_t i = size; i-- > 0;)
            value = (value << 8) | bytes[i];
        return value;
    }

    // Wider values are copied bit for bit through an unsigned type of the same size, since a cast
    // to float would convert the number instead: 0x3F800000 has to become 1.0f, not 1065353216.
    template <class T>
    T Fixed(std::string_view inside)
    {
        const std::uint64_t raw = Unsigned(sizeof(T), inside);
        T value;
        if constexpr (sizeof(T) == 1) {
            value = static_cast<T>(raw);
        } else {
            using Bits = std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                            std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
            const Bits bits = static_cast<Bits>(raw);
            std::memcpy(&value, &bits, sizeof value);
        }
        return value;
    }

    // Take checks the length before the string is built, so a false length fails without
    // allocating that much.
    std::string Bytes(std::uint64_t count, std::string_view inside)
    {
        const auto bytes = Take(count, inside);
        return std::string(bytes.begin(), bytes.end());
    }

    std::string ShortString(std::string_view inside)
    {
        const std::uint8_t length = Byte(inside);
        return Bytes(length, inside);
    }

    // An empty name fails too, as an identifier has at least one character. That leaves a zero
    // length byte free to close the lists of properties and set elements.
    std::string Name(std::string_view what, bool dotted)
    {
        std::string name = ShortString(what);
        if (!(dotted ? IsDottedIdentifier(name) : IsIdentifier(name)))
            Fail(std::string(what) + " \"" + name + "\" is not an identifier");
        if (IsTextKeyword(name))
            Fail(std::string(what) + " \"" + name + "\" is a word the text form keeps for itself");
        return name;
    }

    // Each level entered must be paired with a --depth_ when it closes. The limit also bounds the
    // recursion, and with it the use of the call stack.
    void Enter(std::string_view what)
    {
        if (++depth_ > MaxNesting)
            Fail(std::string(what) + " nest deeper than " + std::to_string(MaxNesting) + " levels");
    }

    // Reads the parts in stream order and copies the names into context as they arrive, so a later
    // failure can name the object.
    Object ReadObject(const Context* parent)
    {
        Enter("objects");
        Context context{parent, {}, false, {}};
        const Context* outer = context_;
        context_ = &context;
        Object object;
        ReadPrefix(object);
        object.className = Name("the class name", false);
        context.className = object.className;
        // Read without Name because, unlike a class name, it may be empty.
        object.name = ShortString("the object name");
        if (!object.name.empty() && !IsIdentifier(object.name))
            Fail("the object name \"" + object.name + "\" is not an identifier");
        if (IsTextKeyword(object.name))
            Fail("the object name \"" + object.name + "\" is a word the text form keeps for itself");
        context.component = object.name;
        context.named = true;
        object.properties = ReadProperties();
        // A child starts with a prefix or with the nonzero length of its class name, so a zero
        // here can only end the list.
        while (Peek("the list of child objects") != 0)
            object.children.push_back(ReadObject(&context));
        ++pos_;
        // Must happen before the return, since context_ still points at the local that is about to
        // go.
        context_ = outer;
        --depth_;
        return object;
    }

    void ReadPrefix(Object& object)
    {
        const std::uint8_t first = Peek("the class name");
        // 0xF2 & 0xF0 gives 0xF0, a prefix with flag 2. 0x05 gives 0, so it is the length of a
        // five-byte class name and stays unread for Name.
        if ((first & PrefixMark) != PrefixMark)
            return;
        ++pos_;
        object.flags = first & 0x0F;
        // 0xF8 leaves 8, outside 0x07, and is refused; 0xF0 passes with no flag set.
        if (object.flags & ~KnownFlags)
            Fail("the object prefix " + Hex(first) + " holds an unknown flag");
        if (object.flags & ChildPositionFlag) {
            // The position is stored as a tagged value, so its type can be checked only once it is
            // read.
            const Value position = ReadValue("the child position");
            if (!IsIntegerType(position.type))
                Fail("the child position is not an integer");
            object.childPos = position.integer;
        }
    }

    // Serves objects and collection items alike. For an object outer is empty and the path is the
    // bare name; for an item it may be "Columns[0]", giving "Columns[0].Width".
    std::vector<Property> ReadProperties()
    {
        std::vector<Property> properties;
        const std::string outer = property_;
        for (;;) {
            // Drops the previous property's name, so that a failure in the next name is not blamed
            // on it.
            property_ = outer;
            const std::string_view what = outer.empty() ? "a property name" : "a property name of a collection item";
            if (Peek(what) == 0)
                break;
            std::string name = Name(what, true);
            property_ = outer.empty() ? name : outer + "." + name;
            Value value = ReadValue("the property value");
            properties.push_back(Property{std::move(name), std::move(value)});
        }
        ++pos_;
        property_ = outer;
        return properties;
    }

    // The tag alone decides which field of Value is filled and how many bytes follow; Null, False,
    // True and Nil have none. The cast accepts any byte, and those outside the enum end in
    // default.
    Value ReadValue(std::string_view what)
    {
        Value value;
        value.type = static_cast<ValueType>(Byte(what));
        switch (value.type) {
        case ValueType::Null:
        case ValueType::False:
        case ValueType::True:
        case ValueType::Nil: break;
        case ValueType::List: value.list = ReadList(); break;
        case ValueType::Int8: value.integer = Fixed<std::int8_t>("an Int8 value"); break;
        case ValueType::Int16: value.integer = Fixed<std::int16_t>("an Int16 value"); break;
        case ValueType::Int32: value.integer = Fixed<std::int32_t>("an Int32 value"); break;
        case ValueType::Int64: value.integer = Fixed<std::int64_t>("an Int64 value"); break;
        case ValueType::Extended: {
            const auto bytes = Take(10, "an Extended value");
            std::copy(bytes.begin(), bytes.end(), value.extended);
            break;
        }
        case ValueType::String: value.bytes = ShortString("a string value"); break;
        case ValueType::Ident: value.bytes = Name("the identifier value", true); break;
        case ValueType::Binary: value.bytes = Bytes(Unsigned(4, "the length of binary data"), "binary data"); break;
        case ValueType::Set: value.set = ReadSet(); break;
        case ValueType::LString:
            value.bytes = Bytes(Unsigned(4, "the length of a long string"), "a long string value");
            break;
        case ValueType::Collection: value.items = ReadCollection(); break;
        case ValueType::Single: value.real = Fixed<float>("a Single value"); break;
        case ValueType::Currency: value.integer = Fixed<std::int64_t>("a Currency value"); break;
        case ValueType::Date: value.real = Fixed<double>("a Date value"); break;
        case ValueType::Double: value.real = Fixed<double>("a Double value"); break;
        case ValueType::WString: value.wide = ReadWide(); break;
        case ValueType::UTF8String:
            value.bytes = Bytes(Unsigned(4, "the length of a UTF-8 string"), "a UTF-8 string value");
            break;
        default: Fail("unknown value tag " + Hex(static_cast<std::uint8_t>(value.type)) + " in " + std::string(what));
        }
        return value;
    }

    std::u16string ReadWide()
    {
        const std::uint64_t count = Unsigned(4, "the length of a wide string");
        // The count came from four bytes, so doubling it fits in 64 bits. Take proves the data is
        // there before the string is allocated.
        const auto bytes = Take(count * 2, "a wide string value");
        std::u16string wide(count, u'\0');
        for (std::uint64_t i = 0; i < count; ++i)
            wide[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        return wide;
    }

    // Needs no Enter, because the elements are plain names and cannot nest.
    std::vector<std::string> ReadSet()
    {
        std::vector<std::string> set;
        while (Peek("a set") != 0)
            set.push_back(Name("a set element", false));
        ++pos_;
        return set;
    }

    // The closing zero is also the tag of Null, so a Null can never be read as an item.
    std::vector<Value> ReadList()
    {
        Enter("lists");
        std::vector<Value> list;
        while (Peek("a list") != 0)
            list.push_back(ReadValue("a list item"));
        ++pos_;
        --depth_;
        return list;
    }

    std::vector<CollectionItem> ReadCollection()
    {
        Enter("collections");
        std::vector<CollectionItem> items;
        const std::string outer = property_;
        while (Peek("a collection") != 0) {
            property_ = outer + "[" + std::to_string(items.size()) + "]";
            CollectionItem item;
            // An item opens with its order value or at once with the List tag. Peeking tells them
            // apart and leaves the tag for the check that follows both cases.
            if (Peek("a collection item") != static_cast<std::uint8_t>(ValueType::List)) {
                item.order = ReadValue("the order of a collection item");
                if (!IsIntegerType(item.order->type))
                    Fail("a collection item starts with neither an order number nor its property list");
            }
            if (Byte("a collection item") != static_cast<std::uint8_t>(ValueType::List))
                Fail("a collection item's order is not followed by its property list");
            // With property_ set to the item's index path, a failure inside is reported as, say,
            // "Columns[1].Width".
            item.properties = ReadProperties();
            items.push_back(std::move(item));
        }
        ++pos_;
        property_ = outer;
        --depth_;
        return items;
    }
};

} // namespace

// The tree holds copies of all it read, so the bytes may go once this returns.
Object ReadBinary(std::span<const std::uint8_t> bytes, std::string_view formName)
{
    return BinaryReader(bytes, formName).ReadStream();
}

} // namespace vcl::stream
