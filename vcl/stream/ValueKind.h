#pragma once
// Groups of tags that the codecs treat alike: the four integer tags hold one
// integer, String and LString one 8-bit string, told apart only by size.

#include "vcl/stream/FormObject.h"

#include <cstdint>

namespace vcl::stream {

inline bool IsIntegerType(ValueType type)
{
    return type == ValueType::Int8 || type == ValueType::Int16 || type == ValueType::Int32 || type == ValueType::Int64;
}

inline bool IsString8Type(ValueType type) { return type == ValueType::String || type == ValueType::LString; }

// The smallest tag that holds the value, as the stream stores integers.
inline ValueType SmallestIntegerType(std::int64_t value)
{
    if (value >= INT8_MIN && value <= INT8_MAX)
        return ValueType::Int8;
    if (value >= INT16_MIN && value <= INT16_MAX)
        return ValueType::Int16;
    if (value >= INT32_MIN && value <= INT32_MAX)
        return ValueType::Int32;
    return ValueType::Int64;
}

} // namespace vcl::stream
