/*
 * Checks that appending a binary code file's bytes to a buffer gives the same bytes as
 * BinaryCodeBytes. Every text is tried with both formats and with format -1, and the test checks
 * that what the buffer already held is kept.
 */
#include "cli/binary_code_bytes.h"
#include "codegen/code_format.h"
#include "export/code_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace tovelka {
namespace {

// The bytes of the binary code file, also for tokens too long to copy.
TEST(AppendBinaryCodeBytes, GivesWhatBinaryCodeBytesGives) {
    // Tokens of 70000 digits, followed by valid digits, invalid ones or nothing, exercise the path
    // for tokens too long to copy.
    const std::string zeros(70000, '0');
    const std::string texts[] = {
        "0000 0070 000D 0000 0021 039d",
        "  7  XYZ 039d ",
        "",
        " ",
        "-1 +1 $1 0x1 x1 1\t2 G",
        "FFFFFFFF 100000000 0FFFFFFFF",
        zeros + "1 2",
        zeros + "g",
        zeros + "123456789",
        zeros + "0x1",
        zeros,
        "1 " + zeros + "fedcba98",
    };
    for (const std::string& text : texts) {
        for (const int format : {int{cfPronto}, int{cfInternal}, -1}) {
            // The buffer starts non-empty so that any overwrite of the existing bytes shows up.
            std::string bytes = "before";
            cli::AppendBinaryCodeBytes(bytes, text, format);
            EXPECT_EQ(bytes, "before" + BinaryCodeBytes({text}, format)) << text.substr(0, 40) << ' ' << format;
        }
    }
}

}  // namespace
}  // namespace tovelka
