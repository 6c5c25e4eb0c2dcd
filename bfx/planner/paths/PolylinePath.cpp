/*
 * Turns a corridor of areas into straight pieces and keeps them as world-coordinate entries that
 * game code reads through a handle. BuildSegments works in space coordinates and touches no path
 * object; Create then converts its output and takes one counted reference per entry. The static
 * queries resolve the handle under the middleware lock and give a neutral answer when nothing
 * resolves. The destructor undoes what construction did: the planner's count and the references.
 */
#include "bfx/planner/paths/PolylinePath.h"

#include "bfx/planner/corridor/CorridorSmoothing.h"
#include "bfx/planner/geometry/PlannerPredicates.h"
#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/links/LinkBase.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

// The cast is unchecked, so the handle must be one that was made for a PolylinePath.
const PolylinePath* PathOf(const ResourceHandle& handle) { return static_cast<const PolylinePath*>(handle.Resolve()); }

// The result points into the path's own array, so it is good only while that path lives.
const PolylinePath::Entry* EntryOf(const ResourceHandle& handle, int32_t index) {
  const PolylinePath* path = PathOf(handle);
  if (path == nullptr || index < 0 || index >= path->GetEntries().Count()) return nullptr;
  return &path->GetEntries()[index];
}

}  // namespace

// A space without a planner is accepted; the path is then simply not counted.
PolylinePath::PolylinePath(Space* space, int32_t id) : space_(space), entries_(kCategoryPolylinePaths), id_(id) {
  if (Planner* planner = GetPlanner(space_)) planner->CountPolylinePath(1);
}

PolylinePath::~PolylinePath() {
  const MiddlewareLock lock;
  if (Planner* planner = GetPlanner(space_)) planner->CountPolylinePath(-1);
  // Append took a separate reference for each entry, so each non-null pointer is given back
  // exactly once, even where two entries share an area.
  for (int32_t i = entries_.Count() - 1; i >= 0; --i) {
    Entry& entry = entries_[i];
    if (entry.link != nullptr) entry.link->Release();
    if (entry.area != nullptr) entry.area->Drop();
    entry.link = nullptr;
    entry.area = nullptr;
  }
  entries_.ClearAndFree();
}

PolylinePath* PolylinePath::Create(Space* space, int32_t id, const PathSegmentList& segments) {
  const MiddlewareLock lock;
  auto* path = new (kCategoryPolylinePaths) PolylinePath(space, id);
  if (segments.Count() > 0) path->entries_.Grow(segments.Count());
  for (const PathSegment& segment : segments) path->Append(segment);
  return path;
}

// A walk segment must carry an area and a link segment a link, since each is dereferenced here
// without a test. The fields of the other kind keep the zeros and nulls set first, which is what
// the destructor tests.
void PolylinePath::Append(const PathSegment& segment) {
  Entry entry{space_, segment.kind, space_->LocalToWorld(segment.start), space_->LocalToWorld(segment.end),
              {}, 0, 0, nullptr, nullptr};
  if (segment.kind == kSegmentLink) {
    Vec3 up;
    GetUpVector(&up);
    entry.normal = TransformDirection(up, space_->GetSpaceToWorld());
    entry.userWordA = segment.link->params.m_userFlags;
    entry.userWordB = segment.link->params.m_userWord;
    entry.link = HandleTargetBase::GetHandle(segment.link);
  } else {
    entry.normal = TransformDirection(segment.area->GetNormal(), space_->GetSpaceToWorld());
    entry.userWordA = segment.area->areaFlags;
    // The entry holds the area's handle block rather than the area itself, so IsValid can later
    // ask the block whether the area is still there.
    entry.area = AreaHandleBlock::GetOrCreate(segment.area);
  }
  entries_.Push(entry);
}

void PolylinePath::BuildSegments(const Vec3& onFirst, const Vec3& start, const Vec3& onLast, AreaList* path,
                                 const AreaFilter& filter, const PolylineOptions& options, PathSegmentList* segments) {
  PathPointList points(kCategoryPaths);
  if (!FindCorridorCorners(onFirst, onLast, path, filter, options.reroute != 0, &points) || points.Count() == 0) {
    return;
  }
  // The list may already hold pieces from earlier calls; this index marks where the ones of this
  // call begin.
  const int32_t first = segments->Count();
  segments->Grow(first + points.Count() + 1);
  // A request that began off the area walks onto it first.
  const bool walksOn = PlanarDistanceExceeds(points[0].position, start, *(*path)[0]);
  if (walksOn) segments->Push({kSegmentWalk, start, points[0].position, (*path)[0], nullptr});
  // Each pair of neighbouring points makes one piece, its kind decided by the earlier point. Four
  // points give three pieces, or four when the walk onto the area was pushed before them. A link
  // comes from the earlier point, a walk's area from the later one.
  for (int32_t i = 0; i + 1 < points.Count(); ++i) {
    const PathPoint& from = points[i];
    const PathPoint& to = points[i + 1];
    if (from.kind == kPathPointLinkEntry) {
      segments->Push({kSegmentLink, from.position, to.position, nullptr, from.halfLink->link});
    } else {
      segments->Push({kSegmentWalk, from.position, to.position, to.area, nullptr});
    }
  }
  // Without the extra walk, the first piece is stretched to begin exactly at `start`. A lone point
  // makes no piece, and the count test then keeps this from writing to an entry that is not there.
  if (!walksOn && segments->Count() > first) (*segments)[first].start = start;
}

bool PolylinePath::IsValid(const ResourceHandle& handle) {
  const MiddlewareLock lock;
  const PolylinePath* path = PathOf(handle);
  if (path == nullptr || path->entries_.Count() == 0) return false;
  // Only walks are tested; a link entry does not make the path invalid.
  for (const Entry& entry : path->entries_) {
    if (entry.kind == kSegmentWalk && (entry.area == nullptr || entry.area->GetArea() == nullptr)) return false;
  }
  return true;
}

float PolylinePath::GetLength(const ResourceHandle& handle) {
  const MiddlewareLock lock;
  const PolylinePath* path = PathOf(handle);
  if (path == nullptr) return 0.0f;
  float length = 0.0f;
  // Lengths are measured in three dimensions, so climbing counts: an entry from (0,0,0) to (3,4,0)
  // adds 5.
  for (const Entry& entry : path->entries_) length += Vec3Length(entry.end - entry.start);
  return length;
}

}  // namespace bfx

namespace bfx {

int32_t PolylinePath::GetEntryCount(const ResourceHandle& handle) {
  const MiddlewareLock lock;
  const PolylinePath* path = PathOf(handle);
  return path != nullptr ? path->entries_.Count() : 0;
}

// The answer -1 cannot be mistaken for a kind, as those are 0 and 1.
int32_t PolylinePath::GetEntryKind(const ResourceHandle& handle, int32_t index) {
  const MiddlewareLock lock;
  const Entry* entry = EntryOf(handle, index);
  return entry != nullptr ? entry->kind : -1;
}

const PolylinePath::Entry* PolylinePath::GetWalkEntry(const ResourceHandle& handle, int32_t index) {
  const MiddlewareLock lock;
  const Entry* entry = EntryOf(handle, index);
  return entry != nullptr && entry->kind == kSegmentWalk ? entry : nullptr;
}

const Vec3& PolylinePath::Entry::GetStart() const {
  { const MiddlewareLock lock; }
  return start;
}

const Vec3& PolylinePath::Entry::GetEnd() const {
  { const MiddlewareLock lock; }
  return end;
}

}  // namespace bfx
