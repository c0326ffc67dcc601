/*
 * Replaces the global operator new and delete so that every allocation passes through shared
 * counters: the usable bytes currently held, their peak, and a size cap above which requests fail.
 * THeapPeak resets the peak to the current holding and reports growth beyond it. THeapCap sets the
 * cap for its lifetime. The throwing forms turn a refused request into std::bad_alloc, the nothrow
 * forms return null, and every delete form frees through Give.
 */
#include "heap_use.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Counts malloc_usable_size, which may exceed the requested size; Give subtracts the same measure.
std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};
// The all-ones default lets every request through.
std::atomic<std::size_t> cap{static_cast<std::size_t>(-1)};

void* Take(std::size_t size, std::size_t alignment = 0) {
    if (size > cap) return nullptr;
    // aligned_alloc wants a multiple of the alignment: 10 bytes at alignment 64 round to 64.
    const std::size_t rounded = alignment == 0 ? size : (size + alignment - 1) / alignment * alignment;
    void* p = alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, rounded)
                                                    : std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) return nullptr;
    const std::size_t now = held += malloc_usable_size(p);
    // Raises peak only if this total is higher; a failed exchange reloads top and retries.
    for (std::size_t top = peak; now > top && !peak.compare_exchange_weak(top, now);) {}
    return p;
}

void Give(void* p) {
    if (p == nullptr) return;
    held -= malloc_usable_size(p);
    std::free(p);
}

void* TakeOrThrow(std::size_t size, std::size_t alignment = 0) {
    if (void* p = Take(size, alignment)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return TakeOrThrow(size);
}
void* operator new[](std::size_t size) {
    return TakeOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Take(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Take(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return TakeOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return TakeOrThrow(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept {
    Give(p);
}
void operator delete[](void* p) noexcept {
    Give(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Give(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Give(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Give(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Give(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Give(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Give(p);
}

namespace tovelka::test {

THeapPeak::THeapPeak() : start_(held) {
    peak = start_;
}

std::size_t THeapPeak::Bytes() const {
    return peak - start_;
}

THeapCap::THeapCap(std::size_t largest) {
    cap = largest;
}

THeapCap::~THeapCap() {
    cap = static_cast<std::size_t>(-1);
}

}  // namespace tovelka::test
