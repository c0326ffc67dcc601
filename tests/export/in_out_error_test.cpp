/*
 * Tests how failures become EInOutError values. InOutErrorMessage gives the classic message for a
 * code. InOutErrorFromErrno maps system errors onto those codes and keeps the system's words in
 * Reason. InOutErrorFromFileError does the same for an EFileError, preferring its own reason text
 * when one is given.
 */
#include "export/in_out_error.h"

#include "export/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace tovelka {
namespace {

// Only 2, 3, 4, 5, 100, 101 and 106 have a message of their own. Any other code, 0 and 102
// included, gets "I/O error" followed by the number.
TEST(InOutErrorMessage, FollowsTheCodeTable) {
    const struct {
        int code;
        const char* message;
    } cases[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {0, "I/O error 0"},
        {1, "I/O error 1"},
        {22, "I/O error 22"},
        {102, "I/O error 102"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InOutErrorMessage(c.code), c.message) << c.code;
        // Building from a code alone must give the same message as InOutErrorMessage.
        const EInOutError error(c.code);
        EXPECT_EQ(error.ErrorCode, c.code);
        EXPECT_STREQ(error.what(), c.message);
    }
}

// Errors about a path map to 3, errors about permission to 5, descriptor limits to 4, and lack of
// space to 101. Unmapped errors such as EINVAL keep their errno as the code.
TEST(InOutErrorFromErrno, MapsSystemErrorsOntoTheCodes) {
    const struct {
        int errnoValue;
        int code;
        std::string message;
    } cases[] = {
        {ENOENT, 3, "Invalid filename"},
        {ENOTDIR, 3, "Invalid filename"},
        {ENAMETOOLONG, 3, "Invalid filename"},
        {EACCES, 5, "File access denied"},
        {EPERM, 5, "File access denied"},
        {EROFS, 5, "File access denied"},
        {EISDIR, 5, "File access denied"},
        {ETXTBSY, 5, "File access denied"},
        {EMFILE, 4, "Too many open files"},
        {ENFILE, 4, "Too many open files"},
        {ENOSPC, 101, "Disk full"},
        {EDQUOT, 101, "Disk full"},
        {EINVAL, EINVAL, "I/O error " + std::to_string(EINVAL)},
        {EFBIG, EFBIG, "I/O error " + std::to_string(EFBIG)},
    };
    for (const auto& c : cases) {
        const EInOutError error = InOutErrorFromErrno(c.errnoValue);
        EXPECT_EQ(error.ErrorCode, c.code) << c.errnoValue;
        EXPECT_EQ(error.what(), c.message) << c.errnoValue;
    }
}

// EIO and EINTR share their numbers with classic codes (5 and 4); they must
// not be shown as "File access denied" or "Too many open files".
TEST(InOutErrorFromErrno, OtherErrorsKeepTheirNumberAndAGenericMessage) {
    for (const int errnoValue : {EIO, EINTR}) {
        const EInOutError error = InOutErrorFromErrno(errnoValue);
        EXPECT_EQ(error.ErrorCode, errnoValue);
        EXPECT_EQ(error.what(), "I/O error " + std::to_string(errnoValue));
    }
}

// The classic message stays what the window shows; the reason in words is
// there for whoever shows more.
TEST(InOutErrorReason, TellsWhyInWords) {
    // An error built from a code alone has no reason. One built from an errno carries strerror's
    // text for it.
    EXPECT_EQ(EInOutError(3).Reason, "");
    for (const int errnoValue : {ENOENT, EACCES, EIO})
        EXPECT_EQ(InOutErrorFromErrno(errnoValue).Reason, std::strerror(errnoValue)) << errnoValue;
    // Without reason text, the EFileError's errno supplies strerror. With it, as for the refusal
    // below, that text becomes Reason, while code and message still follow the errno.
    const EInOutError fromSystem = InOutErrorFromFileError(EFileError(ENOENT, "open x"));
    EXPECT_EQ(fromSystem.ErrorCode, 3);
    EXPECT_EQ(fromSystem.Reason, std::strerror(ENOENT));
    const EInOutError refused = InOutErrorFromFileError(EFileError(EACCES, "follow x", "refused to follow 'x'"));
    EXPECT_EQ(refused.ErrorCode, 5);
    EXPECT_STREQ(refused.what(), "File access denied");
    EXPECT_EQ(refused.Reason, "refused to follow 'x'");
}

}  // namespace
}  // namespace tovelka
