/*
 * Runs the collision world: it owns the broad phase and the entry pool, keeps a linked list of
 * static items, and casts segments or swept geometry against both static and dynamic shapes. The
 * cast variants all end in RayCast, which marks the ignored instances, queries statics, then
 * queries dynamics up to the static hit, and clears its marks. The filter callbacks get the world
 * as an opaque pointer and read the cast's flags, filters and pick from its members, so these must
 * be set before a query starts. Init has to run before items are added or queries are made.
 */
#include "engine/collision/CollisionWorld.h"

#include <cassert>

#include "engine/collision/CollisionModel.h"
#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/EntryInstances.h"
#include "engine/collision/rays/RayFilters.h"
#include "engine/collision/geometry/SegmentQueries.h"
#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/log/Log.h"

namespace zyn {
namespace {

/// A world that is not set up yet.
constexpr CollisionWorldSettings kUnsetWorld{0, 100, 10000};
/// The capacities the game's world runs with.
constexpr CollisionWorldSettings kGameWorld{1900, 500, 10000};
/// Ignored instances are marked through their attachments at most this deep.
constexpr uint32_t kMaxMarkDepth = 16;
/// Collide component flag: the dynamic filter rejects the instance's shapes for this cast.
constexpr uint32_t kIgnoredByCast = 0x1;

// Planes and free entries fall through to kNothing.
RayQuery::Kind QueryKindOf(uint8_t entryType) {
  switch (entryType) {
    case kEntryBox:
      return RayQuery::kBox;
    case kEntryCapsule:
      return RayQuery::kCapsule;
    case kEntrySphere:
      return RayQuery::kSphere;
    case kEntryConvex:
      return RayQuery::kConvex;
    default:
      return RayQuery::kNothing;
  }
}

}  // namespace

ServiceSlot<EntryInstances>& EntryInstancesSlot() {
  // Declared before the slot that refers to it, so it is built first and destroyed last.
  static NoEntryInstances least;
  static ServiceSlot<EntryInstances> slot(least);
  return slot;
}

CollisionWorld::CollisionWorld() : settings_(kUnsetWorld) {}

CollisionWorld::CollisionWorld(const CollisionWorldSettings& settings) : settings_(kUnsetWorld) { Init(settings); }

CollisionWorld::~CollisionWorld() { Destroy(); }

// Anything from an earlier set-up is dropped first, so a world can be initialised again. The pool
// takes the broad phase's pointer, so the broad phase must exist before it. The thread calling
// Init becomes the one allowed to cast.
void CollisionWorld::Init(const CollisionWorldSettings& settings) {
  Destroy();
  settings_ = settings;
  broadPhase_ = std::make_unique<BroadPhase>(
      BroadPhaseSettings{settings.geometryEntries, settings.flatEntries, settings.staticItems});
  pool_ = std::make_unique<CollisionEntryPool>(settings.geometryEntries, broadPhase_.get());
  castingThread_ = std::this_thread::get_id();
}

// The pool goes first because it was given a pointer to the broad phase. Static items belong to
// their callers and are not freed; the list merely forgets them.
void CollisionWorld::Destroy() {
  pool_.reset();
  broadPhase_.reset();
  staticHead_ = nullptr;
  staticCount_ = 0;
}

// The item is linked only after the model check and the broad phase have both accepted it, so a
// refusal leaves the list and count unchanged. The list stores the item's address: it must stay in
// place until removed, and must not be added again while listed.
bool CollisionWorld::AddStaticItem(StaticCollisionItem& item) {
  const char* reason = nullptr;
  if (item.model == nullptr || !ValidateCollisionModel(*item.model, &reason)) {
    Log("Static collision item refused: %s\n", item.model == nullptr ? "no model" : reason);
    return false;
  }
  if (!broadPhase_->AddStaticItem(item)) return false;
  item.previous = nullptr;
  item.next = staticHead_;
  if (staticHead_ != nullptr) staticHead_->previous = &item;
  staticHead_ = &item;
  ++staticCount_;
  return true;
}

// An item without a broad-phase item counts as not added, so removing it does nothing. An item
// with no previous one is the head, and the head then moves to its successor.
void CollisionWorld::RemoveStaticItem(StaticCollisionItem& item) {
  if (item.broadPhaseItem == nullptr) return;
  if (item.previous != nullptr) {
    item.previous->next = item.next;
  } else {
    staticHead_ = item.next;
  }
  if (item.next != nullptr) item.next->previous = item.previous;
  item.previous = item.next = nullptr;
  broadPhase_->RemoveStaticItem(item);
  --staticCount_;
}

uint32_t CollisionWorld::QueryStaticItems(const Vector3& minimum, const Vector3& maximum, StaticCollisionItem** out,
                                          uint32_t capacity) const {
  return broadPhase_->QueryStatic({minimum, maximum}, out, capacity);
}

// The installed filters and ignore marks are not consulted here.
uint32_t CollisionWorld::QueryShapes(const Vector3& minimum, const Vector3& maximum, CollisionGeomEntry** out,
                                     uint32_t capacity) const {
  return broadPhase_->QueryBox({minimum, maximum}, out, capacity);
}

// A null filter accepts every item.
bool CollisionWorld::AcceptStaticItem(StaticCollisionItem* item, void* world) {
  const auto* self = static_cast<const CollisionWorld*>(world);
  return self->staticFilter_ == nullptr || self->staticFilter_(*item, self->castFlags_);
}

// The dynamic filter decides first; the pick is asked only about entries it lets through.
bool CollisionWorld::AcceptEntry(CollisionGeomEntry* entry, void* world) {
  const auto* self = static_cast<const CollisionWorld*>(world);
  if (self->dynamicFilter_ != nullptr && !self->dynamicFilter_(*entry, self->castFlags_)) return false;
  return self->pick_.accept == nullptr || self->pick_.accept(*entry, self->pick_.word);
}

// The pick narrows dynamic entries only, so a static item can still be hit and shorten the cast.
// The outer pick is put back afterwards, which lets such calls nest.
bool CollisionWorld::RayCastPicking(uint32_t flags, const Vector3& start, const Vector3& end, RayHit* hit,
                                    Instance* ignore, const Geom* sweep, const EntryPick& pick) {
  const EntryPick outer = pick_;
  pick_ = pick;
  const bool hitSomething = RayCast(flags, start, end, hit, ignore, sweep);
  pick_ = outer;
  return hitSomething;
}

// Both installed filters are replaced for this cast. Passing null therefore means no filter, not
// the installed one.
bool CollisionWorld::RayCastWithFilters(uint32_t flags, const Vector3& start, const Vector3& end, RayHit* hit,
                                        Instance* ignore, StaticRayFilter staticFilter,
                                        DynamicRayFilter dynamicFilter) {
  const StaticRayFilter installedStatic = staticFilter_;
  const DynamicRayFilter installedDynamic = dynamicFilter_;
  staticFilter_ = staticFilter;
  dynamicFilter_ = dynamicFilter;
  const bool hitSomething = RayCast(flags, start, end, hit, ignore, nullptr);
  staticFilter_ = installedStatic;
  dynamicFilter_ = installedDynamic;
  return hitSomething;
}

bool CollisionWorld::RayCast(uint32_t flags, const Vector3& start, const Vector3& end, RayHit* hit, Instance* ignore,
                             const Geom* sweep) {
  assert(std::this_thread::get_id() == castingThread_ && "casts mark instances: the world's own thread only");
  RayHit local{};
  // A disabled cast still clears the caller's hit, and returns before anything is marked, so there
  // is nothing to undo.
  if ((flags & rayflags::kEnabled) == 0) {
    *hit = local;
    return false;
  }
  if (ignore != nullptr) MarkIgnored(ignore, 0, marked_);
  // Set before the queries, since both accept callbacks read it.
  castFlags_ = flags;
  Vector3 dynamicEnd = end;
  // Dynamic fractions are measured along the shortened segment and must be scaled back to the
  // whole. For a plain ray with a static hit at 0.4, a dynamic hit halfway to it has fraction 0.5
  // and is reported as 0.4 x 0.5 = 0.2. Without a static hit the scale stays 1.
  float scale = 1.0f;
  if ((flags & rayflags::kStaticSet) != 0) {
    const StaticSegmentFilter filter{&AcceptStaticItem, this, 0xff};
    if (QueryStaticSegment(*broadPhase_, &local, start, end, filter, sweep)) {
      local.kind = kRayHitStatic;
      local.entry = nullptr;
      dynamicEnd = local.point;
      scale = local.fraction;
    }
  }
  if ((flags & rayflags::kDynamicSet) != 0) {
    DynamicSegmentFilter filter;
    filter.acceptEntry = entryFilter_;
    filter.acceptUser = &AcceptEntry;
    filter.userWord = this;
    RayHit dynamic{};
    if (QueryDynamicSegment(*broadPhase_, *pool_, &dynamic, start, dynamicEnd, filter, sweep)) {
      // A dynamic hit found here replaces the static one, so the static primitive and item are
      // cleared.
      local.point = dynamic.point;
      local.normal = dynamic.normal;
      local.fraction = scale * dynamic.fraction;
      local.kind = kRayHitDynamic;
      local.entry = dynamic.entry;
      local.primitive = nullptr;
      local.staticItem = nullptr;
    }
  }
  *hit = local;
  // Marks left set would carry over into later casts.
  UnmarkIgnored(marked_);
  return local.kind != kRayHitNothing;
}

// After a dynamic hit or a miss, both copied pointers are null.
bool CollisionWorld::RayCastSimple(uint32_t flags, const Vector3& start, const Vector3& end, SimpleRayHit* hit,
                                   Instance* ignore) {
  const bool found = RayCast(flags, start, end, &hit->hit, ignore, nullptr);
  hit->primitive = hit->hit.primitive;
  hit->staticItem = hit->hit.staticItem;
  return found;
}

// The query is input and output: a reported hit overwrites its end with the hit point, so reset
// the end before casting the same query again. A miss leaves the end as it was.
void CollisionWorld::RayCastQuery(uint32_t flags, RayQuery* query, Instance* ignore) {
  RayHit hit;
  RayCast(flags, query->start, query->end, &hit, ignore, nullptr);
  const auto nothing = [query] {
    query->kind = RayQuery::kNothing;
    query->primitive = nullptr;
    query->normal = {};
    query->instance = nullptr;
  };
  if (hit.kind == kRayHitStatic) {
    query->normal = hit.normal;
    query->end = hit.point;
    query->primitive = hit.primitive;
    query->staticItem = hit.staticItem;
    query->kind = RayQuery::kStatic;
    query->segmentIndex = -1;
    return;
  }
  if (hit.kind != kRayHitDynamic) {
    nothing();
    query->entry = nullptr;
    return;
  }
  query->entry = hit.entry;
  Instance* instance = nullptr;
  const CollisionPrimRef* primitive = nullptr;
  // An entry without a shape user reports kNothing, yet query->entry still names the entry that
  // was hit.
  if (!GetEntryInstances().GetShapeUser(*hit.entry, &instance, &primitive)) {
    nothing();
    return;
  }
  query->kind = QueryKindOf(hit.entry->type);
  query->instance = instance;
  query->primitive = primitive;
  query->segmentIndex = primitive != nullptr ? primitive->segment : -1;
  query->end = hit.point;
  query->normal = hit.normal;
}

// Marks an instance and its attachments depth first, recording each word it changes so that the
// same list can clear it. An exempt instance is passed over with everything attached to it. One
// without collide flags, or marked already, adds no record, but its children are still visited.
void CollisionWorld::MarkIgnored(Instance* instance, uint32_t depth, MarkedFlags& marks) {
  EntryInstances& instances = GetEntryInstances();
  if (depth == 0 && instances.IgnoreExempt(*instance)) return;
  // A word marked already (by the held exclusions) stays theirs to clear.
  if (uint32_t* flags = instances.CollideFlags(*instance); flags != nullptr && (*flags & kIgnoredByCast) == 0) {
    if (marks.count == kMaxMarked) {
      Log("Ray cast: more than %u instances to ignore; the rest stay visible\n", kMaxMarked);
      return;
    }
    *flags |= kIgnoredByCast;
    marks.words[marks.count++] = flags;
  }
  // An instance at depth 16 is itself marked; its children are not.
  if (depth == kMaxMarkDepth) return;
  for (Instance* child = instances.FirstChild(*instance); child != nullptr; child = instances.NextSibling(*child)) {
    if (!instances.IgnoreExempt(*child)) MarkIgnored(child, depth + 1, marks);
  }
}

// Clears one bit and leaves the rest of each flag word alone.
void CollisionWorld::UnmarkIgnored(MarkedFlags& marks) {
  while (marks.count > 0) *marks.words[--marks.count] &= ~kIgnoredByCast;
}

// These marks persist across casts until RestoreExcludedInstances. The list holds pointers to the
// flag words, so they must stay valid until then. Repeated calls add up, and one restore clears
// them all.
void CollisionWorld::ExcludeInstanceTree(Instance* instance) {
  if (instance != nullptr) MarkIgnored(instance, 0, excluded_);
}

void CollisionWorld::RestoreExcludedInstances() { UnmarkIgnored(excluded_); }

namespace {
CollisionWorld* g_gameCollisionWorld = nullptr;
}  // namespace

// The standing world is built on the first call that finds no game world set, and that caller's
// thread becomes its casting thread.
CollisionWorld& GetCollisionWorld() {
  if (g_gameCollisionWorld != nullptr) return *g_gameCollisionWorld;
  static CollisionWorld standing(kGameWorld);
  return standing;
}

// The pointer is not owned. Pass null, which brings back the standing world, before the given
// world is destroyed. Items are not moved from one world to the other.
void UseGameCollisionWorld(CollisionWorld* world) { g_gameCollisionWorld = world; }

bool RayCastGameWorld(uint32_t flags, const Vector3& start, const Vector3& end, SimpleRayHit* hit, Instance* ignore) {
  return GetCollisionWorld().RayCastSimple(flags, start, end, hit, ignore);
}

}  // namespace zyn
