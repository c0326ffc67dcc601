/*
 * Checks where MessageForDisplay adds a full stop: after a letter or a digit, never after a period
 * or a comma, and never to an empty message.
 */
#include "text/display_message.h"

#include <gtest/gtest.h>

namespace tovelka {
namespace {

TEST(MessageForDisplay, AppendsAPeriodOnlyAfterCharactersAbovePeriod) {
    EXPECT_EQ(MessageForDisplay("'abc' is not a valid integer value"), "'abc' is not a valid integer value.");
    EXPECT_EQ(MessageForDisplay("Disk full"), "Disk full.");
    EXPECT_EQ(MessageForDisplay("ends with a period."), "ends with a period.");
    // A comma sorts below the period, so nothing is added.
    EXPECT_EQ(MessageForDisplay("ends with a comma,"), "ends with a comma,");
    EXPECT_EQ(MessageForDisplay("I/O error 28"), "I/O error 28.");
    EXPECT_EQ(MessageForDisplay(""), "");
}

}  // namespace
}  // namespace tovelka
