// tolvar_make_icon: draws the program icon and writes it as .ico and .png:
//   tolvar_make_icon tolvar-mp3.ico tolvar-mp3.png

#include "IcoFile.h"
#include "NoteDrawing.h"
#include "PngFile.h"

#include "tools/common/AtomicWrite.h"
#include "tools/common/ToolMain.h"

#include <iostream>
#include <string_view>

namespace {

void WriteFile(const char* path, const std::vector<std::uint8_t>& bytes)
{
    tool::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: tolvar_make_icon <out.ico> <out.png>\n";
        return 2;
    }
    return tool::RunReportingFailure("tolvar_make_icon", [&] {
        const IndexedImage icon = DrawNoteIcon();
        WriteFile(argv[1], EncodeIco(icon));
        WriteFile(argv[2], EncodePng(icon));
    });
}
