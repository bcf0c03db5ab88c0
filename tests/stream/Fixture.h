#pragma once
// The test forms next to this file, read at run time.

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

inline std::string ReadFixture(const std::string& name)
{
    const std::string path = std::string(STREAM_FIXTURE_DIR) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open the test fixture " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
