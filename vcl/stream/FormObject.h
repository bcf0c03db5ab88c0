#pragma once
// The in-memory shape of a form stream: one root object with its properties
// and children, each property holding one tagged value. The binary and text
// codecs read and write this tree; the form loader applies it to components.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vcl::stream {

// Tags as they stand in the binary stream.
enum class ValueType : std::uint8_t {
    Null = 0x00,
    List = 0x01,
    Int8 = 0x02,
    Int16 = 0x03,
    Int32 = 0x04,
    Extended = 0x05,
    String = 0x06,
    Ident = 0x07,
    False = 0x08,
    True = 0x09,
    Binary = 0x0A,
    Set = 0x0B,
    LString = 0x0C,
    Nil = 0x0D,
    Collection = 0x0E,
    Single = 0x0F,
    Currency = 0x10,
    Date = 0x11,
    WString = 0x12,
    Int64 = 0x13,
    UTF8String = 0x14,
    Double = 0x15,
};

struct Property;
struct CollectionItem;

struct Value {
    ValueType type = ValueType::Null;
    std::int64_t integer = 0;          // Int8..Int64; Currency as value x 10000
    double real = 0;                   // Single, Date, Double
    std::uint8_t extended[10] = {};    // Extended, kept as its 10 bytes so nothing is lost
    std::string bytes;                 // String, LString, Ident, Binary, UTF8String
    std::u16string wide;               // WString
    std::vector<std::string> set;      // Set element names
    std::vector<Value> list;           // List
    std::vector<CollectionItem> items; // Collection
};

struct Property {
    std::string name; // may be dotted: "Font.Height"
    Value value;
};

struct CollectionItem {
    std::optional<Value> order; // an integer value when present
    std::vector<Property> properties;
};

struct Object {
    std::uint8_t flags = 0;               // 1 inherited, 2 child position, 4 inline
    std::optional<std::int64_t> childPos; // present when flag 2 is set
    std::string className;
    std::string name;
    std::vector<Property> properties;
    std::vector<Object> children;
};

} // namespace vcl::stream
