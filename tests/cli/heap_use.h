#pragma once

// Counts the bytes held through operator new, for tests that bound the
// memory a call needs, and makes large requests fail on demand. Linking heap_use.cpp replaces the global operator new
// and delete of the whole test executable.

#include <cstddef>

namespace tovelka::test {

// The most bytes held at once while it was alive, beyond what was held when
// it was made.
class THeapPeak {
public:
    THeapPeak();
    std::size_t Bytes() const;

private:
    std::size_t start_;
};

// While it is alive, operator new fails (throws std::bad_alloc) for any
// request above the given size, as it would once the memory runs out.
class THeapCap {
public:
    explicit THeapCap(std::size_t largest);
    ~THeapCap();
    THeapCap(const THeapCap&) = delete;
    THeapCap& operator=(const THeapCap&) = delete;
};

}  // namespace tovelka::test
