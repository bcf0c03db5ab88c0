// The converter as the build and people run it: a real process on real files.

#include "ToolProcess.h"

#include "tests/stream/Fixture.h"
#include "tests/support/TempDir.h"
#include "vcl/stream/FormStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

ToolRun Formconv(const std::string& mode, const fs::path& input, const fs::path& output)
{
    return RunBuildTool({FORMCONV_PATH, mode, input.string(), output.string()});
}

std::set<std::string> Names(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FormconvTest : public testing::Test {
protected:
    test_support::TempDir temp;
    const fs::path& dir = temp.path();
};

TEST_F(FormconvTest, TextToBinaryAndBackGivesTheSameFiles)
{
    const fs::path fixture = fs::path(STREAM_FIXTURE_DIR) / "menuform.dfm";
    const ToolRun toBinary = Formconv("text2bin", fixture, dir / "m.bin");
    ASSERT_EQ(toBinary.status, 0) << toBinary.output;
    const auto expected = vcl::stream::WriteBinary(vcl::stream::ParseText(ReadFixture("menuform.dfm"), "m"));
    EXPECT_EQ(Slurp(dir / "m.bin"), std::string(expected.begin(), expected.end()));

    const ToolRun toText = Formconv("bin2text", dir / "m.bin", dir / "m.dfm");
    ASSERT_EQ(toText.status, 0) << toText.output;
    EXPECT_EQ(Slurp(dir / "m.dfm"), ReadFixture("menuform.dfm"));
}

TEST_F(FormconvTest, ABadFormFailsWithItsMessageAndWritesNothing)
{
    std::ofstream(dir / "bad.dfm") << "object A: TA\n  Left 5\nend\n";
    const ToolRun run = Formconv("text2bin", dir / "bad.dfm", dir / "bad.bin");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("bad.dfm, line 2: expected '='"), std::string::npos) << run.output;
    EXPECT_EQ(Names(dir), std::set<std::string>{"bad.dfm"});

    std::ofstream(dir / "cut.bin", std::ios::binary) << "TPF0\x02TA";
    const ToolRun cut = Formconv("bin2text", dir / "cut.bin", dir / "cut.dfm");
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.output.find("Form \"cut.bin\", the root object: the stream ends inside the object name"),
              std::string::npos)
        << cut.output;
    EXPECT_EQ(Names(dir), (std::set<std::string>{"bad.dfm", "cut.bin"}));
}

TEST_F(FormconvTest, MissingFilesAndWrongUsageAreReported)
{
    const ToolRun missing = Formconv("text2bin", dir / "none.dfm", dir / "x.bin");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("cannot open " + (dir / "none.dfm").string()), std::string::npos) << missing.output;
    const ToolRun usage = RunBuildTool({FORMCONV_PATH, "frobnicate", "a", "b"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.output.find("usage: formconv text2bin"), std::string::npos);
}

} // namespace
