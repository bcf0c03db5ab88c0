// tolvar_make_icon: draws the program icon, 32x32 in 16 colours, and writes
// it as an .ico:
//   tolvar_make_icon tolvar-mp3.ico

#include "IcoFile.h"
#include "NoteDrawing.h"

#include "tools/common/AtomicWrite.h"
#include "tools/common/ToolMain.h"

#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: tolvar_make_icon <out.ico>\n";
        return 2;
    }
    return tool::RunReportingFailure("tolvar_make_icon", [&] {
        const std::vector<std::uint8_t> bytes = EncodeIco(DrawNoteIcon());
        tool::WriteFileAtomically(argv[1], std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    });
}
