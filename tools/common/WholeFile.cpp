#include "tools/common/WholeFile.h"

#include "syserror/SystemError.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tool {

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path + ": " + SystemErrorText(errno));
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace tool
