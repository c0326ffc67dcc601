#pragma once

// EXPECT_THROW_MSG(statement, ExceptionType, message): a non-fatal failure
// unless the statement throws ExceptionType (or a type derived from it)
// whose what() is exactly message. A statement that throws nothing, or
// another type, fails with what it did instead.

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <typeinfo>

namespace tovelka::test {

template <class TException, class TStatement>
::testing::AssertionResult ThrowsWithMessage(TStatement&& statement, const std::string& message,
                                             const char* statementText, const char* typeText) {
    try {
        statement();
    } catch (const TException& e) {
        if (e.what() == message) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << statementText << " threw " << typeText << " with the message\n  \""
                                             << e.what() << "\"\ninstead of\n  \"" << message << "\"";
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure()
               << statementText << " threw " << typeid(e).name() << " (\"" << e.what() << "\") instead of " << typeText;
    } catch (...) {
        return ::testing::AssertionFailure() << statementText << " threw something that is no " << typeText;
    }
    return ::testing::AssertionFailure() << statementText << " threw nothing; expected " << typeText << " \"" << message
                                         << "\"";
}

}  // namespace tovelka::test

#define EXPECT_THROW_MSG(statement, ExceptionType, message) \
    EXPECT_TRUE((                                           \
        ::tovelka::test::ThrowsWithMessage<ExceptionType>([&] { statement; }, (message), #statement, #ExceptionType)))
