// The converter as the build and people run it: a real process on real files.

#include "Fixture.h"

#include "tests/support/TempDir.h"
#include "vcl/stream/FormStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    int status;
    std::string output; // stdout and stderr together
};

ToolRun Formconv(const std::string& arguments)
{
    const std::string command = std::string(FORMCONV_PATH) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot start " + command);
    std::string output;
    char buffer[512];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string, so the comparison with the expected content fails.
std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FormconvTest : public testing::Test {
protected:
    test_support::TempDir temp;
    // Bound to the path held by temp, so temp must stay declared before it: members are
    // initialised in order of declaration.
    const fs::path& dir = temp.path();
};

TEST_F(FormconvTest, TextToBinaryAndBackGivesTheSameFiles)
{
    const std::string fixture = std::string(STREAM_FIXTURE_DIR) + "/menuform.dfm";
    const ToolRun toBinary = Formconv("text2bin " + fixture + " " + (dir / "m.bin").string());
    ASSERT_EQ(toBinary.status, 0) << toBinary.output;
    const auto expected = vcl::stream::WriteBinary(vcl::stream::ParseText(ReadFixture("menuform.dfm"), "m"));
    EXPECT_EQ(Slurp(dir / "m.bin"), std::string(expected.begin(), expected.end()));

    const ToolRun toText = Formconv("bin2text " + (dir / "m.bin").string() + " " + (dir / "m.dfm").string());
    ASSERT_EQ(toText.status, 0) << toText.output;
    EXPECT_EQ(Slurp(dir / "m.dfm"), ReadFixture("menuform.dfm"));
}

TEST_F(FormconvTest, ABadFormFailsWithItsMessageAndWritesNothing)
{
    std::ofstream(dir / "bad.dfm") << "object A: TA\n  Left 5\nend\n";
    const ToolRun run = Formconv("text2bin " + (dir / "bad.dfm").string() + " " + (dir / "bad.bin").string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("bad.dfm, line 2: expected '='"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir / "bad.bin"));
    EXPECT_FALSE(fs::exists(dir / "bad.bin.partial"));

    std::ofstream(dir / "cut.bin", std::ios::binary) << "TPF0\x02TA";
    const ToolRun cut = Formconv("bin2text " + (dir / "cut.bin").string() + " " + (dir / "cut.dfm").string());
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.output.find("Form \"cut.bin\", the root object: the stream ends inside the object name"),
              std::string::npos) << cut.output;
    EXPECT_FALSE(fs::exists(dir / "cut.dfm"));
}

TEST_F(FormconvTest, MissingFilesAndWrongUsageAreReported)
{
    const ToolRun missing = Formconv("text2bin " + (dir / "none.dfm").string() + " " + (dir / "x.bin").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("cannot open " + (dir / "none.dfm").string()), std::string::npos) << missing.output;
    const ToolRun usage = Formconv("frobnicate a b");
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.output.find("usage: formconv text2bin"), std::string::npos);
}

} // namespace
