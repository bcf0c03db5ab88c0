#pragma once
// The tags at a file's end: ID3v1 (with 1.1's track number) in its last 128
// bytes, and an APEv2 tag ending there or just before the ID3v1 tag.

#include "mci/tags/Tags.h"

namespace mci {

class File;

Tags ReadId3v1Tags(const File& file);
// Reads a bounded amount whatever the tag claims; items past that, and items
// that are not text, give nothing.
Tags ReadApeTags(const File& file);

} // namespace mci
