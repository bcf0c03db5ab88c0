// formconv: converts a form between its text form (.dfm) and the binary
// stream embedded in the program. Used by the build and by people:
//   formconv text2bin Unit1.dfm Unit1.bin
//   formconv bin2text Unit1.bin Unit1.dfm

#include "vcl/stream/FormStream.h"
#include "vcl/system/Exception.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Exception("cannot open " + path + ": " + std::strerror(errno));
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Written beside the target and renamed, so a failed run leaves no half file
// that a build would take for up to date.
void WriteFile(const std::string& path, std::string_view bytes)
{
    const std::string temporary = path + ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush())
            throw Exception("cannot write " + temporary + ": " + std::strerror(errno));
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
        throw Exception("cannot rename " + temporary + " to " + path + ": " + error.message());
}

// The form's name for messages about a binary file: its file name without folders.
std::string FormName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

std::string Convert(const std::string& mode, const std::string& input)
{
    const std::string content = ReadFile(input);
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
    try {
        WriteFile(argv[3], Convert(mode, argv[2]));
    } catch (const std::exception& error) {
        std::cerr << "formconv: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
