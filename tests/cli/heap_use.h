#pragma once

// Counts the bytes held through operator new, for tests that bound the
// memory a call needs. Linking heap_use.cpp replaces the global operator new
// and delete of the whole test executable.

#include <cstddef>

namespace tovelka::testing {

// The most bytes held at once while it was alive, beyond what was held when
// it was made.
class THeapPeak {
public:
    THeapPeak();
    std::size_t Bytes() const;

private:
    std::size_t start_;
};

}  // namespace tovelka::testing
