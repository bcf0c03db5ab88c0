#pragma once
// The first text a Qt program measures makes fontconfig read its whole
// configuration and font list, which costs more than the rest of building the
// player window. A worker thread starts that while Qt connects to the display;
// Wait() is called before the first window is built.

#include <thread>

namespace vcl {

class FontWarmUp {
public:
    FontWarmUp();
    void Wait();

private:
    std::jthread worker_;
};

} // namespace vcl
