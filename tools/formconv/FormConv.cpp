// formconv: converts a form between its text form (.dfm) and the binary
// stream embedded in the program. Used by the build and by people:
//   formconv text2bin Unit1.dfm Unit1.bin
//   formconv bin2text Unit1.bin Unit1.dfm

#include "tools/common/AtomicWrite.h"
#include "tools/common/ToolMain.h"
#include "tools/common/WholeFile.h"
#include "vcl/stream/FormStream.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {

// The form's name for messages about a binary file: its file name without folders.
std::string FormName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string Convert(const std::string& mode, const std::string& input)
{
    const std::string content = tool::ReadWholeFile(input);
    if (mode == "text2bin") {
        const auto bytes = vcl::stream::WriteBinary(vcl::stream::ParseText(content, input));
        return std::string(bytes.begin(), bytes.end());
    }
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    return vcl::stream::WriteText(vcl::stream::ReadBinary(bytes, FormName(input)));
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode != "text2bin" && mode != "bin2text") {
        std::cerr << "usage: formconv text2bin <in.dfm> <out.bin>\n"
                     "       formconv bin2text <in.bin> <out.dfm>\n";
        return 2;
    }
    return tool::RunReportingFailure("formconv", [&] { tool::WriteFileAtomically(argv[3], Convert(mode, argv[2])); });
}
