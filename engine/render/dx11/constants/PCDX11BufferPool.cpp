/*
 * Hands out constant buffers by exact width and takes them back singly or all at once. Each record
 * sits on the list of all buffers and, while free, also on a second doubly linked list, so a
 * record can be unlinked from either without a search. AllocateBuffer takes from the free list or
 * creates, GiveBack returns one record, and RecycleAll rebuilds the free list from the full one.
 * The generation number tells holders that their record has lapsed.
 */
#include "engine/render/dx11/constants/PCDX11BufferPool.h"

#include "engine/core/memory/MemorySystem.h"
#include "engine/render/dx11/constants/PCDX11BufferCreation.h"

namespace zyn {

PCDX11BufferPool::PCDX11BufferPool(PCDX11DeviceManager* manager, Allocator* records)
    : manager_(manager), records_(records != nullptr ? records : &GameHeap()) {}

PCDX11BufferPool::~PCDX11BufferPool() { ReleaseAll(); }

PCDX11PoolBuffer* PCDX11BufferPool::AllocateBuffer(uint32_t byteWidth) {
  for (PCDX11PoolBuffer* record = free_; record != nullptr; record = record->nextFree) {
    if (record->byteWidth != byteWidth) continue;
    if (record->previousFree != nullptr) {
      record->previousFree->nextFree = record->nextFree;
    } else {
      free_ = record->nextFree;
    }
    if (record->nextFree != nullptr) record->nextFree->previousFree = record->previousFree;
    record->nextFree = nullptr;
    record->previousFree = nullptr;
    record->free = false;
    return record;
  }
  // No free buffer has this width; a larger one is not used instead, so a request for 256 bytes
  // passes over a free one of 512.
  const platform::d3d::BufferDescription description{byteWidth, platform::d3d::kUsageDynamic, GetBindFlags(),
                                                     platform::d3d::kCpuAccessWrite, 0, 0};
  platform::d3d::Resource* buffer =
      CreateLoggedBuffer(manager_, description, nullptr, "PCDX11BufferPool::AllocateBuffer");
  if (buffer == nullptr) return nullptr;
  // The record is allocated only after the device buffer exists, so a failed creation leaves
  // nothing to undo.
  auto* record = static_cast<PCDX11PoolBuffer*>(records_->Alloc(sizeof(PCDX11PoolBuffer), kMemMisc));
  *record = PCDX11PoolBuffer{byteWidth, buffer, all_, nullptr, nullptr, nullptr, false};
  if (all_ != nullptr) all_->previousAll = record;
  all_ = record;
  totalBytes_ += byteWidth;
  return record;
}

void PCDX11BufferPool::GiveBack(PCDX11PoolBuffer* record) {
  // The flag stops a second return, which would link the record to itself or break the list.
  if (record == nullptr || record->free) return;
  record->nextFree = free_;
  record->previousFree = nullptr;
  if (free_ != nullptr) free_->previousFree = record;
  free_ = record;
  record->free = true;
}

void PCDX11BufferPool::Destroy(PCDX11PoolBuffer* record) {
  platform::d3d::SafeRelease(record->buffer);
  if (record->previousAll != nullptr) {
    record->previousAll->nextAll = record->nextAll;
  } else {
    all_ = record->nextAll;
  }
  if (record->nextAll != nullptr) record->nextAll->previousAll = record->previousAll;
  // A record in use has null free links; unlinking it here would wrongly reset the free list's
  // head.
  if (record->free) {
    if (record->previousFree != nullptr) {
      record->previousFree->nextFree = record->nextFree;
    } else {
      free_ = record->nextFree;
    }
    if (record->nextFree != nullptr) record->nextFree->previousFree = record->previousFree;
  }
  totalBytes_ -= record->byteWidth;
  records_->Free(record);
}

void PCDX11BufferPool::RecycleAll() {
  // Raised before anything is destroyed or handed on, so a holder that compares generations no
  // longer touches its old record.
  ++generation_;
  // Only one buffer goes per call, and none when all are in use: with three buffers and one free,
  // two remain.
  if (free_ != nullptr) Destroy(free_);
  // From here the free list mirrors the full list, link for link, whatever state each record was
  // in.
  free_ = all_;
  for (PCDX11PoolBuffer* record = all_; record != nullptr; record = record->nextAll) {
    record->nextFree = record->nextAll;
    record->previousFree = record->previousAll;
    record->free = true;
  }
}

void PCDX11BufferPool::ReleaseAll() {
  ++generation_;
  while (all_ != nullptr) Destroy(all_);
  free_ = nullptr;
}

size_t PCDX11BufferPool::GetBufferCount() const {
  size_t count = 0;
  for (const PCDX11PoolBuffer* record = all_; record != nullptr; record = record->nextAll) ++count;
  return count;
}

size_t PCDX11BufferPool::GetFreeCount() const {
  size_t count = 0;
  for (const PCDX11PoolBuffer* record = free_; record != nullptr; record = record->nextFree) ++count;
  return count;
}

}  // namespace zyn
