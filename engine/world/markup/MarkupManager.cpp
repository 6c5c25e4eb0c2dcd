/*
 * Runs one fixed pool of markup records that move between a free list and two in-use lists, world
 * and attached. A record's position in the pool is its identity: the volume index packs it into
 * volume keys and the network mirror is told of markups by it. Lookups walk the world list before
 * the attached one, while overlap queries start from the index's keys. Movement recomputes boxes
 * and queues them on the index, which the per-frame step updates once at the end. Removal tells
 * the mirror and clears the holder before the record returns to the free list.
 */
#include "engine/world/markup/MarkupManager.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <type_traits>

#include "engine/core/memory/MemorySystem.h"
#include "engine/core/time/Clock.h"
#include "engine/instance/Instance.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/components/MarkupComponent.h"
#include "engine/world/markup/MarkupServices.h"
#include "engine/world/markup/MarkupVolumeIndex.h"

namespace zyn {
namespace {

// Not owned: installing another manager only replaces this pointer.
MarkupManager* g_manager = nullptr;  // main thread only

// The low 16 bits of a volume key are the pool index, so kCapacity (3000) must stay below 65536.
// The high 16 bits are the segment.
constexpr uint32_t kPoolIndexMask = 0xFFFF;
constexpr uint32_t kPairKeyCapacity = 1024;
constexpr float kSweepFrames = 30.0f;

// An intro id of 0 accepts any markup, even one without an owner. Any other id rejects ownerless
// markups.
bool IntroMatches(const Markup& markup, uint32_t introId) {
  return introId == 0 || (markup.owner != nullptr && markup.owner->uniqueId == introId);
}

Vector3 MarkupBoxLower(const Vector3& a, const Vector3& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z), 0.0f};
}
Vector3 MarkupBoxUpper(const Vector3& a, const Vector3& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z), 0.0f};
}
Vector3 MarkupSum(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }

// Each axis is tested by itself, so the vector's length may slightly exceed the tolerance.
bool OffsetNearZero(const Vector3& v) {
  return std::fabs(v.x) <= kMarkupPointTolerance && std::fabs(v.y) <= kMarkupPointTolerance &&
         std::fabs(v.z) <= kMarkupPointTolerance;
}

}  // namespace

// Records are reused by constructing over them, never destroyed one by one.
static_assert(std::is_trivially_destructible_v<Markup>);

// The markup must not be on a list, because its old links are overwritten without being followed.
void MarkupList::PushFront(Markup* markup) {
  markup->prev = nullptr;
  markup->next = head_;
  if (head_ != nullptr) head_->prev = markup;
  head_ = markup;
  ++count_;
}

// The markup must be on this very list: a null prev is taken to mean it is the head, and the count
// drops without a check.
void MarkupList::Unlink(Markup* markup) {
  if (markup->prev != nullptr) markup->prev->next = markup->next;
  else head_ = markup->next;
  if (markup->next != nullptr) markup->next->prev = markup->prev;
  markup->prev = markup->next = nullptr;
  --count_;
}

Markup* MarkupList::PopFront() {
  Markup* markup = head_;
  if (markup != nullptr) Unlink(markup);
  return markup;
}

MarkupManager::MarkupManager()
    : pool_(static_cast<Markup*>(GameHeap().Alloc(sizeof(Markup) * kCapacity, kMemMisc))) {
  // Pushed in index order on the front: the last record is handed out first.
  for (uint32_t i = 0; i < kCapacity; ++i) freeList_.PushFront(new (&pool_[i]) Markup);
}

MarkupManager::~MarkupManager() {
  // Holders are words outside the pool that point at records, so they are cleared before the
  // memory goes.
  for (const MarkupList* list : {&worldList_, &attachedList_}) {
    for (Markup* markup = list->First(); markup != nullptr; markup = markup->next) ClearHolder(markup);
  }
  GameHeap().Free(pool_);
}

uint32_t MarkupManager::GetPoolIndex(const Markup* markup) const {
  // The subtraction is unsigned, so an address below the pool wraps to a huge offset and fails the
  // range test. The remainder test rejects pointers into the middle of a record: an offset of two
  // records gives 2, two records and 4 bytes gives kCapacity.
  const uintptr_t offset = reinterpret_cast<uintptr_t>(markup) - reinterpret_cast<uintptr_t>(pool_);
  if (markup == nullptr || offset >= sizeof(Markup) * kCapacity || offset % sizeof(Markup) != 0) return kCapacity;
  return static_cast<uint32_t>(offset / sizeof(Markup));
}

// Takes a plain function pointer, so the lambdas passed in capture nothing and read their query
// through `context`.
Markup* MarkupManager::FindFirst(bool (*match)(const Markup&, const void*), const void* context) const {
  for (const MarkupList* list : {&worldList_, &attachedList_}) {
    for (Markup* markup = list->First(); markup != nullptr; markup = markup->next) {
      if (match(*markup, context)) return markup;
    }
  }
  return nullptr;
}

namespace {
struct IdQuery {
  int16_t id;
  uint32_t introId;
};
}  // namespace

Markup* MarkupManager::FindMarkup(int16_t id, uint32_t introId) const {
  const IdQuery query{id, introId};
  return FindFirst(
      [](const Markup& markup, const void* context) {
        const IdQuery& q = *static_cast<const IdQuery*>(context);
        return markup.unitRecord != nullptr && markup.unitRecord->markupId == q.id && IntroMatches(markup, q.introId);
      },
      &query);
}

Markup* MarkupManager::FindMarkupByDataId(int16_t id, uint32_t introId) const {
  const IdQuery query{id, introId};
  return FindFirst(
      [](const Markup& markup, const void* context) {
        const IdQuery& q = *static_cast<const IdQuery*>(context);
        return markup.data != nullptr && markup.data->markupId == q.id && IntroMatches(markup, q.introId);
      },
      &query);
}

Markup* MarkupManager::FindMarkupByOwner(const Instance* owner) const {
  // Only attached markups are searched; a world markup with this owner is not found here.
  for (Markup* markup = attachedList_.First(); markup != nullptr; markup = markup->next) {
    if (markup->owner == owner) return markup;
  }
  return nullptr;
}

Markup* MarkupManager::FindMarkupNear(uint32_t requiredFlags, uint32_t key, const Vector3& point,
                                      float maxDistance) const {
  Markup* best = nullptr;
  // Starts above the limit so that a markup exactly at maxDistance passes the strict comparison
  // below. With a limit of 5 the start is 6: a first markup at 5 is taken, a second at 5 is not.
  float bestDistance = maxDistance + 1.0f;
  for (const MarkupList* list : {&worldList_, &attachedList_}) {
    for (Markup* markup = list->First(); markup != nullptr; markup = markup->next) {
      if ((markup->flags & requiredFlags) != requiredFlags) continue;
      // A key match wins at once, even over a nearer markup already found. The data's id is
      // compared as 16 unsigned bits, so a stored -1 matches key 65535.
      if (key != 0 && ((markup->owner != nullptr && markup->owner->uniqueId == key) ||
                       (markup->data != nullptr && static_cast<uint16_t>(markup->data->introId) == key))) {
        return markup;
      }
      // A negative limit turns the call into a search by flags and key alone.
      if (maxDistance < 0.0f) continue;
      Vector3 delta = markup->GetWorldPoint(0);
      delta.SubAssign(point);
      delta.w = 0.0f;
      const float distance = delta.Length();
      if (distance <= maxDistance && distance < bestDistance) {
        best = markup;
        bestDistance = distance;
      }
    }
  }
  return best;
}

uint32_t MarkupManager::CollectOverlappingMarkups(Array<Markup*>& out, const MarkupVolume* sensor,
                                                  uint32_t excludeFlags, uint32_t includeFlags) const {
  if (sensor == nullptr) return out.Count();
  uint32_t keys[kPairKeyCapacity];
  // The returned count is capped at the buffer size before it bounds the loop, so entries past
  // 1024 are never read.
  const uint32_t listed = std::min(MarkupVolumeIndexSlot().Get().PairKeys(sensor, keys, kPairKeyCapacity),
                                   kPairKeyCapacity);
  for (uint32_t i = 0; i < listed; ++i) {
    // Key 0x00020005 is segment 2 of pool record 5; only the record matters here.
    Markup* markup = GetMarkup(keys[i] & kPoolIndexMask);
    if (markup == nullptr || markup->data == nullptr) continue;
    if (markup->data->kind == MarkupData::kKindExtraType || !markup->IsActive()) continue;
    if (markup->unit != nullptr && markup->unit->isSubUnit != 0) continue;
    // At least one include flag must be set on the markup, so an includeFlags of 0 lets nothing
    // through.
    if ((markup->flags & (excludeFlags | Markup::kDisabled)) != 0 || (markup->flags & includeFlags) == 0) continue;
    // A markup with several segments can appear under several keys. Entries the caller already had
    // in `out` count as listed too.
    bool listedAlready = false;
    for (Markup* kept : out) listedAlready = listedAlready || kept == markup;
    if (!listedAlready) out.PushBack(markup);
  }
  return out.Count();
}

void MarkupManager::SetInstanceMarkupsEnabled(const Instance* instance, bool on) {
  MarkupComponent* component = FindMarkupComponent(instance);
  if (component == nullptr) return;
  for (Markup* markup : component->entries) markup->SetEnabled(on);
}

void MarkupManager::SetBoxVolume(Markup* markup, const Vector3& centre, const Vector3& halfExtent) {
  if (markup == nullptr || markup->volumes == nullptr) return;
  Vector3 lo = centre, hi = centre;
  lo.SubAssign(halfExtent);
  hi += halfExtent;
  lo.w = hi.w = 0.0f;
  // With centre x 10 and half extent 2 the box runs from 8 to 12. Only the first volume is
  // changed.
  MarkupVolumeIndexSlot().Get().QueueMoved(markup->volumes, {lo, hi});
  markup->stamp = GetFrameNumber();
}

Markup* MarkupManager::AllocMarkup(uint8_t attached) {
  Markup* markup = freeList_.PopFront();
  if (markup == nullptr) return nullptr;
  // Constructing again resets every field left from the last use. It must follow PopFront, which
  // still needs the old links.
  new (markup) Markup;
  // FreeMarkup picks the list to unlink from by this value, so it must not change while the markup
  // is in use.
  markup->attached = attached;
  (attached != 0 ? attachedList_ : worldList_).PushFront(markup);
  return markup;
}

void MarkupManager::ClearHolder(Markup* markup) {
  // The word is cleared only if it still points here; one that has since been given another markup
  // is left alone.
  if (markup->holder != nullptr && *markup->holder == markup) *markup->holder = nullptr;
  markup->holder = nullptr;
}

void MarkupManager::FreeMarkup(Markup* markup) {
  // Null and pointers that are not pool records are ignored. A pool record must still be on the
  // list its `attached` value names.
  if (markup == nullptr || GetPoolIndex(markup) == kCapacity) return;
  markup->ReleaseVolumes();
  // The flag stays set while the record lies on the free list, so a pointer kept elsewhere reads a
  // disabled markup until the record is reused.
  markup->flags |= Markup::kDisabled;
  (markup->attached != 0 ? attachedList_ : worldList_).Unlink(markup);
  freeList_.PushFront(markup);
}

void MarkupManager::FreeMarkupNotify(Markup* markup) {
  if (markup == nullptr) return;
  MirrorRemove(*markup);
  FreeMarkup(markup);
}

void MarkupManager::ReleaseHeldMarkup(Markup* markup) {
  // The holder must point back at the markup. A repeated call therefore does nothing, since the
  // first one cleared the holder.
  if (markup == nullptr || markup->holder == nullptr || *markup->holder != markup) return;
  MirrorRemove(*markup);
  markup->owner = nullptr;
  ClearHolder(markup);
  markup->flags |= Markup::kDisabled;
  FreeMarkup(markup);
}

void MarkupManager::DestroyDataMarkup(Markup* markup) {
  MirrorRemove(*markup);
  // The hook runs while the markup still has its volumes, holder and list links.
  OnMarkupRemoved(markup);
  ClearHolder(markup);
  FreeMarkup(markup);
}

void MarkupManager::PublishNetMirror() {
  MarkupServices& services = MarkupServicesSlot().Get();
  // The flag keeps the result of publishing, so a failed attempt is tried again on the next call.
  if (netMirror_ || !services.IsOfflineOrHost()) return;
  netMirror_ = services.PublishMirror();
}

void MarkupManager::MirrorUpdate(const Markup& markup) {
  MarkupServices& services = MarkupServicesSlot().Get();
  // An update that comes before the mirror has settled is dropped here, not kept for later.
  if (netMirror_ && services.MirrorSettled()) services.MirrorUpdate(GetPoolIndex(&markup), markup);
}

void MarkupManager::MirrorRemove(const Markup& markup) {
  MarkupServices& services = MarkupServicesSlot().Get();
  if (netMirror_ && services.MirrorSettled()) services.MirrorRemove(GetPoolIndex(&markup));
}

void MarkupManager::UpdateAttachedMarkups() {
  MarkupServices& services = MarkupServicesSlot().Get();
  for (Markup* markup = attachedList_.First(); markup != nullptr; markup = markup->next) {
    if (markup->owner == nullptr || markup->data == nullptr) continue;
    Matrix now, before;
    if (!services.OwnerFrame(*markup->owner, markup->data->boneIndex, now) ||
        !services.OwnerPreviousFrame(*markup->owner, markup->data->boneIndex, before)) {
      continue;
    }
    // Owners that stood still cost no box work. The loop reads `next` after this call, so
    // OnMarkupMoved must not free the markup: its links would then lead into the free list.
    if (now.Differs(before)) UpdateMarkupVolumes(markup);
  }
  // Runs once after the loop, when all the moved boxes are queued.
  MarkupVolumeIndexSlot().Get().UpdateIfUsed();
}

void MarkupManager::UpdateMarkupVolumes(Markup* markup) {
  MarkupServices& services = MarkupServicesSlot().Get();
  MarkupVolumeIndex& index = MarkupVolumeIndexSlot().Get();
  Vector3 velocity = {0.0f, 0.0f, 0.0f, 0.0f};
  const MarkupPointBlock* block = markup->Points();
  // The owner's body velocity is preferred. Without one, an attached markup with points uses the
  // travel of its first point between the previous and current frames.
  if (markup->owner != nullptr && !services.OwnerBodyVelocity(*markup->owner, velocity) && markup->attached != 0 &&
      block != nullptr && block->count > 0 && markup->data != nullptr) {
    Matrix now, before;
    if (services.OwnerFrame(*markup->owner, markup->data->boneIndex, now) &&
        services.OwnerPreviousFrame(*markup->owner, markup->data->boneIndex, before)) {
      Vector3 first = block->Points()[0];
      first.w = 0.0f;
      velocity = TransformPoint(first, now);
      velocity.SubAssign(TransformPoint(first, before));
      const float scale = services.FrameTimeScale();
      // A travel of 0.2 at scale 2 gives a velocity of 0.1, and so a sweep of 3 over 30 frames. At
      // scale 0 the travel is kept undivided.
      if (scale > 0.0f) velocity.DivAssign(scale);
    }
  }
  velocity.w = 0.0f;
  markup->velocity = velocity;
  Vector3 sweep = velocity;
  sweep.MulAssign(kSweepFrames);

  if (block != nullptr && markup->segmentCount > 0) {
    const MarkupGrowth growth = GetVolumeGrowth(*markup);
    for (MarkupVolume* volume = markup->volumes; volume != nullptr; volume = index.NextVolume(volume)) {
      // Key 0x00030007 is segment 3 of record 7, boxed around points 3 and 4.
      const int32_t segment = static_cast<int32_t>(index.VolumeKey(volume) >> 16);
      index.QueueMoved(volume, SegmentVolumeBox(markup->GetWorldPoint(segment), markup->GetWorldPoint(segment + 1),
                                                growth, sweep));
    }
  } else if (markup->volumes != nullptr && markup->data != nullptr) {
    const MarkupData& data = *markup->data;
    const Vector3 centre = {data.centre[0], data.centre[1], data.centre[2], 0.0f};
    const Vector3 lo = markup->TransformPoint(
        MarkupSum(centre, {data.boxMinimum[0], data.boxMinimum[1], data.boxMinimum[2], 0.0f}));
    const Vector3 hi = markup->TransformPoint(
        MarkupSum(centre, {data.boxMaximum[0], data.boxMaximum[1], data.boxMaximum[2], 0.0f}));
    // The transform can swap the corners on an axis, so they are sorted again and joined with
    // their swept copies. With lo x 4, hi x 2 and sweep 3 the box runs from 2 to 7.
    index.QueueMoved(markup->volumes, {MarkupBoxLower(MarkupBoxLower(lo, hi), MarkupBoxLower(MarkupSum(lo, sweep), MarkupSum(hi, sweep))),
                                       MarkupBoxUpper(MarkupBoxUpper(lo, hi), MarkupBoxUpper(MarkupSum(lo, sweep), MarkupSum(hi, sweep)))});
  }
  OnMarkupMoved(markup);
}

void MarkupManager::ShiftOrigin(const Vector3& offset) {
  if (OffsetNearZero(offset)) return;
  const uint32_t frame = GetFrameNumber();
  const auto shift = [&offset](float* xyz) {
    xyz[0] += offset.x;
    xyz[1] += offset.y;
    xyz[2] += offset.z;
  };
  // World markups keep world coordinates in their data, so the centre and every point move. A data
  // record must serve one markup only, or it would be shifted once for each.
  for (Markup* markup = worldList_.First(); markup != nullptr; markup = markup->next) {
    markup->stamp = frame;
    if (markup->data == nullptr) continue;
    shift(markup->data->centre);
    if (MarkupPointBlock* block = markup->data->points.Get()) {
      for (int32_t i = 0; i < block->count; ++i) shift(&block->Points()[i].x);
    }
  }
  for (Markup* markup = attachedList_.First(); markup != nullptr; markup = markup->next) {
    markup->stamp = frame;
    // Of the attached markups only box and owner-segment ones have their centre shifted; the
    // points of attached markups stay as they are.
    if (markup->data != nullptr && (markup->flags & (Markup::kBoxMarkup | Markup::kOwnerSegment)) != 0) {
      shift(markup->data->centre);
    }
  }
  // The index shifts its own volumes, so no box is queued again here.
  MarkupVolumeIndexSlot().Get().ShiftOrigin(offset);
}

MarkupManager* GetMarkupManager() { return g_manager; }

void SetMarkupManager(MarkupManager* manager) { g_manager = manager; }

Markup* FindMarkupByDataId(int16_t id, uint32_t introId) {
  return g_manager != nullptr ? g_manager->FindMarkupByDataId(id, introId) : nullptr;
}

}  // namespace zyn
