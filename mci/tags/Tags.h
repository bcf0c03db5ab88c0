#pragma once

#include <string>
#include <vector>

namespace mci {

// What a file's tags say of the track it holds. Every text is valid UTF-8
// without control characters; a field the tags leave out, or give as
// anything that is not such text, is empty.
struct Tags {
    std::string title;
    std::vector<std::string> artists;
    std::string album;
    int track = 0; // 0 when not given

    // Takes from `other` each field this one lacks.
    void FillFrom(const Tags& other);

    friend bool operator==(const Tags&, const Tags&) = default;
};

} // namespace mci
