// tolvar_make_icon: draws the program icon and writes it as .ico and .png:
//   tolvar_make_icon tolvar-mp3.ico tolvar-mp3.png

#include "IcoFile.h"
#include "NoteDrawing.h"
#include "PngFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))
        || !out.flush())
        throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: tolvar_make_icon <out.ico> <out.png>\n";
        return 2;
    }
    try {
        const IndexedImage icon = DrawNoteIcon();
        WriteFile(argv[1], EncodeIco(icon));
        WriteFile(argv[2], EncodePng(icon));
    } catch (const std::exception& error) {
        std::cerr << "tolvar_make_icon: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
