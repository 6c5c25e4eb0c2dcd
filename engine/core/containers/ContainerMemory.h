#pragma once
// Where the containers take their memory: the game heap, under the memory category
// that names the container in an out-of-memory report.

#include <cstddef>

#include "engine/core/memory/Allocator.h"

namespace zyn {

/// A block of bytes from the game heap; running out is fatal. Zero bytes give null.
void* ContainerAlloc(size_t bytes, MemCategory category);

/// Returns a block taken with ContainerAlloc (null does nothing).
void ContainerFree(void* block);

/// Bytes for count elements of elementSize; fatal when the total leaves the 32-bit range
/// that heap requests are made in.
size_t ContainerBytes(size_t count, size_t elementSize);

}  // namespace zyn
