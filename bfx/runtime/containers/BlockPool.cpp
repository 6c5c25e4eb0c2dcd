/*
 * Carves fixed-size records out of larger blocks. Free records and blocks are chained through
 * their own first bytes, so the allocator is called only when the free list is empty, and blocks
 * are released only all together.
 */
#include "bfx/runtime/containers/BlockPool.h"

#include <algorithm>

#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {
namespace {

void*& LinkOf(void* record) { return *static_cast<void**>(record); }

// Records start after the block's link word, at the records' own alignment.
constexpr size_t kBlockHeader = sizeof(void*);

}  // namespace

// A free record stores a link in itself, so records are at least one pointer wide.
BlockPool::BlockPool(size_t elementSize, uint8_t category, int32_t elementsPerBlock)
    : elementSize_(std::max(elementSize, sizeof(void*))), category_(category),
      elementsPerBlock_(std::max(elementsPerBlock, 1)) {}

void BlockPool::AddBlock() {
  const size_t bytes = kBlockHeader + elementSize_ * static_cast<size_t>(elementsPerBlock_);
  uint8_t* block = static_cast<uint8_t*>(AllocFromSystem(bytes, static_cast<uint8_t>(category_)));
  LinkOf(block) = blocks_;
  blocks_ = block;
  uint8_t* first = block + kBlockHeader;
  for (int32_t i = 0; i < elementsPerBlock_; ++i) {
    uint8_t* record = first + elementSize_ * i;
    // The last record links to the old free list, null when Take calls.
    LinkOf(record) = i + 1 < elementsPerBlock_ ? record + elementSize_ : free_;
  }
  free_ = first;
  ++blockCount_;
}

void* BlockPool::Take() {
  if (free_ == nullptr) AddBlock();
  void* record = free_;
  free_ = LinkOf(record);
  return record;
}

void BlockPool::GiveBack(void* element) {
  // Overwrites the record's first bytes; returning it twice would corrupt the list.
  LinkOf(element) = free_;
  free_ = element;
}

void BlockPool::FreeAll() {
  while (blocks_ != nullptr) {
    // Read before the block holding the link is freed.
    void* previous = LinkOf(blocks_);
    FreeToSystem(blocks_);
    blocks_ = previous;
    --blockCount_;
  }
  // Its records lay in the freed blocks.
  free_ = nullptr;
}

}  // namespace bfx
