// Paths kept by name: made absolute, "." and ".." resolved, split into levels.

#include "vcl/filectrl/filesystem/PathNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PathNames, NormalPathResolvesDotsAndSlashesByName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/", "/"},        {"/a/b/", "/a/b"},    {"//a//b", "/a/b"}, {"/a/./b", "/a/b"},
        {"/a/b/..", "/a"}, {"/a/../../b", "/b"}, {"/..", "/"},       {"/a b/\xff", "/a b/\xff"},
    };
    for (const auto& [path, normal] : cases)
        EXPECT_EQ(vcl::NormalPath(path), normal) << path;
    EXPECT_EQ(vcl::NormalPath("x/.."), vcl::CurrentDirectory());
}

TEST(PathNames, LevelsRunFromTheRootDown)
{
    EXPECT_EQ(vcl::PathLevels("/"), (std::vector<std::string>{"/"}));
    EXPECT_EQ(vcl::PathLevels("/a/b c"), (std::vector<std::string>{"/", "/a", "/a/b c"}));
    EXPECT_EQ(vcl::ParentPath("/a/b"), "/a");
    EXPECT_EQ(vcl::ParentPath("/a"), "/");
    EXPECT_EQ(vcl::JoinPath("/", "a"), "/a");
    EXPECT_EQ(vcl::JoinPath("/a", "b"), "/a/b");
}

TEST(PathNames, WithinComparesWholeNames)
{
    EXPECT_TRUE(vcl::IsWithin("/media/usb/music", "/media/usb"));
    EXPECT_TRUE(vcl::IsWithin("/media/usb", "/media/usb"));
    EXPECT_FALSE(vcl::IsWithin("/media/usb2", "/media/usb"));
    EXPECT_TRUE(vcl::IsWithin("/anything", "/"));
}

} // namespace
