#include "mci/tags/FileTags.h"

#include "mci/decoders/Decoder.h"
#include "mci/probe/ProbedFile.h"
#include "mci/tags/Id3v2Tags.h"
#include "mci/tags/TrailingTags.h"

namespace mci {

Tags ReadFileTags(const ProbedFile& probed, const Decoder& decoder)
{
    Tags tags = decoder.StreamTags();
    if (probed.begin > 0)
        tags.FillFrom(ReadId3v2Tags(*probed.file));
    // The probe found where trailing tags begin; without any, nothing more is read.
    if (probed.end < probed.file->Size()) {
        tags.FillFrom(ReadApeTags(*probed.file));
        tags.FillFrom(ReadId3v1Tags(*probed.file));
    }
    return tags;
}

} // namespace mci
