// Running out of memory on purpose: the test executable that links
// failalloc.cpp replaces operator new, counts the allocations made through
// it and can make the n-th of them throw std::bad_alloc, as a full address
// space would. (A limit on the address space cannot be used: the address
// sanitizer reserves far more than any such limit allows.)
#pragma once

namespace failalloc {

// From now on, counts allocations afresh; the n-th one (1 = the next) and
// only it throws std::bad_alloc. 0 counts without failing any.
void arm(unsigned long n);
// Stops counting and failing.
void disarm();
// Allocations since arm.
unsigned long count();
// Whether the armed failure has happened.
bool failed();

}  // namespace failalloc
