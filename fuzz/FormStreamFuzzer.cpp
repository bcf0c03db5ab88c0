// libFuzzer target: any bytes, read as a binary form stream and as a text
// form. Each read ends in a tree or an EReadError, never in a crash or a read
// past the end; and a tree read from either form is written back to the
// same bytes after a trip through the other form.

#include "vcl/stream/FormStream.h"
#include "vcl/system/Exception.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

using vcl::stream::Object;

void RequireSameBytes(const std::vector<std::uint8_t>& expected, const std::vector<std::uint8_t>& got, const char* trip)
{
    if (expected == got)
        return;
    std::fprintf(stderr, "%s changed the tree: %zu bytes became %zu\n", trip, expected.size(), got.size());
    std::abort();
}

// Binary -> text -> binary must keep every value and tag the writer keeps.
void CheckTextTrip(const Object& tree)
{
    const auto bytes = vcl::stream::WriteBinary(tree);
    const Object reparsed = vcl::stream::ParseText(vcl::stream::WriteText(tree), "fuzz.dfm");
    RequireSameBytes(bytes, vcl::stream::WriteBinary(reparsed), "the text form");
}

// What the writer puts out, the reader takes back unchanged.
void CheckBinaryTrip(const Object& tree)
{
    const auto bytes = vcl::stream::WriteBinary(tree);
    RequireSameBytes(bytes, vcl::stream::WriteBinary(vcl::stream::ReadBinary(bytes, "FUZZ")), "the binary form");
}

template <class Read>
void ReadAndCheck(Read read, const char* form)
{
    Object tree;
    try {
        tree = read();
    } catch (const EReadError&) {
        return; // refused with a message: what a bad stream must get
    }
    // A tree we read is one we must be able to write and read again.
    try {
        CheckBinaryTrip(tree);
        CheckTextTrip(tree);
    } catch (const Exception& error) {
        std::fprintf(stderr, "a tree read from the %s form cannot make the trip back: %s\n", form, error.what());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReadAndCheck([&] { return vcl::stream::ReadBinary({data, size}, "FUZZ"); }, "binary");
    ReadAndCheck(
        [&] {
            return vcl::stream::ParseText({reinterpret_cast<const char*>(data), size}, "fuzz.dfm");
        },
        "text");
    return 0;
}
