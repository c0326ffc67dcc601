/*
 * Tests TCodeFile, which is built on a path, optionally with a TStreamWrites mode and a
 * TFileCalls. Its pieces are gathered by Write and take effect at Commit. A regular file is
 * replaced by a new one, while a device or pipe is streamed to. Failures surface as EInOutError.
 * TScriptedFileCalls records each call name in Log and each write's size, and can fail a chosen
 * step, new-file creation or a read-write open with a given errno. Leaving a TCodeFile without
 * Commit must leave the old file as it was.
 */
#include "export/code_file.h"

#include "export/in_out_error.h"
#include "scripted_file_calls.h"
#include "support/caught.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tovelka::test {
namespace {

namespace fs = std::filesystem;
using test_files::TScriptedFileCalls;

// NewCode is OldCode with one more token, so the two contents differ only at their end.
const std::string OldCode = "0000 0070 0001 0000 0021";  // 22 bytes and more
const std::string NewCode = "0000 0070 0001 0000 0021 039D";

// The names are sorted so the result compares equal to an expected list whatever order the folder
// lists them in. A single "code.txt" shows that no temporary name was left behind.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A changed inode means the path now names a new file, and an unchanged one means the file was
// rewritten in place.
ino_t InodeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_ino;
}

// Returns the EInOutError thrown by construction, Write or Commit, or nullopt when the whole
// export succeeds.
std::optional<EInOutError> FailureOfWriting(const std::string& path, const std::string& bytes, TFileCalls& calls) {
    return Caught<EInOutError>([&] {
        TCodeFile file(path, calls);
        file.Write(bytes);
        file.Commit();
    });
}

// Each step of an export in turn fails as on a full disk.
TEST(TCodeFile, AFailedExportLeavesTheOldFileWhole) {
    // The step to fail rises by one each round, in a fresh folder, until a round in which no
    // scripted call failed. That round must then export NewCode without error.
    for (int step = 0;; ++step) {
        TTempFolder folder;
        const std::string path = folder.File("code.txt");
        WriteFileBytes(path, OldCode);
        TScriptedFileCalls calls;
        calls.FailStep = step;
        calls.FailErrno = ENOSPC;
        const std::optional<EInOutError> error = FailureOfWriting(path, NewCode, calls);
        if (!calls.Failed) {
            EXPECT_FALSE(error);
            EXPECT_EQ(ReadFileBytes(path), NewCode);
            break;
        }
        const std::string call = calls.Log.at(step);
        // A failed call that raises an error must leave OldCode, and one that raises none must
        // leave NewCode complete. Either way, no temporary name is left.
        EXPECT_EQ(ReadFileBytes(path), error ? OldCode : NewCode) << "failing " << call;
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"code.txt"}) << "failing " << call;
        // ENOSPC from the write itself must reach the user as code 101.
        if (call == "write") {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->ErrorCode, 101);
            EXPECT_STREQ(error->what(), "Disk full");
        }
    }
}

TEST(TCodeFile, WritesARegularFileInOneGo) {
    TTempFolder folder;
    TScriptedFileCalls calls;
    // 1 MiB written in at most two calls shows that a regular file is not written byte by byte.
    const std::string text(1 << 20, 'A');
    EXPECT_FALSE(FailureOfWriting(folder.File("code.txt"), text, calls));
    EXPECT_LE(calls.WriteSizes.size(), 2u);
    EXPECT_EQ(ReadFileBytes(folder.File("code.txt")), text);
}

TEST(TCodeFile, WritesADeviceOneByteAtATime) {
    TScriptedFileCalls calls;
    // /dev/null is a device, and the default mode writes it one byte per call, so "ABC" takes
    // three writes.
    EXPECT_FALSE(FailureOfWriting("/dev/null", "ABC", calls));
    EXPECT_EQ(calls.WriteSizes, (std::vector<std::size_t>{1, 1, 1}));
}

// Text rather than a code for a device: a write per piece, not per byte.
TEST(TCodeFile, WritesADeviceInWholePiecesWhenAsked) {
    TScriptedFileCalls calls;
    // With WholePieces each Write piece is one call, even at 100000 bytes.
    TCodeFile file("/dev/null", TStreamWrites::WholePieces, calls);
    file.Write("AB");
    file.Write(std::string(100000, 'C'));
    file.Commit();
    EXPECT_EQ(calls.WriteSizes, (std::vector<std::size_t>{2, 100000}));
}

// A regular file is replaced, however its stream would be written.
TEST(TCodeFile, StreamWritesLeaveARegularFileReplacedInOneGo) {
    TTempFolder folder;
    const std::string path = folder.File("code.txt");
    WriteFileBytes(path, OldCode);
    const ino_t oldInode = InodeOf(path);
    TScriptedFileCalls calls;
    TCodeFile file(path, TStreamWrites::WholePieces, calls);
    file.Write(NewCode);
    file.Commit();
    EXPECT_EQ(ReadFileBytes(path), NewCode);
    // The inode changes: the file was replaced, not streamed, even though WholePieces was asked
    // for.
    EXPECT_NE(InodeOf(path), oldInode);
}

TEST(TCodeFile, ThePiecesBecomeTheFileOnlyAtCommit) {
    TTempFolder folder;
    const std::string path = folder.File("code.txt");
    WriteFileBytes(path, OldCode);
    {
        // This scope ends without Commit. Both the check inside it and the two after it show the
        // pieces were dropped and no extra name stayed.
        TCodeFile file(path);
        file.Write("AB");
        file.Write("CD");
        EXPECT_EQ(ReadFileBytes(path), OldCode);
    }
    EXPECT_EQ(ReadFileBytes(path), OldCode);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"code.txt"});

    TCodeFile file(path);
    file.Write("AB");
    // An empty piece adds nothing, so the result is exactly "ABCD".
    file.Write("");
    file.Write("CD");
    file.Commit();
    EXPECT_EQ(ReadFileBytes(path), "ABCD");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"code.txt"});
}

TEST(TCodeFile, ANewFileGetsTheUsualModeAndAReplacedOneKeepsItsMode) {
    TTempFolder folder;
    // Under umask 027 a new file gets 0666 & ~027 = 0640, while the replaced old.txt must keep its
    // 0604. The umask is process-wide and is put back after the loop.
    const mode_t previous = ::umask(027);
    WriteFileBytes(folder.File("old.txt"), OldCode);
    fs::permissions(folder.File("old.txt"), fs::perms(0604));
    for (const char* name : {"new.txt", "old.txt"}) {
        TCodeFile file(folder.File(name));
        file.Write(NewCode);
        file.Commit();
    }
    ::umask(previous);
    EXPECT_EQ(fs::status(folder.File("new.txt")).permissions(), fs::perms(0640));
    EXPECT_EQ(fs::status(folder.File("old.txt")).permissions(), fs::perms(0604));
}

// The folder refuses new files by permission: an existing file is rewritten
// in place, as before, also one that may only be written; a missing one
// cannot be made.
TEST(TCodeFile, RewritesInPlaceWhenTheFolderTakesNoNewFile) {
    // Creating a new file is refused each round. The existing file's read-write open is allowed in
    // the first round and refused with EACCES in the second. The unchanged inode shows the rewrite
    // happened in place.
    for (const int readWriteErrno : {0, EACCES}) {
        TTempFolder folder;
        const std::string path = folder.File("code.txt");
        WriteFileBytes(path, OldCode);
        const ino_t inode = InodeOf(path);
        TScriptedFileCalls calls;
        calls.NewFileErrno = EACCES;
        calls.ReadWriteErrno = readWriteErrno;
        EXPECT_FALSE(FailureOfWriting(path, "AB", calls)) << readWriteErrno;
        EXPECT_EQ(ReadFileBytes(path), "AB") << readWriteErrno;
        EXPECT_EQ(InodeOf(path), inode) << readWriteErrno;

        // The same calls still refuse creation, so a path with no file to rewrite fails with code
        // 5, and no name is left behind.
        const std::optional<EInOutError> error = FailureOfWriting(folder.File("new.txt"), "AB", calls);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->ErrorCode, 5);
        EXPECT_STREQ(error->what(), "File access denied");
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"code.txt"});
    }
}

TEST(TCodeFile, WritesThroughADanglingLinkAndKeepsTheLink) {
    TTempFolder folder;
    fs::create_directory(folder.File("real"));
    // The link dangles into an empty folder, so writing must create real/code.txt through it and
    // leave code.txt a link.
    fs::create_symlink("real/code.txt", folder.File("code.txt"));
    TCodeFile file(folder.File("code.txt"));
    file.Write(NewCode);
    file.Commit();
    EXPECT_TRUE(fs::is_symlink(folder.File("code.txt")));
    EXPECT_EQ(ReadFileBytes(folder.File("real/code.txt")), NewCode);
}

TEST(TCodeFile, APipeWithAReaderGetsEveryByteOnItsOwn) {
    TTempFolder folder;
    const std::string pipe = folder.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The reader opens without blocking, since opening a FIFO for reading would otherwise wait for
    // a writer.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // More than the pipe holds, so the writer has to wait for the reader.
    const std::string bytes(100000, 'B');

    TScriptedFileCalls calls;
    TCodeFile file(pipe, calls);
    std::string received;
    std::thread reading([&] {
        ::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK);
        char buffer[4096];
        ssize_t count;
        while ((count = ::read(reader, buffer, sizeof buffer)) > 0) received.append(buffer, count);
    });
    file.Write(bytes);
    file.Commit();
    reading.join();
    ::close(reader);
    EXPECT_EQ(received, bytes);
    // One write call per byte: 100000 calls for 100000 bytes.
    EXPECT_EQ(calls.WriteSizes.size(), bytes.size());
}

}  // namespace
}  // namespace tovelka::test
