// tolvar_make_icon: draws the program icon and writes it as .ico and .png,
// and, given a third file, as a PNG four times as large (128x128):
//   tolvar_make_icon tolvar-mp3.ico tolvar-mp3.png [tolvar-mp3-128.png]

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

constexpr int LargeScale = 4;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: tolvar_make_icon <out.ico> <out.png> [<out-128.png>]\n";
        return 2;
    }
    return tool::RunReportingFailure("tolvar_make_icon", [&] {
        const IndexedImage icon = DrawNoteIcon();
        WriteFile(argv[1], EncodeIco(icon));
        WriteFile(argv[2], EncodePng(icon));
        if (argc == 4)
            WriteFile(argv[3], EncodePng(icon, LargeScale));
    });
}
