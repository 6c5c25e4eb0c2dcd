/*
 * Lets handles outlive the area they name by sending them through a counted block. The area's
 * first word holds the block's address, so handles to one area share one block while that word
 * stays set. When the area goes, LoseArea cuts both links and the remaining handles read null; the
 * last Drop frees the block. Handle operations that touch the count or the area take the
 * middleware lock.
 */
#include "bfx/runtime/handles/AreaHandle.h"

#include <cstring>

#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/ModuleRegistry.h"
#include "bfx/runtime/system/SystemContext.h"
#include "engine/core/FatalError.h"

namespace bfx {
namespace {

uint32_t BackWordOf(const void* area) {
  uint32_t word;
  std::memcpy(&word, area, sizeof word);
  return word;
}

void SetBackWord(void* area, uint32_t word) { std::memcpy(area, &word, sizeof word); }

}  // namespace

AreaHandleBlock* AreaHandleBlock::GetOrCreate(void* area) {
  AreaHandleBlock* block = reinterpret_cast<AreaHandleBlock*>(static_cast<uintptr_t>(BackWordOf(area)));
  if (block == nullptr) {
    block = new (kCategoryPlanner) AreaHandleBlock(area);
    const uintptr_t address = reinterpret_cast<uintptr_t>(block);
    // The word holds 32 bits; a higher address would be cut short and later read back as a
    // different pointer.
    if (address > UINT32_MAX) zyn::FatalError("Area handle block %p lies above the 32-bit words of areas\n", block);
    SetBackWord(area, static_cast<uint32_t>(address));
  }
  block->AddRef();
  return block;
}

void AreaHandleBlock::LoseArea() {
  // Clearing the word makes a later GetOrCreate build a new block instead of following a stale
  // address.
  if (area_ != nullptr) SetBackWord(area_, 0);
  area_ = nullptr;
}

void AreaHandleBlock::Drop() {
  if (--count_ > 0) return;
  LoseArea();
  delete this;
}

AreaHandle AreaHandle::To(void* area, SpaceComponent* planner) {
  AreaHandle handle;
  if (area == nullptr) return handle;
  const MiddlewareLock lock;
  handle.block_ = AreaHandleBlock::GetOrCreate(area);
  handle.planner_ = planner;
  return handle;
}

AreaHandle::AreaHandle(const AreaHandle& other) : block_(other.block_), planner_(other.planner_) {
  if (block_ == nullptr) return;
  const MiddlewareLock lock;
  block_->AddRef();
}

AreaHandle& AreaHandle::operator=(const AreaHandle& other) {
  const MiddlewareLock lock;
  // Skipping an equal block matters for self-assignment, where dropping the last reference first
  // would free the block about to be counted again.
  if (block_ != other.block_) {
    if (block_ != nullptr) block_->Drop();
    block_ = other.block_;
    if (block_ != nullptr) block_->AddRef();
  }
  planner_ = other.planner_;
  return *this;
}

Space* AreaHandle::GetSpace() const { return planner_ != nullptr ? planner_->GetSpace() : nullptr; }

bool AreaHandle::IsValid() const { return GetArea() != nullptr; }

void* AreaHandle::GetArea() const {
  if (block_ == nullptr) return nullptr;
  const MiddlewareLock lock;
  return block_->GetArea();
}

void AreaHandle::Reset() {
  // A handle destroyed after the system context has gone leaves its block untouched.
  if (g_system == nullptr) return;
  const MiddlewareLock lock;
  if (block_ != nullptr) block_->Drop();
  block_ = nullptr;
  planner_ = nullptr;
}

}  // namespace bfx
