#pragma once
// Marks heap memory that the program must not touch (free chunks, chunk headers,
// the slack behind a block) so that AddressSanitizer reports overflows and
// use-after-free inside the engine's own heaps. Does nothing in other builds.

#include <cstddef>

namespace zyn {

#if defined(VALLORN_ASAN)
/// Reports any later access to [address, address + bytes) as an error.
void PoisonMemory(const void* address, size_t bytes);
/// Allows access to [address, address + bytes) again.
void UnpoisonMemory(const void* address, size_t bytes);
/// How many of the bytes from address on may be touched (up to the first marked one), for
/// code that scans a block without knowing how much of it was asked for.
size_t UnpoisonedBytes(const void* address, size_t bytes);
#else
inline void PoisonMemory(const void*, size_t) {}
inline void UnpoisonMemory(const void*, size_t) {}
inline size_t UnpoisonedBytes(const void*, size_t bytes) { return bytes; }
#endif

}  // namespace zyn
