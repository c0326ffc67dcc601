#pragma once

// Caught<E>(statement): the E the statement threw, or nothing when it threw
// nothing; for tests that look at more of an exception than its message
// (an error code) or where failing is only one of the outcomes. Any other
// exception passes through to the test.

#include <optional>

namespace tovelka::test {

template <class TException, class TStatement>
std::optional<TException> Caught(TStatement&& statement) {
    try {
        statement();
    } catch (const TException& e) {
        return e;
    }
    return std::nullopt;
}

}  // namespace tovelka::test
