/*
 * Checks a patch descriptor and copies its changes into a section's memory. A descriptor is a
 * header, a table of ranges, a table of inline entries and then the inline bytes. The Apply
 * functions do no bounds checks, so CheckPatchDescriptor must have returned null first.
 * ApplyPatchRanges takes the patch data piece by piece and keeps its place in rangeIndex, while
 * ApplyPatchInlineBlocks needs nothing but the descriptor.
 */
#include "engine/resource/PatchDescriptor.h"

#include <cstring>

namespace zyn {
namespace {

PatchDescriptorHeader HeaderOf(const uint8_t* descriptor) {
  PatchDescriptorHeader header;
  // Copied out rather than cast, so the descriptor bytes need no particular alignment.
  memcpy(&header, descriptor, sizeof(header));
  return header;
}

PatchRange RangeAt(const uint8_t* descriptor, uint32_t index) {
  PatchRange range;
  memcpy(&range, descriptor + sizeof(PatchDescriptorHeader) + static_cast<size_t>(index) * sizeof(PatchRange),
         sizeof(range));
  return range;
}

const uint8_t* InlineEntries(const uint8_t* descriptor, const PatchDescriptorHeader& header) {
  return descriptor + sizeof(PatchDescriptorHeader) + static_cast<size_t>(header.rangeCount) * sizeof(PatchRange);
}

// Adding in 64 bits keeps the sum from wrapping: 0xFFFFFFF0 + 0x20 is 0x100000010, where 32 bits
// would give 0x10 and pass.
bool Inside(uint64_t start, uint64_t length, uint64_t size) { return start + length <= size; }

}  // namespace

const char* CheckPatchDescriptor(const uint8_t* descriptor, uint32_t size, uint32_t sectionSize) {
  if (size < sizeof(PatchDescriptorHeader)) return "patch descriptor shorter than its header";
  if (size > sectionSize) return "patch descriptor larger than its section";
  const PatchDescriptorHeader header = HeaderOf(descriptor);
  if (header.totalSize != size) return "patch descriptor size changed while it was read";
  const uint64_t tables = sizeof(PatchDescriptorHeader) + static_cast<uint64_t>(header.rangeCount) * sizeof(PatchRange) +
                          static_cast<uint64_t>(header.inlineCount) * sizeof(PatchInlineEntry);
  // Must come before the loops, which read as many table entries as the header's counts say.
  if (tables > size) return "patch ranges run past the descriptor";
  for (uint32_t i = 0; i < header.rangeCount; ++i) {
    const PatchRange range = RangeAt(descriptor, i);
    if (!Inside(range.source, range.length, header.patchSize)) return "patch range outside the patch data";
    if (!Inside(range.destination, range.length, sectionSize)) return "patch range outside its section";
  }
  const uint8_t* entries = InlineEntries(descriptor, header);
  uint64_t inlineBytes = 0;
  for (uint32_t i = 0; i < header.inlineCount; ++i) {
    PatchInlineEntry entry;
    memcpy(&entry, entries + static_cast<size_t>(i) * sizeof(entry), sizeof(entry));
    if (!Inside(entry.destination, entry.length, sectionSize)) return "inline patch block outside its section";
    inlineBytes += entry.length;
  }
  // The inline bytes follow the tables without gaps, so the sum of their lengths is enough to
  // check them all.
  if (tables + inlineBytes > size) return "inline patch blocks run past the descriptor";
  return nullptr;
}

// Copies the part of each range that this delivery covers. Take a range with source 100, length 50
// and destination 400: a delivery of 20 bytes at offset 120 writes them to base + 420, and the
// next 20 at offset 140 supply the last 10 at base + 440. Start rangeIndex at 0 and deliver in
// ascending order.
void ApplyPatchRanges(const uint8_t* descriptor, uint8_t* base, const uint8_t* bytes, uint32_t count, uint32_t offset,
                      uint32_t* rangeIndex) {
  const PatchDescriptorHeader header = HeaderOf(descriptor);
  const uint64_t deliveryEnd = static_cast<uint64_t>(offset) + count;
  for (uint32_t i = *rangeIndex; i < header.rangeCount; ++i) {
    const PatchRange range = RangeAt(descriptor, i);
    const uint64_t rangeEnd = static_cast<uint64_t>(range.source) + range.length;
    const uint64_t from = range.source > offset ? range.source : offset;
    const uint64_t to = rangeEnd < deliveryEnd ? rangeEnd : deliveryEnd;
    // Ranges wholly before or after the delivery have from >= to and are skipped.
    if (from < to)
      memcpy(base + range.destination + (from - range.source), bytes + (from - offset), static_cast<size_t>(to - from));
  }
  // Ranges are stored in patch-data order: the ones that end within what has arrived are done.
  while (*rangeIndex < header.rangeCount) {
    const PatchRange range = RangeAt(descriptor, *rangeIndex);
    // A range that ends beyond this delivery stays current, so the next call resumes with it.
    if (static_cast<uint64_t>(range.source) + range.length > deliveryEnd) break;
    ++*rangeIndex;
  }
}

void ApplyPatchInlineBlocks(const uint8_t* descriptor, uint8_t* base) {
  const PatchDescriptorHeader header = HeaderOf(descriptor);
  const uint8_t* entries = InlineEntries(descriptor, header);
  const uint8_t* block = entries + static_cast<size_t>(header.inlineCount) * sizeof(PatchInlineEntry);
  for (uint32_t i = 0; i < header.inlineCount; ++i) {
    PatchInlineEntry entry;
    memcpy(&entry, entries + static_cast<size_t>(i) * sizeof(entry), sizeof(entry));
    memcpy(base + entry.destination, block, entry.length);
    // Entries store no source position, so the blocks must be walked in table order: after lengths
    // 8 and 4, the third starts at byte 12.
    block += entry.length;
  }
}

}  // namespace zyn
