#pragma once
// A test process's own home: HOME and the XDG base directories point into a
// fresh temporary directory for the life of the object, so nothing a test
// runs (Qt's settings and file-dialog history, caches) reads or writes the
// user's own files. Made first thing in main, before any library looks.

#include "tests/support/TempDir.h"

namespace test_support {

class PrivateHome {
public:
    PrivateHome();

    const std::filesystem::path& path() const { return home_.path(); }

private:
    TempDir home_;
};

} // namespace test_support
