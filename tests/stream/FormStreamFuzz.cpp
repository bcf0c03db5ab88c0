// libFuzzer target (TOLVAR_FUZZ): any bytes, read as a binary stream and as
// a text form, end in a tree or an EReadError; a tree read from either
// survives the other form unchanged.

#include "vcl/stream/FormStream.h"
#include "vcl/system/Exception.h"

#include <cstdlib>
#include <string_view>

namespace {

void CheckRoundTrip(const vcl::stream::Object& tree)
{
    const auto bytes = vcl::stream::WriteBinary(tree);
    if (vcl::stream::WriteBinary(vcl::stream::ParseText(vcl::stream::WriteText(tree), "fuzz.dfm")) != bytes)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        CheckRoundTrip(vcl::stream::ReadBinary({data, size}, "FUZZ"));
    } catch (const EReadError&) {
    }
    try {
        CheckRoundTrip(vcl::stream::ParseText({reinterpret_cast<const char*>(data), size}, "fuzz.dfm"));
    } catch (const EReadError&) {
    }
    return 0;
}
