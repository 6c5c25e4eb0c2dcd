#pragma once
// A route as straight entries in world coordinates, handed to game code through a resource
// handle: walks across single areas and traversals of links, each entry holding a counted
// reference to its area or link, so the path can tell when an area it walks has gone. The
// planner counts its live polyline paths.
//
//   bfx::PathSegmentList segments(bfx::kCategoryPolylinePaths);
//   bfx::PolylinePath::BuildSegments(onFirst, start, onLast, areas, filter, options, &segments);
//   bfx::ResourceHandle route;
//   bfx::MakeResourceHandle(&route, bfx::PolylinePath::Create(space, id, segments));   // owns the path
//   if (bfx::PolylinePath::IsValid(route)) length = bfx::PolylinePath::GetLength(route);

#include <cstdint>

#include "bfx/planner/paths/Path.h"
#include "bfx/planner/paths/PathSegment.h"
#include "bfx/planner/paths/PolylineOptions.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/handles/HandleTargetBase.h"

namespace bfx {

class AreaHandleBlock;
class HandleBlock;
class ResourceHandle;
class Space;
struct AreaFilter;

class PolylinePath final : public HandleTargetBase {
 public:
  struct Entry {
    Space* space;
    /// kSegmentWalk or kSegmentLink.
    int32_t kind;
    Vec3 start;
    Vec3 end;
    /// The area's unit plane normal for a walk; the up vector for a link (world axes).
    Vec3 normal;
    /// The area's flag word for a walk; the link's user flags for a link.
    uint32_t userWordA;
    /// 0 for a walk; the link's user word for a link.
    uint32_t userWordB;
    /// Counted; null for a link.
    AreaHandleBlock* area;
    /// Counted; null for a walk.
    HandleBlock* link;

    /// The entry's start, once any write of the worker has finished (the lock is taken
    /// and left first).
    const Vec3& GetStart() const;
    const Vec3& GetEnd() const;
  };

  /// A path of one entry per segment (space coordinates turned into world ones), counted
  /// in the space's planner. Under the lock.
  static PolylinePath* Create(Space* space, int32_t id, const PathSegmentList& segments);
  /// Appends to `segments` the walks and link traversals of `path` from `onFirst` (on its
  /// first area) to `onLast` (on its last), the first starting exactly at `start`: nothing
  /// when the corridor is broken.
  static void BuildSegments(const Vec3& onFirst, const Vec3& start, const Vec3& onLast, AreaList* path,
                            const AreaFilter& filter, const PolylineOptions& options, PathSegmentList* segments);
  /// False for an unset handle, an empty path, or one that walks an area that has gone. Under the lock.
  static bool IsValid(const ResourceHandle& path);
  /// The summed lengths of the entries; 0 for an unset handle. Under the lock.
  static float GetLength(const ResourceHandle& path);
  /// The number of entries; 0 for an unset handle. Under the lock.
  static int32_t GetEntryCount(const ResourceHandle& path);
  /// Entry i's kind; -1 for an unset handle or no such entry. Under the lock.
  static int32_t GetEntryKind(const ResourceHandle& path, int32_t index);
  /// Entry i when it is a walk; else null. Under the lock.
  static const Entry* GetWalkEntry(const ResourceHandle& path, int32_t index);

  /// Releases every entry, last first, and leaves the planner's count.
  ~PolylinePath() override;

  Space* GetSpace() const { return space_; }
  const Array<Entry>& GetEntries() const { return entries_; }
  int32_t GetId() const { return id_; }

 private:
  PolylinePath(Space* space, int32_t id);
  void Append(const PathSegment& segment);

  Space* space_;
  Array<Entry> entries_;
  int32_t id_;
};

}  // namespace bfx
