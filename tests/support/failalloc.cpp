// The replaceable allocation functions of one test executable, over malloc
// (which the address sanitizer still watches). Every ordinary form is
// replaced together with its deallocation, so that no block goes from one
// allocator to the other; the aligned forms are left as they are, paired
// among themselves.
#include "failalloc.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace failalloc {
namespace {

std::atomic<bool> g_armed{false};
std::atomic<unsigned long> g_count{0}, g_fail_at{0};
std::atomic<bool> g_failed{false};

// Whether this allocation is the one to fail.
bool fails_now() {
    if (!g_armed.load(std::memory_order_relaxed)) return false;
    const unsigned long n = g_count.fetch_add(1) + 1;
    if (n != g_fail_at.load()) return false;
    g_failed.store(true);
    return true;
}

void* allocate(std::size_t n) {
    if (fails_now()) return nullptr;
    return std::malloc(n == 0 ? 1 : n);
}

}  // namespace

void arm(unsigned long n) {
    g_armed.store(false);
    g_count.store(0);
    g_fail_at.store(n);
    g_failed.store(false);
    g_armed.store(true);
}

void disarm() {
    g_armed.store(false);
}

unsigned long count() {
    return g_count.load();
}

bool failed() {
    return g_failed.load();
}

}  // namespace failalloc

void* operator new(std::size_t n) {
    if (void* p = failalloc::allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = failalloc::allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return failalloc::allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return failalloc::allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
