#pragma once
// Where the containers take their memory: the game heap, under the container
// categories that name them in an out-of-memory report.

#include <cstddef>
#include <cstdint>

namespace zyn {

/// Memory category numbers of the containers.
enum class ContainerCategory : uint32_t {
  kSharedText = 1,  // the shared strings' text blocks
  kList = 3,
  kArray = 7,
  kHash = 11,
  kHashMap = 12,
  kHashSet = 13,
};

/// A block of bytes from the game heap; running out is fatal. Zero bytes give null.
void* ContainerAlloc(size_t bytes, ContainerCategory category);

/// Returns a block taken with ContainerAlloc (null does nothing).
void ContainerFree(void* block);

/// Bytes for count elements of elementSize; fatal when the total leaves the 32-bit range
/// that heap requests are made in.
size_t ContainerBytes(size_t count, size_t elementSize);

}  // namespace zyn
