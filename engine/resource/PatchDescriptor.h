#pragma once
// The patch descriptor of a patched archive section: the section is assembled from ranges of
// a separately stored patch data extent and from small inline blocks.
//
//   header (24 bytes) | ranges (12 bytes each) | inline entries (8 bytes each) | inline blocks
//
//   if (const char* why = CheckPatchDescriptor(descriptor, size, sectionSize)) ... broken
//   ApplyPatchRanges(descriptor, base, bytes, count, streamOffset, &rangeIndex);  // per delivery
//   ApplyPatchInlineBlocks(descriptor, base);                                      // at the end
//
// Every word is little-endian; nothing in a descriptor is aligned for the reader. A descriptor
// that passed the check never makes the apply functions touch memory outside the section.

#include <cstddef>
#include <cstdint>

namespace zyn {

struct PatchDescriptorHeader {
  uint32_t totalSize;      // bytes of the whole descriptor, this word included
  uint32_t unused;         // not read
  uint32_t patchLocation;  // archive location of the patch data
  uint32_t patchSize;      // bytes of the patch data
  uint32_t rangeCount;
  uint32_t inlineCount;
};
static_assert(sizeof(PatchDescriptorHeader) == 24);
static_assert(offsetof(PatchDescriptorHeader, patchLocation) == 8 && offsetof(PatchDescriptorHeader, rangeCount) == 16 &&
              offsetof(PatchDescriptorHeader, inlineCount) == 20);

/// Bytes [source, source + length) of the patch data go to the section at destination.
struct PatchRange {
  uint32_t source;
  uint32_t length;
  uint32_t destination;
};
static_assert(sizeof(PatchRange) == 12);

/// An inline block of `length` bytes goes to the section at destination.
struct PatchInlineEntry {
  uint32_t length;
  uint32_t destination;
};
static_assert(sizeof(PatchInlineEntry) == 8);

/// Null when the descriptor of `size` bytes fits a section of `sectionSize` bytes and every
/// range and inline block stays inside the section, the patch data and the descriptor; else
/// what is wrong.
const char* CheckPatchDescriptor(const uint8_t* descriptor, uint32_t size, uint32_t sectionSize);
/// Copies into the section what the ranges from `*rangeIndex` on take from the patch-data
/// bytes [offset, offset + count); moves the index past the ranges that are complete.
void ApplyPatchRanges(const uint8_t* descriptor, uint8_t* base, const uint8_t* bytes, uint32_t count, uint32_t offset,
                      uint32_t* rangeIndex);
/// Copies every inline block to its place in the section.
void ApplyPatchInlineBlocks(const uint8_t* descriptor, uint8_t* base);

}  // namespace zyn
