#include "net/kit/memory/BlockRecycler.h"

#include <algorithm>
#include <new>

#include "engine/core/memory/MemoryPoison.h"
#include "net/kit/memory/MemoryManager.h"

namespace Corvane {

BlockRecycler::BlockRecycler(size_t blockSize, uint32_t kept)
    : blockSize_(std::max(blockSize, sizeof(FreeBlock))), kept_(kept) {}

BlockRecycler::~BlockRecycler() {
  while (free_ != nullptr) {
    FreeBlock* block = free_;
    zyn::UnpoisonMemory(block, blockSize_);
    free_ = block->next;
    MemoryManager::Free(MemoryManager::GetDefault(), block);
  }
}

void* BlockRecycler::Take(size_t bytes) noexcept {
  if (bytes > blockSize_) return nullptr;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (free_ != nullptr) {
      FreeBlock* block = free_;
      // A kept block is poisoned under the address sanitizer, so a use after its object
      // was deleted is still caught.
      zyn::UnpoisonMemory(block, blockSize_);
      free_ = block->next;
      --freeCount_;
      return block;
    }
  }
  return MemoryManager::Allocate(MemoryManager::GetDefault(), blockSize_);
}

void BlockRecycler::Give(void* block) noexcept {
  if (block == nullptr) return;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (freeCount_ < kept_) {
      free_ = new (block) FreeBlock{free_};
      ++freeCount_;
      zyn::PoisonMemory(block, blockSize_);
      return;
    }
  }
  MemoryManager::Free(MemoryManager::GetDefault(), block);
}

uint32_t BlockRecycler::GetKeptCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return freeCount_;
}

}  // namespace Corvane
