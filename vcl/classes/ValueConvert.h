#pragma once
// Reading one stream value as the type a property wants. Each throws an
// Exception saying what was expected and what was found; the form loader adds
// which form, component and property it was.

#include "vcl/classes/IdentTable.h"
#include "vcl/stream/FormObject.h"
#include "vcl/system/AnsiString.h"

#include <cstdint>
#include <string>

namespace vcl {

std::string DescribeValue(const stream::Value& value);
std::int64_t AsInteger(const stream::Value& value);
bool AsBoolean(const stream::Value& value);
AnsiString AsString(const stream::Value& value); // 8-bit, wide (as UTF-8) or UTF-8 strings
std::string AsIdent(const stream::Value& value);
std::int64_t AsIdentOrInteger(const stream::Value& value, const IdentTable& names);
unsigned AsSet(const stream::Value& value, const SetTable& elements);

} // namespace vcl
