#pragma once
// What the open file's tags say of its track, for whoever shows it (the
// desktop's player controls): valid UTF-8, each field empty where the tags
// give none.

#include "vcl/system/AnsiString.h"

#include <vector>

struct TMPTrackTags {
    AnsiString title;
    std::vector<AnsiString> artists;
    AnsiString album;
    int track = 0; // 0 when not given
};
