/*
 * Hands out markup records from one fixed pool and keeps the list of those in play. A record comes
 * from NewMarkup, enters the list through Add and goes back to the pool through Remove; a markup
 * from outside the pool can be listed too, but Remove does not put it on the free list. The free
 * functions forward to the manager given to SetMarkupManager and do nothing while there is none.
 */
#include "engine/world/Markup.h"

#include <cstdint>
#include <new>
#include <type_traits>

#include "engine/core/log/Log.h"
#include "engine/core/memory/MemorySystem.h"

#include "engine/world/MarkupVolumeIndex.h"

namespace zyn {
namespace {
MarkupManager* g_manager = nullptr;  // main thread only
}  // namespace

void MarkupManager::UpdateFrame() {
  ++frameUpdates;
  MarkupVolumeIndexSlot().Get().UpdateIfUsed();
}

bool Markup::GetSegment(uint32_t segment, Vector3* first, Vector3* second) const {
  // Three points give segments 0 and 1; on failure both outputs are left untouched.
  if (points == nullptr || segment + 1 >= pointCount) return false;
  *first = points[segment];
  *second = points[segment + 1];
  return true;
}

Vector3 Markup::GetWorldPoint(uint32_t index) const {
  if (points == nullptr || pointCount == 0) return {0.0f, 0.0f, 0.0f, 0.0f};
  const uint32_t last = GetSegmentCount();
  if (index > last) {
    // A caller error: report it, then answer the nearest end point so the caller still
    // reads a point of this markup.
    Log("[World] Markup point %u asked of a markup whose last point is %u (type word 0x%08X)", index, last, typeWord);
    index = last;
  }
  return transform != nullptr ? TransformPoint(points[index], *transform) : points[index];
}

// Runs from the first point to the second as stored: transform is not applied, the length is not
// normalised, and fewer than two points give zero.
Vector3 Markup::GetDirection() const {
  Vector3 first, second;
  if (!GetSegment(0, &first, &second)) return {0.0f, 0.0f, 0.0f, 0.0f};
  second.SubAssign(first);
  return second;
}

// Records are reused by constructing over them, never destroyed one by one.
static_assert(std::is_trivially_destructible_v<Markup>);

MarkupManager::MarkupManager()
    : pool_(static_cast<Markup*>(GameHeap().Alloc(sizeof(Markup) * kCapacity, kMemMisc))) {
  // Pushed in index order on the front: the last record is handed out first.
  for (uint32_t i = 0; i < kCapacity; ++i) {
    Markup* record = new (&pool_[i]) Markup;
    record->next = freeList_;
    freeList_ = record;
  }
  freeCount_ = kCapacity;
}

// Links are cleared before the pool goes, since their holders could otherwise point into freed
// memory.
MarkupManager::~MarkupManager() {
  for (Markup* markup : markups_) {
    if (markup->link != nullptr) *markup->link = nullptr;
  }
  GameHeap().Free(pool_);
}

Markup* MarkupManager::NewMarkup() {
  Markup* markup = freeList_;
  if (markup == nullptr) return nullptr;
  // The next pointer has to be read before the record is constructed over.
  freeList_ = markup->next;
  --freeCount_;
  return new (markup) Markup;
}

uint32_t MarkupManager::GetPoolIndex(const Markup* markup) const {
  // Unsigned wrap turns an address below the pool into a huge offset, so one comparison rejects
  // both sides; kCapacity as the answer means not a pool record.
  const uintptr_t offset = reinterpret_cast<uintptr_t>(markup) - reinterpret_cast<uintptr_t>(pool_);
  if (markup == nullptr || offset >= sizeof(Markup) * kCapacity) return kCapacity;
  return static_cast<uint32_t>(offset / sizeof(Markup));
}

uint32_t MarkupManager::IndexOf(const Markup* markup) const {
  for (uint32_t i = 0; i < markups_.Count(); ++i) {
    if (markups_[i] == markup) return i;
  }
  return markups_.Count();
}

void MarkupManager::Add(Markup* markup) {
  if (markup == nullptr || IndexOf(markup) != markups_.Count()) return;
  markups_.PushBack(markup);
  OnMarkupAdded(markup);
}

void MarkupManager::Remove(Markup* markup) {
  const uint32_t at = IndexOf(markup);
  // An unlisted markup is left alone, so a repeated Remove cannot push one record onto the free
  // list twice.
  if (at == markups_.Count()) return;
  OnMarkupRemoved(markup);
  markups_.EraseAt(at);
  if (markup->link != nullptr) *markup->link = nullptr;
  if (GetPoolIndex(markup) != kCapacity) {
    markup->next = freeList_;
    freeList_ = markup;
    ++freeCount_;
  }
}

Markup* MarkupManager::FindMarkupOf(const Instance* owner) const {
  for (Markup* markup : markups_) {
    if (markup->owner == owner) return markup;
  }
  return nullptr;
}

// Extents are half sizes: on one axis, centre 10 with extent 2 gives a box from 8 to 12.
void MarkupManager::UpdateSpatialEntry(Markup* markup, const Vector3& centre, const Vector3& extents) {
  markup->worldMin = centre;
  markup->worldMin.SubAssign(extents);
  markup->worldMax = centre;
  markup->worldMax += extents;
}

MarkupManager* GetMarkupManager() { return g_manager; }

void SetMarkupManager(MarkupManager* manager) { g_manager = manager; }

void AddMarkup(Markup* markup) {
  if (g_manager != nullptr) g_manager->Add(markup);
}

void MoveMarkup(Markup* markup) {
  if (g_manager != nullptr) g_manager->OnMarkupMoved(markup);
}

void RemoveMarkup(Markup* markup) {
  if (g_manager != nullptr) g_manager->Remove(markup);
}

}  // namespace zyn
