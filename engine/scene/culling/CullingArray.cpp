/*
 * Grows, shrinks and copies untyped element storage through an allocator that the caller passes
 * in. Alloc replaces the array's data and capacity but not its count, so each resizing method
 * notes the old block or source address first, then moves the elements and, except in CopyRange,
 * frees the old block. Element size and tag are not stored, so the caller must use the same size
 * for an array throughout.
 */
#include "engine/scene/culling/CullingArray.h"

#include <cstring>
#include <new>

namespace zyn {

namespace {

// Indexed by CullingTag, so the names must stay in the enum's order.
constexpr const char* kTagNames[kCullingTagCount] = {
    "Misc",           "Frustum Planes",   "Frustum Verts",    "Polytope Verts",
    "Polytope Planes", "Polytope Bounds", "Polytope Edges",   "Occlusion Trees",
    "View Job Buffers", "Light Job Buffers", "Terrain Job Buffers"};

constexpr std::align_val_t kStorageAlignment{16};
constexpr uint32_t kPlaneElementSize = 16;
constexpr float kFreshPlane[4] = {0.0f, 0.0f, -1.0f, 0.0f};
/// Shrinking byte storage carries the misc tag.
constexpr uint32_t kShrinkTag = kCullingTagMisc;

}  // namespace

// The temporary tag, 0xFFFFFFFF, also lies outside the table and gives null.
const char* CullingTagName(uint32_t tag) { return tag < kCullingTagCount ? kTagNames[tag] : nullptr; }

void DefaultCullingAllocator::Alloc(CullingArray* array, uint32_t elementSize, uint32_t count, uint32_t) {
  // Widened before multiplying, so a large block does not wrap in 32 bits; Free must pass the same
  // alignment.
  array->data = ::operator new(static_cast<size_t>(elementSize) * count, kStorageAlignment);
  array->capacity = count;
}

void DefaultCullingAllocator::Free(const CullingBlock& block, uint32_t, uint32_t) {
  if (block.data != nullptr) ::operator delete(block.data, kStorageAlignment);
}

DefaultCullingAllocator& DefaultCullingAllocator::Shared() {
  static DefaultCullingAllocator shared;
  return shared;
}

void CullingArray::Reserve(const CullingAllocatorRef& storage, uint32_t wanted, uint32_t elementSize) {
  if (capacity >= wanted) return;
  const CullingBlock old{data, capacity};
  storage.allocator->Alloc(this, elementSize, wanted, storage.tag);
  // An allocator may extend the block in place; the elements are then already there, and freeing
  // the old block would free the live one.
  if (data != old.data) {
    if (count > 0) std::memcpy(data, old.data, static_cast<size_t>(count) * elementSize);
    storage.allocator->Free(old, elementSize, storage.tag);
  }
}

void CullingArray::Reserve1(const CullingAllocatorRef& storage, uint32_t wanted) { Reserve(storage, wanted, 1); }
void CullingArray::Reserve8(const CullingAllocatorRef& storage, uint32_t wanted) { Reserve(storage, wanted, 8); }
void CullingArray::Reserve16(const CullingAllocatorRef& storage, uint32_t wanted) { Reserve(storage, wanted, 16); }

void* CullingArray::PushBack16(const CullingAllocatorRef& storage, const void* element) {
  // Capacity grows 1, 2, 4, 8. The element must lie outside this array, since growing can free the
  // old block before the copy below; addresses returned earlier also end with a growth.
  if (count == capacity) Reserve16(storage, count == 0 ? 1 : count * 2);
  void* slot = static_cast<char*>(data) + static_cast<size_t>(count) * kPlaneElementSize;
  std::memcpy(slot, element, kPlaneElementSize);
  ++count;
  return slot;
}

void CullingArray::ShrinkToFit1(CullingAllocator* allocator) {
  if (capacity <= count) return;
  const CullingBlock old{data, capacity};
  // With capacity 64 and count 10, new storage for 10 is asked for; with count 0 the block is
  // freed and the array can grow again from null.
  if (count > 0) {
    allocator->Alloc(this, 1, count, kShrinkTag);
    if (data != old.data) {
      std::memcpy(data, old.data, count);
      allocator->Free(old, 1, kShrinkTag);
    }
    return;
  }
  allocator->Free(old, 1, kShrinkTag);
  data = nullptr;
  capacity = 0;
}

void CullingArray::CopyRange(const CullingAllocatorRef& storage, uint32_t first, uint32_t last, uint32_t elementSize) {
  // Taken before Alloc replaces data. first must not exceed last, as the unsigned difference would
  // wrap; [2, 5) leaves count 3.
  const char* source = static_cast<const char*>(data) + static_cast<size_t>(first) * elementSize;
  const uint32_t copied = last - first;
  storage.allocator->Alloc(this, elementSize, copied, storage.tag);
  // memmove, because the new storage may overlap the old block, which has not been freed.
  if (copied > 0) std::memmove(data, source, static_cast<size_t>(copied) * elementSize);
  count = copied;
}

void CullingArray::CopyRange1(const CullingAllocatorRef& storage, uint32_t first, uint32_t last) {
  CopyRange(storage, first, last, 1);
}
void CullingArray::CopyRange8(const CullingAllocatorRef& storage, uint32_t first, uint32_t last) {
  CopyRange(storage, first, last, 8);
}
void CullingArray::CopyRange16(const CullingAllocatorRef& storage, uint32_t first, uint32_t last) {
  CopyRange(storage, first, last, 16);
}

void CullingArray::ConstructPlanes(uint32_t first, uint32_t last) {
  char* elements = static_cast<char*>(data);
  // The storage must already hold last elements; count is left for the caller to set.
  for (uint32_t i = first; i < last; ++i) {
    std::memcpy(elements + static_cast<size_t>(i) * kPlaneElementSize, kFreshPlane, kPlaneElementSize);
  }
}

}  // namespace zyn
