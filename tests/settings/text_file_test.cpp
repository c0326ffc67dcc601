#include "settings/text_file.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace tovelka {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TTempFolder;
using test::WriteBytes;

int FileCount(const fs::path& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
    return count;
}

struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info;
}

TEST(ReadTextFileIfPresent, GivesTheContentOrAnEmptyTextForNoFile) {
    const TTempFolder folder;
    WriteBytes(folder.File("a.ini"), "[S]\r\nk=v\r\n");
    EXPECT_EQ(ReadTextFileIfPresent(folder.File("a.ini")), "[S]\r\nk=v\r\n");
    EXPECT_EQ(ReadTextFileIfPresent(folder.File("missing.ini")), "");
    EXPECT_EQ(ReadTextFileIfPresent(folder.File("missing/a.ini")), "");
}

TEST(ReadTextFileIfPresent, GivesNothingForAFolder) {
    const TTempFolder folder;
    fs::create_directory(folder.File("a.ini"));
    EXPECT_EQ(ReadTextFileIfPresent(folder.File("a.ini")), std::nullopt);
}

TEST(ReplaceTextFile, CreatesAMissingFileWithTheOrdinaryMode) {
    const TTempFolder folder;
    const std::string path = folder.File("a.ini");
    ASSERT_TRUE(ReplaceTextFile(path, "new\r\n"));
    EXPECT_EQ(ReadBytes(path), "new\r\n");
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0666 & ~mask);
    EXPECT_EQ(FileCount(folder.Path()), 1);
}

TEST(ReplaceTextFile, KeepsTheOldFilesPermissionsAndLeavesNoTemporaryFile) {
    const TTempFolder folder;
    const std::string path = folder.File("a.ini");
    WriteBytes(path, "a much longer old content\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(ReplaceTextFile(path, "new\r\n"));
    EXPECT_EQ(ReadBytes(path), "new\r\n");
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0640u);
    EXPECT_EQ(FileCount(folder.Path()), 1);
}

TEST(ReplaceTextFile, ReplacesTheFileBehindASymbolicLink) {
    const TTempFolder folder;
    fs::create_directory(folder.File("real"));
    const std::string target = folder.File("real/a.ini");
    WriteBytes(target, "old\r\n");
    fs::create_symlink(target, folder.File("a.ini"));
    ASSERT_TRUE(ReplaceTextFile(folder.File("a.ini"), "new\r\n"));
    EXPECT_TRUE(fs::is_symlink(folder.File("a.ini")));
    EXPECT_EQ(ReadBytes(target), "new\r\n");
}

TEST(ReplaceTextFile, RewritesInPlaceWhenNoTemporaryFileCanBeMadeBesideIt) {
    // A name so long that the temporary file's longer name is refused.
    const TTempFolder folder;
    const std::string path = folder.File(std::string(250, 'n'));
    WriteBytes(path, "a much longer old content\r\n");
    const ino_t inode = StatOf(path).st_ino;
    ASSERT_TRUE(ReplaceTextFile(path, "new\r\n"));
    EXPECT_EQ(ReadBytes(path), "new\r\n");
    EXPECT_EQ(StatOf(path).st_ino, inode);

    const std::string missing = folder.File(std::string(250, 'm'));
    ASSERT_TRUE(ReplaceTextFile(missing, "created\r\n"));
    EXPECT_EQ(ReadBytes(missing), "created\r\n");
}

TEST(ReplaceTextFile, FailsWithoutAFolder) {
    const TTempFolder folder;
    EXPECT_FALSE(ReplaceTextFile(folder.File("missing/a.ini"), "new\r\n"));
    EXPECT_EQ(FileCount(folder.Path()), 0);
}

TEST(ReplaceTextFile, FailsForAFolderInTheFilesPlaceAndLeavesItAlone) {
    const TTempFolder folder;
    fs::create_directory(folder.File("a.ini"));
    WriteBytes(folder.File("a.ini/inside"), "kept");
    EXPECT_FALSE(ReplaceTextFile(folder.File("a.ini"), "new\r\n"));
    EXPECT_EQ(ReadBytes(folder.File("a.ini/inside")), "kept");
    EXPECT_EQ(FileCount(folder.Path()), 1);
}

}  // namespace
}  // namespace tovelka
