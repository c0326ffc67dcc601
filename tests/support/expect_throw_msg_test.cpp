/*
 * Checks EXPECT_THROW_MSG against gtest's own capture of non-fatal failures: one use that passes,
 * then each way it must fail, each matched by a piece of the failure text it reports.
 */
#include "support/expect_throw_msg.h"

#include <gtest/gtest-spi.h>

#include <stdexcept>

namespace tovelka {
namespace {

void Throw(const char* message) {
    throw std::runtime_error(message);
}

TEST(ExpectThrowMsg, PassesOnlyForTheTypeAndTheExactMessage) {
    EXPECT_THROW_MSG(Throw("Disk full"), std::runtime_error, "Disk full");
    // The trailing period alone makes the message differ, so only an exact match of what() passes.
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG(Throw("Disk full."), std::runtime_error, "Disk full"), "instead of");
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG(Throw("Disk full"), std::logic_error, "Disk full"),
                            "instead of std::logic_error");
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG(throw 7, std::runtime_error, "Disk full"), "something that is no");
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG((void)0, std::runtime_error, "Disk full"), "threw nothing");
}

}  // namespace
}  // namespace tovelka
