// How the build-time tools leave their output: whole, or, when a write fails,
// the old target as it was and nothing beside it. Each tool is run as the
// build runs it, on real files, and made to fail for real: its writes cut
// short by a file-size limit, a directory standing where the target goes, a
// folder that does not exist.

#include "ToolProcess.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const std::string kInput = std::string(STREAM_FIXTURE_DIR) + "/menuform.dfm";

struct Tool {
    const char* name;
    // The command line that writes `target`; other outputs go beside it.
    std::vector<std::string> (*command)(const fs::path& target);
};

const Tool kTools[] = {
    {"formconv",
     [](const fs::path& target) -> std::vector<std::string> {
         return {FORMCONV_PATH, "text2bin", kInput, target.string()};
     }},
    {"tolvar_embed",
     [](const fs::path& target) -> std::vector<std::string> {
         return {EMBED_PATH, kInput, target.string(), "MENUFORM"};
     }},
    {"tolvar_make_icon",
     [](const fs::path& target) -> std::vector<std::string> {
         return {MAKE_ICON_PATH, target.string()};
     }},
};

struct Failure {
    const char* what;
    // Sets up the directory and gives the target to write.
    fs::path (*prepare)(const fs::path& dir);
    std::optional<rlim_t> fileSizeLimit;
};

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

const Failure kFailures[] = {
    {"writes cut short",
     [](const fs::path& dir) {
         WriteText(dir / "out", "the old output\n");
         return dir / "out";
     },
     64},
    {"a directory where the target goes",
     [](const fs::path& dir) {
         fs::create_directory(dir / "out");
         WriteText(dir / "out" / "kept", "inside\n");
         return dir / "out";
     },
     std::nullopt},
    {"a folder that does not exist", [](const fs::path& dir) { return dir / "missing" / "out"; }, std::nullopt},
};

std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every path below `dir` with its bytes (a directory's: "<dir>").
std::map<std::string, std::string> Contents(const fs::path& dir)
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        contents[fs::relative(entry.path(), dir).string()] = entry.is_directory() ? "<dir>" : Slurp(entry.path());
    return contents;
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

TEST(ToolOutput, AFailedWriteLeavesTheOldTargetAndNoTemporary)
{
    for (const Tool& tool : kTools) {
        for (const Failure& failure : kFailures) {
            SCOPED_TRACE(std::string(tool.name) + ", " + failure.what);
            test_support::TempDir temp;
            const fs::path target = failure.prepare(temp.path());
            const auto before = Contents(temp.path());

            const ToolRun run = RunBuildTool(tool.command(target), failure.fileSizeLimit);
            EXPECT_EQ(run.status, 1) << run.output;
            EXPECT_NE(run.output.find(std::string(tool.name) + ": cannot write " + target.string() + ": "),
                      std::string::npos)
                << run.output;
            EXPECT_EQ(Contents(temp.path()), before);
        }
    }
}

TEST(ToolOutput, AWriteReplacesTheTargetWholeWithTheModeOfANewFile)
{
    for (const Tool& tool : kTools) {
        SCOPED_TRACE(tool.name);
        test_support::TempDir temp;
        const fs::path target = temp / "out";
        WriteText(target, "the old output\n");
        ::chmod(target.c_str(), 0600);

        const ToolRun run = RunBuildTool(tool.command(target));
        ASSERT_EQ(run.status, 0) << run.output;
        const auto after = Contents(temp.path());
        for (const auto& [name, bytes] : after)
            EXPECT_TRUE(name == "out" || name == "icon.png") << name << " was left beside the target";
        EXPECT_NE(after.at("out"), "the old output\n");
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, NewFileMode());
    }
}

} // namespace
