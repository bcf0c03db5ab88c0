// The decoders' module: the real one loads beside the test programs and opens
// files as the decoders linked into the program would, its refusals reaching
// the player as mci::Error of their kind; a module that cannot serve is a
// ModuleError that names its file and why.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mci/Error.h"
#include "mci/Messages.h"
#include "mci/decoders/DecoderModule.h"
#include "tests/mci/UnservingModules.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TempDir.h"

namespace {

namespace ts = test_support;

ts::ToneShape ShortTone() { return {440.0, 0.5, 44100, 2, 0.5}; }

TEST(DecoderModule, BesideTheProgramOpensEachFileWithTheDecoderItsBytesChoose)
{
    ts::TempDir dir;
    const struct {
        std::filesystem::path file;
        const char* decoder;
    } cases[] = {
        {ts::MakeMp3(dir.path(), "a.mp3", ShortTone()), "mpegaudio"},
        {ts::MakeSoundFile(dir.path(), "a.flac", ShortTone(), ts::SoundFileKind::Flac), "flac"},
        {ts::MakeSoundFile(dir.path(), "a.ogg", ShortTone(), ts::SoundFileKind::OggVorbis), "vorbis"},
        {ts::MakeWav(dir.path(), "a.wav", ShortTone()), "sndfile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        const mci::OpenedMedia media = mci::OpenMediaThroughModule(c.file.string());
        EXPECT_EQ(media.decoder_name, c.decoder);
        EXPECT_EQ(media.decoder->PcmFormat().rate, 44100);
        std::vector<std::int16_t> block(4096 * 2);
        EXPECT_GT(media.decoder->Read(block), 0u);
        EXPECT_EQ(media.tags.title, "") << "no tags were written";
    }
}

// The module holds its own copies of Error and of the texts: what it throws
// must still be caught as one here, of its kind and with the program's words,
// for the player to tell the user what is wrong.
TEST(DecoderModule, ItsRefusalsAreCaughtAsMciErrorsOfTheirKind)
{
    ts::TempDir dir;
    const struct {
        std::filesystem::path file;
        mci::ErrorKind kind;
        std::string message;
    } cases[] = {
        {dir / "missing.mp3", mci::ErrorKind::FileMissing, mci::msg::FileMissing()},
        {ts::MakeTextFile(dir.path(), "text.mp3"), mci::ErrorKind::NotAudio, mci::msg::NotAudio()},
        {ts::MakeZeroBytes(dir.path(), "empty.mp3"), mci::ErrorKind::Damaged, mci::msg::EmptyFile()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        try {
            mci::OpenMediaThroughModule(c.file.string());
            ADD_FAILURE() << "opened";
        } catch (const mci::Error& error) {
            EXPECT_EQ(error.Kind(), c.kind) << error.what();
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(DecoderModule, LoadedAheadIsTheOneModuleEveryOpenUses)
{
    mci::LoadDecodersAhead();
    const mci::DecoderModule& first = mci::LoadedDecoderModule();
    mci::LoadDecodersAhead();
    EXPECT_EQ(&first, &mci::LoadedDecoderModule());
}

TEST(DecoderModule, OneThatCannotServeIsAModuleErrorNamingTheFileAndWhy)
{
    ts::TempDir dir;
    for (const auto& c : mci_test::UnservingModules(dir, "tolvar_media_opener")) {
        SCOPED_TRACE(c.what);
        try {
            mci::DecoderModule module(c.file);
            ADD_FAILURE() << "loaded";
        } catch (const mci::ModuleError& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind("the decoders' module " + c.file.string(), 0), 0u) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_NE(message.find("Reinstall the player."), std::string::npos) << message;
        }
    }
}

} // namespace
