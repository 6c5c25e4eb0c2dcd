#pragma once
// The corners of the shortest line through a corridor of areas, each area sharing a portal
// edge with the next: a funnel walk from an apex that narrows the portals by the agent's
// radius, the corners collected for a mover, the areas that meet at a corner skipped, and
// whether a corridor holds an area too steep for plain projection.
//
//   bfx::CornerRecord corners[4];
//   const int32_t n = bfx::FindCorners(cursor, goal, start, target, radius, 4, corners);

#include <cstdint>

#include "bfx/planner/paths/Path.h"
#include "bfx/planner/paths/PathCursor.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

/// Where the corridor ends: a segment (a point is a segment of length 0).
struct TargetSegment {
  Vec3 start;
  Vec3 end;
};

/// Corner kinds.
enum CornerKind : int32_t {
  kCornerSecondEnds = 0,  // on the side of the portals' second ends
  kCornerFirstEnds = 1,   // on the side of the portals' first ends
  kCornerTarget = 2,      // the target is in sight
  kCornerTargetShort = 3, // as kCornerTarget, on a path that ends short
  kCornerNone = 4,
};

struct CornerRecord {
  Vec3 point;
  int32_t kind;
  /// The path index of the area whose portal gave the point.
  int32_t areaIndex;
};

/// The next corner from `apex` towards the target, the cursor of the area that gave it and
/// its kind; false for a corridor area without edges or without a portal to the next area,
/// or a path that ends before the goal cursor.
bool FindNextCorner(const PathCursor& cursor, const PathCursor& goal, const Vec3& apex, const TargetSegment& target,
                    float radius, int32_t upAxis, const Vec3& agent, Vec3* corner, PathCursor* at, int32_t* kind);
/// Up to `maximum` corners from `start` (the agent's position, the up axis +Z); the number
/// written. A broken corridor ends early with the records written so far.
int32_t FindCorners(const PathCursor& cursor, const PathCursor& goal, const Vec3& start, const TargetSegment& target,
                    float radius, int32_t maximum, CornerRecord* out);
/// Moves the cursor past the areas that meet at a corner of `kind` (one area with a
/// radius); the number of areas passed.
int32_t SkipCornerFan(int32_t kind, const PathCursor& goal, float radius, PathCursor* cursor);
/// Some area's plane lies within a degree of upright for the up-axis code.
bool IsAnyAreaSteep(int32_t upAxis, const AreaList& areas);

}  // namespace bfx
