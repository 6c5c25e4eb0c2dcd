#pragma once
// The loader's fix-ups as the render-data fuzz targets apply them to a mutated block: the
// writer's internal pointers become addresses kept within the block's end, and a table the
// block points at is filled with one object's address, as relocated resource pointers would be.
//
//   ApplyWordEdits(bytes, input, size, 1);
//   RelocateInternalPointers(block, size, data.relocations);
//   FillPointedTable(block, size, offsetof(zyn::RenderMeshSection, materials), material);

#include <cstdint>
#include <cstring>
#include <vector>

#include "tools/packer/archives/SectionFileWriter.h"

/// Bytes an edit takes from the fuzz input: a word offset, then the word written there.
inline constexpr size_t kEditBytes = 8;

/// The fuzz input from `first` on, read as edits of the writer's block before its fix-ups: the
/// prefix words are still block offsets then, so edits may move them too.
inline void ApplyWordEdits(std::vector<uint8_t>& bytes, const uint8_t* input, size_t size, size_t first) {
  for (size_t at = first; at + kEditBytes <= size; at += kEditBytes) {
    uint32_t offset = 0;
    uint32_t word = 0;
    std::memcpy(&offset, input + at, sizeof(offset));
    std::memcpy(&word, input + at + 4, sizeof(word));
    offset = (offset % static_cast<uint32_t>(bytes.size())) & ~3u;
    std::memcpy(bytes.data() + offset, &word, sizeof(word));
  }
}

inline void RelocateInternalPointers(uint8_t* block, uint32_t size, const packer::SectionRelocations& relocations) {
  for (const auto& pointer : relocations.internalPointers) {
    uint32_t target = 0;
    std::memcpy(&target, block + pointer.offset, sizeof(target));
    const auto word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block) + target % (size + 1));
    std::memcpy(block + pointer.offset, &word, sizeof(word));
  }
}

/// Every entry of the table the word at `prefixOffset` points at inside the block becomes
/// `object`: loaded tables hold relocated pointers only.
inline void FillPointedTable(uint8_t* block, uint32_t size, uint32_t prefixOffset, void* object) {
  uint32_t word = 0;
  std::memcpy(&word, block + prefixOffset, sizeof(word));
  const uintptr_t base = reinterpret_cast<uintptr_t>(block);
  if (word < base || word - base + 4 > size) return;
  const uint32_t at = static_cast<uint32_t>(word - base);
  uint32_t count = 0;
  std::memcpy(&count, block + at, sizeof(count));
  const auto pointer = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object));
  for (uint64_t i = 0; i < count && at + 4 + (i + 1) * 4 <= size; ++i) {
    std::memcpy(block + at + 4 + i * 4, &pointer, sizeof(pointer));
  }
}
