/*
 * Tests that TUnbufferedFile writes through a TFileCalls, one byte per write by default or in
 * whole pieces. On a failing write or close it throws EInOutError, and in these tests the
 * descriptor is closed exactly once. FaultyFileCalls forwards open, write and close to the real
 * calls. It injects a failure after a count of writes, EINTR, a write that stores nothing, or a
 * close error after the real close, and records the descriptor and counts that the tests check.
 * WriteFileByteByByte opens a fresh file, writes and closes it, and FailureOf catches the error
 * that this throws.
 */
#include "export/unbuffered_file.h"

#include "export/in_out_error.h"
#include "support/caught.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace tovelka::test {
namespace {

// The real system calls, with a write that can fail after a number of bytes
// and a close that can fail after it has really closed (as on Linux). It
// records what the writer did with the descriptor.
class FaultyFileCalls final : public TFileCalls {
public:
    // The write after this many successful ones fails. With 3 and four bytes, three bytes reach
    // the file.
    std::optional<int> WritesBeforeFailure;
    int WriteErrno = EIO;
    bool FailingWriteStoresNothing = false;  // returns 0 instead of -1
    int InterruptedWrites = 0;               // EINTR before each of these many writes succeeds
    std::optional<int> CloseErrno;

    int OpenedFd = -1;
    int ClosedFd = -1;
    int CloseCount = 0;
    int Writes = 0;
    bool AllWritesOneByte = true;

    int Open(const char* path, int flags, mode_t mode) override {
        OpenedFd = ::open(path, flags, mode);
        return OpenedFd;
    }

    ssize_t Write(int fd, const void* data, std::size_t size) override {
        // Stays true only if every call, interrupted ones included, was given exactly one byte.
        AllWritesOneByte = AllWritesOneByte && size == 1;
        if (interruptsLeft_ > 0) {
            --interruptsLeft_;
            errno = EINTR;
            return -1;
        }
        // Refilled on each call that gets through, so the first write goes straight on and each
        // later one first meets InterruptedWrites EINTRs. With 2 and "ABC", 'A' is written at
        // once, while 'B' and 'C' each follow two EINTRs.
        interruptsLeft_ = InterruptedWrites;
        // Checked after the EINTR path, so interrupted attempts are not counted. Writes counts
        // only calls that reached ::write, so the failing write leaves it at WritesBeforeFailure.
        if (WritesBeforeFailure && Writes == *WritesBeforeFailure) {
            // A write of nonzero size that stores nothing; the test below expects it to be
            // reported with the same ErrorCode, 101, as ENOSPC.
            if (FailingWriteStoresNothing) return 0;
            errno = WriteErrno;
            return -1;
        }
        ++Writes;
        return ::write(fd, data, size);
    }

    int Close(int fd) override {
        ++CloseCount;
        ClosedFd = fd;
        // Closes for real before any error is reported, so a failing close still releases the
        // descriptor. The EXPECT checks that the real close did succeed.
        const int result = ::close(fd);
        EXPECT_EQ(result, 0);
        if (CloseErrno) {
            errno = *CloseErrno;
            return -1;
        }
        return result;
    }

private:
    // EINTRs still to be returned before the next write goes through.
    int interruptsLeft_ = 0;
};

// A new file at path, written through a TUnbufferedFile and closed.
void WriteFileByteByByte(std::string_view bytes, const std::string& path, TFileCalls& calls) {
    // O_TRUNC removes any former content before the first byte, so after a failure only the bytes
    // written remain.
    const int fd = calls.Open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // On failure, ASSERT_GE returns from this void function before a TUnbufferedFile is made.
    ASSERT_GE(fd, 0);
    TUnbufferedFile file(calls, fd);
    file.Write(bytes);
    file.Close();
}

std::optional<EInOutError> FailureOf(std::string_view bytes, const std::string& path, FaultyFileCalls& calls) {
    return Caught<EInOutError>([&] { WriteFileByteByByte(bytes, path, calls); });
}

void ExpectClosedOnce(const FaultyFileCalls& calls) {
    EXPECT_GE(calls.OpenedFd, 0);
    EXPECT_EQ(calls.CloseCount, 1);
    EXPECT_EQ(calls.ClosedFd, calls.OpenedFd);
}

TEST(UnbufferedFile, WritesEachByteOnItsOwnAndCloses) {
    TTempFolder folder;
    FaultyFileCalls calls;
    // The length is given because the data begin with a zero byte, which would end a C string.
    const std::string bytes("\x00\x21\x03\x9D\n", 5);
    WriteFileByteByByte(bytes, folder.File("code"), calls);
    EXPECT_EQ(calls.Writes, 5);
    EXPECT_TRUE(calls.AllWritesOneByte);
    ExpectClosedOnce(calls);
    EXPECT_EQ(ReadFileBytes(folder.File("code")), bytes);
}

TEST(UnbufferedFile, AFailingWriteLeavesAClosedFileWithTheBytesBeforeIt) {
    TTempFolder folder;
    const std::string path = folder.File("code");
    WriteFileBytes(path, "former content");
    FaultyFileCalls calls;
    calls.WritesBeforeFailure = 3;
    calls.WriteErrno = ENOSPC;

    // A Pronto token cut after its first byte.
    const auto error = FailureOf(std::string("\x00\x21\x03\x9D", 4), path, calls);
    ASSERT_TRUE(error);
    // ENOSPC becomes code 101 with "Disk full", while another errno keeps its own number, as the
    // next test shows.
    EXPECT_EQ(error->ErrorCode, 101);
    EXPECT_STREQ(error->what(), "Disk full");
    EXPECT_EQ(calls.Writes, 3);
    ExpectClosedOnce(calls);
    EXPECT_EQ(ReadFileBytes(path), std::string("\x00\x21\x03", 3));
}

TEST(UnbufferedFile, AWriteThatStoresNothingIsDiskFull) {
    TTempFolder folder;
    FaultyFileCalls calls;
    calls.WritesBeforeFailure = 1;
    calls.FailingWriteStoresNothing = true;
    const auto error = FailureOf("AB", folder.File("code"), calls);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorCode, 101);
    ExpectClosedOnce(calls);
    EXPECT_EQ(ReadFileBytes(folder.File("code")), "A");
}

TEST(UnbufferedFile, AnotherWriteErrorKeepsItsNumber) {
    TTempFolder folder;
    FaultyFileCalls calls;
    calls.WritesBeforeFailure = 0;
    calls.WriteErrno = EIO;
    const auto error = FailureOf("AB", folder.File("code"), calls);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorCode, EIO);
    // For other errors the message is "I/O error " followed by the errno number.
    EXPECT_EQ(error->what(), "I/O error " + std::to_string(EIO));
    ExpectClosedOnce(calls);
    EXPECT_EQ(ReadFileBytes(folder.File("code")), "");
}

TEST(UnbufferedFile, AnInterruptedWriteIsRepeated) {
    TTempFolder folder;
    FaultyFileCalls calls;
    calls.InterruptedWrites = 2;
    // Each EINTR is retried without error, and all three bytes arrive.
    WriteFileByteByByte("ABC", folder.File("code"), calls);
    EXPECT_EQ(ReadFileBytes(folder.File("code")), "ABC");
}

TEST(UnbufferedFile, AFailingCloseIsReported) {
    TTempFolder folder;
    FaultyFileCalls calls;
    calls.CloseErrno = EIO;
    const auto error = FailureOf("AB", folder.File("code"), calls);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorCode, EIO);
    ExpectClosedOnce(calls);
    // The bytes reached the file, but the close error is still thrown.
    EXPECT_EQ(ReadFileBytes(folder.File("code")), "AB");
}

TEST(UnbufferedFile, TheCloseErrorWinsOverAWriteError) {
    TTempFolder folder;
    FaultyFileCalls calls;
    calls.WritesBeforeFailure = 1;
    calls.WriteErrno = EIO;
    calls.CloseErrno = EDQUOT;
    const auto error = FailureOf("AB", folder.File("code"), calls);
    ASSERT_TRUE(error);
    // The write fails with EIO and the close with EDQUOT. The close error is the one reported, and
    // it is read as a full disk, 101, just like ENOSPC.
    EXPECT_EQ(error->ErrorCode, 101);
    EXPECT_STREQ(error->what(), "Disk full");
    ExpectClosedOnce(calls);
    EXPECT_EQ(ReadFileBytes(folder.File("code")), "A");
}

TEST(UnbufferedFile, WholePiecesGoOutAWriteEach) {
    TTempFolder folder;
    FaultyFileCalls calls;
    const int fd = calls.Open(folder.File("code").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    TUnbufferedFile file(calls, fd, TStreamWrites::WholePieces);
    file.Write("0000 0070 ");
    file.Write("");
    file.Write("0021");
    file.Close();
    // Three Write calls make only two writes, because the empty piece makes no call at all.
    EXPECT_EQ(calls.Writes, 2);
    EXPECT_EQ(ReadFileBytes(folder.File("code")), "0000 0070 0021");
}

TEST(UnbufferedFile, AFailingPieceIsReportedAndCloses) {
    TTempFolder folder;
    FaultyFileCalls calls;
    calls.WritesBeforeFailure = 1;
    calls.WriteErrno = ENOSPC;
    const int fd = calls.Open(folder.File("code").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    TUnbufferedFile file(calls, fd, TStreamWrites::WholePieces);
    file.Write("AB");
    // The error comes from the second Write itself, which also closes the file; the first piece
    // stays in it.
    const auto error = Caught<EInOutError>([&] { file.Write("CD"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorCode, 101);
    // Reason carries the system's text for ENOSPC.
    EXPECT_EQ(error->Reason, "No space left on device");
    ExpectClosedOnce(calls);
    EXPECT_EQ(ReadFileBytes(folder.File("code")), "AB");
}

// A descriptor shared with a shell may be set not to wait; a full pipe is
// then waited on, not an error, in either way of writing.
TEST(UnbufferedFile, AFullPipeSetNotToWaitIsWaitedOn) {
    for (const TStreamWrites writes : {TStreamWrites::OneBytePerWrite, TStreamWrites::WholePieces}) {
        int ends[2];
        // pipe2 sets O_NONBLOCK on both ends. The fcntl below clears it on the reading end only,
        // so the reader blocks while the writer's end stays set not to wait.
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
        ::fcntl(ends[0], F_SETFL, 0);
        // 200000 bytes is more than the usual Linux pipe capacity of 64 KiB, so the writer meets a
        // full pipe.
        const std::string bytes(200000, 'P');
        std::string received;
        std::thread reading([&] {
            // Late, so the writer finds the pipe full.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            char buffer[4096];
            ssize_t count;
            while ((count = ::read(ends[0], buffer, sizeof buffer)) > 0) received.append(buffer, count);
        });
        FaultyFileCalls calls;
        TUnbufferedFile file(calls, ends[1], writes);
        file.Write(bytes);
        file.Close();
        reading.join();
        ::close(ends[0]);
        EXPECT_EQ(received, bytes);
    }
}

}  // namespace
}  // namespace tovelka::test
