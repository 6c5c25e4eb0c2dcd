#include "engine/collision/CollisionEntryPool.h"

#include "engine/collision/broadphase/EntryBroadPhase.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/collision/geometry/Mpr.h"
#include "engine/collision/geometry/VectorOps.h"

namespace zyn {
namespace {

/// The geometry sweep's tolerance and budget.
constexpr float kSweepTolerance = 1.0f;
constexpr int32_t kSweepBudget = 10;

}  // namespace

CollisionEntryPool::CollisionEntryPool(uint32_t capacity, EntryBroadPhase* broadPhase)
    : capacity_(capacity), broadPhase_(broadPhase), entries_(std::make_unique<CollisionGeomEntry[]>(capacity)) {
  for (uint32_t i = 0; i < capacity_; ++i) {
    CollisionGeomEntry* entry = &entries_[i];
    *entry = {};
    Reset(entry, nullptr);
    entry->next = i + 1 < capacity_ ? &entries_[i + 1] : nullptr;
  }
  freeHead_ = capacity_ != 0 ? &entries_[0] : nullptr;
}

EntryBroadPhase& CollisionEntryPool::BroadPhaseInForce() const {
  return broadPhase_ != nullptr ? *broadPhase_ : GetEntryBroadPhase();
}

CollisionEntryPool::~CollisionEntryPool() {
  while (activeHead_ != nullptr) FreeEntry(activeHead_);
}

void CollisionEntryPool::Reset(CollisionGeomEntry* entry, EntryBroadPhase* broadPhase) {
  entry->position = {};
  entry->previousPosition = {};
  entry->orientation = {0.0f, 0.0f, 0.0f, 1.0f};
  entry->owner = nullptr;
  entry->type = kEntryFree;
  entry->filter.collideMask = 0;
  entry->filter.excludeMask = 0;
  entry->filter.category = 0;
  entry->radius = 0.0f;
  entry->geometry = nullptr;
  entry->handle = nullptr;
  entry->flags = CollisionGeomEntry::kNewFlags;
  entry->flat = 0;
  entry->previous = nullptr;
  entry->broadPhase = broadPhase;
}

CollisionGeomEntry* CollisionEntryPool::AllocEntry() {
  CollisionGeomEntry* entry = freeHead_;
  if (entry == nullptr) return nullptr;
  freeHead_ = entry->next;
  Reset(entry, &BroadPhaseInForce());
  entry->next = activeHead_;
  if (activeHead_ != nullptr) activeHead_->previous = entry;
  activeHead_ = entry;
  ++activeCount_;
  return entry;
}

void CollisionEntryPool::FreeEntry(CollisionGeomEntry* entry) {
  if (entry == nullptr) return;
  if (entry->handle != nullptr) {
    entry->broadPhase->Remove(entry->handle);
    entry->handle = nullptr;
  }
  delete entry->geometry;
  entry->geometry = nullptr;
  if (entry->previous != nullptr) entry->previous->next = entry->next;
  if (entry->next != nullptr) entry->next->previous = entry->previous;
  if (activeHead_ == entry) activeHead_ = entry->next;
  entry->previous = nullptr;
  entry->next = freeHead_;
  freeHead_ = entry;
  --activeCount_;
  CollisionGeomEntry* keepNext = entry->next;
  Reset(entry, nullptr);
  entry->next = keepNext;
}

CollisionGeomEntry* CollisionEntryPool::SweepGeom(const Geom& geometry, const Vector3& start, const Vector3& end,
                                                  const EntrySweepFilter* filter, Vector3* point, Vector3* normal,
                                                  float* fraction) {
  Vector3 low, high;
  geometry.GetBounds(&low, &high);
  low = vec::Sub(low, geometry.position);
  high = vec::Sub(high, geometry.position);
  const Aabb query{vec::Add(vec::Min(start, end), low), vec::Add(vec::Max(start, end), high)};
  CollisionGeomEntry* candidates[kSweepCandidates];
  const uint32_t count = BroadPhaseInForce().QueryShapes(query, candidates, kSweepCandidates);
  // The geometry's origin moves from start to end: its offsets from where it stands.
  const Vector3 from = vec::Sub(start, geometry.position);
  const Vector3 to = vec::Sub(end, geometry.position);
  const PlacedGeom moving(geometry);
  CollisionGeomEntry* nearest = nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    CollisionGeomEntry* entry = candidates[i];
    if (filter != nullptr && filter->accept != nullptr && !filter->accept(entry, filter->userWord)) continue;
    const std::unique_ptr<Geom> shape = entry->CreateGeom();
    if (!shape) continue;
    SweepHit hit;
    if (!ConvexSweep(PlacedGeom(*shape), moving, from, to, *fraction, kSweepTolerance, kSweepBudget, &hit)) continue;
    *fraction = hit.fraction;
    if (point != nullptr) *point = hit.point;
    if (normal != nullptr) *normal = hit.normal;
    nearest = entry;
  }
  return nearest;
}

}  // namespace zyn
