/*
 * Tests ReadTextFileIfPresent and ReplaceTextFile on real files in a fresh temporary folder per
 * case. Many cases pass a TScriptedFileCalls that makes a chosen call fail with a set errno, fails
 * the numbered step FailStep, or runs BeforeStep ahead of each call. After a save, the checks
 * cover the bytes on disk, the file mode, the inode, kept links, and the full folder listing,
 * which must show no temporary file. OldContent and NewContent are shared by the cases that
 * rewrite in place or kill a save.
 */
#include "settings/text_file.h"

#include "scripted_file_calls.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

namespace tovelka {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TTempFolder;
using test::WriteFileBytes;
using test_files::TScriptedFileCalls;

// The new content is the shorter one, so a rewrite in place has old bytes to cover.
const std::string OldContent = "[CheckBoxes]\r\nchkEnabled1=1\r\nchkEnabled2=1\r\n";
// OldContent is 44 bytes and NewContent is 29, so an in-place rewrite has 15 old bytes after the
// new text that it must cover.
const std::string NewContent = "[CheckBoxes]\r\nchkEnabled1=0\r\n";

// Counts every entry of the folder, whatever its kind, without descending. A count of 1 after a
// save shows that no temporary file was left next to the target.
int FileCount(const fs::path& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
    return count;
}

// Sorted so that comparing with an expected list does not depend on the order in which
// directory_iterator yields entries.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What a file rewritten in place may hold at any moment: the old content
// whole, or the new content followed by nothing but blanks.
::testing::AssertionResult OldOrNewWithBlanks(const std::string& file) {
    if (file == OldContent) return ::testing::AssertionSuccess();
    // find_first_not_of from NewContent.size() gives npos when the tail is empty or only spaces.
    // NewContent plus 15 spaces passes, but NewContent followed by leftover old bytes such as
    // "chkEnabled2=1" fails.
    if (file.starts_with(NewContent) && file.find_first_not_of(' ', NewContent.size()) == std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the file holds \"" << file << '"';
}

// Uses EXPECT because the function returns a value. On a failed stat it returns a zeroed struct,
// so the mode or inode comparisons that follow fail as well.
struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info;
}

TEST(ReadTextFileIfPresent, GivesTheContentOrAnEmptyTextForNoFile) {
    const TTempFolder folder;
    WriteFileBytes(folder.File("a.ini"), "[S]\r\nk=v\r\n");
    EXPECT_EQ(ReadTextFileIfPresent(folder.File("a.ini")), "[S]\r\nk=v\r\n");
    // A missing file and a file in a missing folder both read as empty text, not as nullopt.
    EXPECT_EQ(ReadTextFileIfPresent(folder.File("missing.ini")), "");
    EXPECT_EQ(ReadTextFileIfPresent(folder.File("missing/a.ini")), "");
}

TEST(ReadTextFileIfPresent, GivesNothingForAFolder) {
    const TTempFolder folder;
    fs::create_directory(folder.File("a.ini"));
    // A folder in the file's place gives nullopt, unlike a missing file, which gives empty text.
    EXPECT_EQ(ReadTextFileIfPresent(folder.File("a.ini")), std::nullopt);
}

TEST(ReplaceTextFile, CreatesAMissingFileWithTheOrdinaryMode) {
    const TTempFolder folder;
    const std::string path = folder.File("a.ini");
    ASSERT_TRUE(ReplaceTextFile(path, "new\r\n"));
    EXPECT_EQ(ReadFileBytes(path), "new\r\n");
    // umask can only be read by setting it, so the second call puts the old mask back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With the common mask 022 this expects 0644.
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0666 & ~mask);
    EXPECT_EQ(FileCount(folder.Path()), 1);
}

TEST(ReplaceTextFile, KeepsTheOldFilesPermissionsAndLeavesNoTemporaryFile) {
    const TTempFolder folder;
    const std::string path = folder.File("a.ini");
    WriteFileBytes(path, "a much longer old content\r\n");
    // 0640 differs from what a fresh file would get, so only a kept mode passes. The longer old
    // content checks that no old tail is left.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(ReplaceTextFile(path, "new\r\n"));
    EXPECT_EQ(ReadFileBytes(path), "new\r\n");
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0640u);
    EXPECT_EQ(FileCount(folder.Path()), 1);
}

TEST(ReplaceTextFile, ReplacesTheFileBehindASymbolicLink) {
    const TTempFolder folder;
    fs::create_directory(folder.File("real"));
    const std::string target = folder.File("real/a.ini");
    WriteFileBytes(target, "old\r\n");
    fs::create_symlink(target, folder.File("a.ini"));
    ASSERT_TRUE(ReplaceTextFile(folder.File("a.ini"), "new\r\n"));
    // The link itself must still be a link; only its target gets the new bytes.
    EXPECT_TRUE(fs::is_symlink(folder.File("a.ini")));
    EXPECT_EQ(ReadFileBytes(target), "new\r\n");
}

TEST(ReplaceTextFile, ReplacesAFileWhoseTemporaryNameWouldBeTooLong) {
    // The temporary file's name is cut to fit, also where it is named from the start.
    for (const int tmpFileErrno : {0, EOPNOTSUPP}) {
        const TTempFolder folder;
        TScriptedFileCalls calls;
        calls.TmpFileErrno = tmpFileErrno;
        // A 250-character name is near the usual 255-byte limit, so a temporary name built from it
        // with added characters would not fit unshortened.
        const std::string path = folder.File(std::string(250, 'n'));
        WriteFileBytes(path, "a much longer old content\r\n");
        ASSERT_TRUE(ReplaceTextFile(path, "new\r\n", calls)) << tmpFileErrno;
        EXPECT_EQ(ReadFileBytes(path), "new\r\n");

        const std::string missing = folder.File(std::string(250, 'm'));
        ASSERT_TRUE(ReplaceTextFile(missing, "created\r\n", calls)) << tmpFileErrno;
        EXPECT_EQ(ReadFileBytes(missing), "created\r\n");
        // Both saved files and nothing else: no temporary file of either save is left.
        EXPECT_EQ(FileCount(folder.Path()), 2);
    }
}

TEST(ReplaceTextFile, FailsWithoutAFolder) {
    const TTempFolder folder;
    EXPECT_FALSE(ReplaceTextFile(folder.File("missing/a.ini"), "new\r\n"));
    // The failed save creates nothing, not even a temporary file.
    EXPECT_EQ(FileCount(folder.Path()), 0);
}

TEST(ReplaceTextFile, FailsForAFolderInTheFilesPlaceAndLeavesItAlone) {
    const TTempFolder folder;
    fs::create_directory(folder.File("a.ini"));
    WriteFileBytes(folder.File("a.ini/inside"), "kept");
    EXPECT_FALSE(ReplaceTextFile(folder.File("a.ini"), "new\r\n"));
    EXPECT_EQ(ReadFileBytes(folder.File("a.ini/inside")), "kept");
    // The folder and its content stay, and nothing is added beside it.
    EXPECT_EQ(FileCount(folder.Path()), 1);
}

TEST(ReplaceTextFile, RewritesInPlaceOnlyWhenTheFolderRefusesNewFilesByPermission) {
    const struct {
        int NewFileErrno;
        bool InPlace;
    } cases[] = {
        {EACCES, true}, {EPERM, true}, {EROFS, true}, {ENOSPC, false}, {EDQUOT, false}, {EIO, false},
    };
    for (const auto& c : cases) {
        const TTempFolder folder;
        const std::string path = folder.File("TOVELKA.INI");
        WriteFileBytes(path, OldContent);
        // The inode is recorded to prove that no case swaps the file by rename: in-place success
        // and refusal both keep it.
        const ino_t inode = StatOf(path).st_ino;
        TScriptedFileCalls calls;
        calls.NewFileErrno = c.NewFileErrno;
        EXPECT_EQ(ReplaceTextFile(path, NewContent, calls), c.InPlace) << c.NewFileErrno;
        EXPECT_EQ(ReadFileBytes(path), c.InPlace ? NewContent : OldContent) << c.NewFileErrno;
        EXPECT_EQ(StatOf(path).st_ino, inode) << c.NewFileErrno;
        // The only name in the folder is the target, so no temporary file is left in either
        // outcome.
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"TOVELKA.INI"}) << c.NewFileErrno;
    }
}

TEST(ReplaceTextFile, NoFolderPermissionAndNoFileIsAFailure) {
    const TTempFolder folder;
    TScriptedFileCalls calls;
    calls.NewFileErrno = EACCES;
    // A rewrite in place needs an existing file, so a refused folder with no file cannot be saved
    // to.
    EXPECT_FALSE(ReplaceTextFile(folder.File("TOVELKA.INI"), NewContent, calls));
    EXPECT_EQ(FileCount(folder.Path()), 0);
}

// Each step of the rewrite in turn fails; before every step the file is also
// looked at as a crash would leave it.
TEST(ReplaceTextFile, ARewriteInPlaceLeavesOldOrNewContentWhereverItStops) {
    // Step counts up until a run in which FailStep was never reached (Failed stays false). That
    // run goes through every step and must succeed.
    for (int step = 0;; ++step) {
        const TTempFolder folder;
        const std::string path = folder.File("TOVELKA.INI");
        WriteFileBytes(path, OldContent);
        TScriptedFileCalls calls;
        calls.NewFileErrno = EACCES;
        calls.FailStep = step;
        // Checks the file as a crash just before this call would leave it.
        calls.BeforeStep = [&](const std::string& call) {
            EXPECT_TRUE(OldOrNewWithBlanks(ReadFileBytes(path))) << "before " << call << ", failing step " << step;
        };
        const bool saved = ReplaceTextFile(path, NewContent, calls);
        const std::string file = ReadFileBytes(path);
        // Log.at(step) names the call that was made to fail; at throws if the log is shorter.
        EXPECT_TRUE(OldOrNewWithBlanks(file)) << "failing " << calls.Log.at(step);
        if (saved) {
            // A reported success must leave exactly the new content, not the new content padded
            // with blanks.
            EXPECT_EQ(file, NewContent) << "failing " << calls.Log.at(step);
        }
        if (!calls.Failed) {
            EXPECT_TRUE(saved);
            break;
        }
    }
}

TEST(ReplaceTextFile, ASaveKilledBeforeItEndsLeavesNoTemporaryFile) {
    const TTempFolder folder;
    // Probes whether this filesystem supports O_TMPFILE, since the test relies on an unnamed
    // temporary file vanishing when its process dies.
    const int probe = ::open(folder.Path().c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0) GTEST_SKIP() << "no files without a name in " << folder.Path();
    ::close(probe);
    const std::string path = folder.File("TOVELKA.INI");
    WriteFileBytes(path, OldContent);

    // The save runs in a child so that it can be cut off mid-way. _exit skips destructors, so the
    // child's copy of TTempFolder does not remove the folder.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed once the new content is written, before it is synced.
        TScriptedFileCalls calls;
        calls.BeforeStep = [](const std::string& call) {
            // Exit status 0 means the hook was reached. The _exit(1) below reports a save that
            // ended without ever calling fsync.
            if (call == "fsync") ::_exit(0);
        };
        ReplaceTextFile(path, NewContent, calls);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Requires that the child really stopped at fsync, not that it finished or crashed.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"TOVELKA.INI"});
    // The target keeps its old bytes because the new ones went only to the unnamed file.
    EXPECT_EQ(ReadFileBytes(path), OldContent);
}

TEST(ReplaceTextFile, FallsBackToANamedTemporaryFileWhereNoUnnamedOneCanBeMade) {
    // Each errno from the unnamed-file attempt must lead to a named temporary file, which is
    // renamed over the target and so leaves only the target listed.
    for (const int tmpFileErrno : {EOPNOTSUPP, EISDIR, EINVAL}) {
        const TTempFolder folder;
        const std::string path = folder.File("TOVELKA.INI");
        WriteFileBytes(path, OldContent);
        TScriptedFileCalls calls;
        calls.TmpFileErrno = tmpFileErrno;
        EXPECT_TRUE(ReplaceTextFile(path, NewContent, calls)) << tmpFileErrno;
        EXPECT_EQ(ReadFileBytes(path), NewContent) << tmpFileErrno;
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"TOVELKA.INI"}) << tmpFileErrno;
    }
}

TEST(ReplaceTextFile, RemovesTheTemporaryFilesOfEarlierSavesAndNothingElse) {
    const TTempFolder folder;
    const std::string path = folder.File("TOVELKA.INI");
    WriteFileBytes(path, OldContent);
    // Leftovers match a dot, the file name, a dot and exactly 8 lowercase hex digits.
    const std::vector<std::string> leftovers{".TOVELKA.INI.0123abcd", ".TOVELKA.INI.ffffffff"};
    // Each of these misses that pattern by one detail: letter case, 7 or 9 digits, a non-hex
    // digit, no leading dot, another file name, no separating dot, an empty suffix, or an extra
    // suffix.
    const std::vector<std::string> others{".TOVELKA.INI.0123ABCD", ".TOVELKA.INI.0123abc", ".TOVELKA.INI.0123abcde",
                                          ".TOVELKA.INI.0123abcg", "TOVELKA.INI.0123abcd", ".OTHER.INI.0123abcd",
                                          ".TOVELKA.INI0123abcd",  ".TOVELKA.INI.",        ".TOVELKA.INI.01234567.x"};
    for (const std::string& name : leftovers) WriteFileBytes(folder.File(name), "left");
    for (const std::string& name : others) WriteFileBytes(folder.File(name), "kept");
    // Not a file of ours, though its name is.
    fs::create_directory(folder.File(".TOVELKA.INI.00000000"));
    // A link with a matching name must survive, as must the folder above.
    fs::create_symlink("TOVELKA.INI", folder.File(".TOVELKA.INI.11111111"));

    TScriptedFileCalls calls;
    calls.TmpFileErrno = EOPNOTSUPP;  // the save's own temporary file has the same pattern
    ASSERT_TRUE(ReplaceTextFile(path, NewContent, calls));

    // The expected listing is the non-matching names, the target, and the folder and link whose
    // names match; the two leftovers are gone.
    std::vector<std::string> expected = others;
    expected.insert(expected.end(), {"TOVELKA.INI", ".TOVELKA.INI.00000000", ".TOVELKA.INI.11111111"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(folder.Path()), expected);
    EXPECT_EQ(ReadFileBytes(path), NewContent);
}

TEST(ReplaceTextFile, WritesThroughADanglingLinkAndKeepsTheLink) {
    const struct {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Links;  // link, where it points
        bool Absolute;
        const char* File;  // the file the content goes to; none when the save must fail
    } cases[] = {
        {"absolute", {{"TOVELKA.INI", "real/TOVELKA.INI"}}, true, "real/TOVELKA.INI"},
        {"relative", {{"TOVELKA.INI", "real/TOVELKA.INI"}}, false, "real/TOVELKA.INI"},
        {"from the link's folder", {{"sub/TOVELKA.INI", "../real/x.ini"}}, false, "real/x.ini"},
        {"chain", {{"TOVELKA.INI", "sub/b.ini"}, {"sub/b.ini", "../real/c.ini"}}, false, "real/c.ini"},
        {"loop", {{"TOVELKA.INI", "b.ini"}, {"b.ini", "TOVELKA.INI"}}, false, nullptr},
    };
    for (const auto& c : cases) {
        const TTempFolder folder;
        fs::create_directory(folder.File("real"));
        fs::create_directory(folder.File("sub"));
        for (const auto& [link, target] : c.Links)
            fs::create_symlink(c.Absolute ? folder.File(target) : target, folder.File(link));
        const std::string path = folder.File(c.Links.front().first);

        // Only the looping case must fail; every other case is saved through its chain of links.
        EXPECT_EQ(ReplaceTextFile(path, NewContent), c.File != nullptr) << c.Name;
        // No save may replace a link with a regular file, even when the save fails.
        for (const auto& [link, target] : c.Links) EXPECT_TRUE(fs::is_symlink(folder.File(link))) << c.Name;
        if (c.File != nullptr) {
            EXPECT_EQ(ReadFileBytes(folder.File(c.File)), NewContent) << c.Name;
        }
    }
}

}  // namespace
}  // namespace tovelka
