#pragma once
// A mover's contact with the walkable surface of the 2D planner: a position kept on the plane
// of the area it stands in, moved by displacements across area edges into neighbouring areas
// (the motion bent over each edge into the next plane), sliding along walls and stopping in
// wall corners too tight to slide out of. The owner refuses areas and learns of area changes,
// walls and stops through four hooks. Positions are in space coordinates.
//
//   surfer.Place(point, area);             // the movers' SetLocation
//   surfer.Move(velocity, dt);             // the movers' Move: at most ten steps
//   if (surfer.IsOnEdge()) surfer.GetEdgeNormal(&wall);
//
// The movers name the hooks differently: CanEnterArea is their AcceptsSurface, OnAreaChanged
// their OnSurfaceChanged, OnStuck their OnCornerBlocked; GetEdgeNormal gives the second contact
// plane they strip driven velocities with, and IsOnEdge is their contact state 1. Calls run
// under the middleware lock.

#include <cstdint>

#include "bfx/planner/geometry/AreaEdges.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

struct Area;
struct AreaEdge;

class Surfer : public MemoryObject {
 public:
  /// The most steps one move takes.
  static constexpr int32_t kMostSteps = 10;

  Surfer();
  virtual ~Surfer();
  Surfer(const Surfer&) = delete;
  Surfer& operator=(const Surfer&) = delete;

  /// Stands on `area`'s point nearest to `point` (on the area's plane), off any edge; with an
  /// invalid handle, at `point` itself on no area. The new position.
  Vec3 Place(const Vec3& point, const AreaHandle& area);
  /// Moves by `displacement` times `fraction` along the surface in at most kMostSteps steps,
  /// each taking the displacement onto the current plane; ends early once less than 1e-10 of
  /// it is left. Without an area the position moves freely.
  void Move(const Vec3& displacement, float fraction);
  /// One step of a move: `fraction` of `displacement` within the current area, to where it
  /// leaves it or meets a wall, a wall's end or a corner. `displacement` comes back carried
  /// into a new area's plane or turned along a wall; the fraction of it still to go.
  float Step(Vec3* displacement, float fraction);
  /// Switches to the neighbouring area across the edge the edge cursor names, `edge` being
  /// that edge's direction: onto the entry edge, then OnAreaChanged.
  void EnterArea(Area* area, const Vec3& edge);
  /// The outward normal of the wall edge being followed; the zero vector off an edge.
  void GetEdgeNormal(Vec3* out) const;

  const Vec3& GetPosition() const { return position_; }
  const AreaHandle& GetArea() const { return area_; }
  const Vec3& GetNormal() const { return normal_; }
  /// The wall edge being followed, or the last edge crossed.
  const AreaEdgeRef& GetEdgeCursor() const { return cursor_; }
  /// Standing against a wall edge of its area, which the edge cursor names.
  bool IsOnEdge() const { return onEdge_ != 0; }

 protected:
  /// Whether the move may cross into the neighbouring `area`.
  virtual bool CanEnterArea(Area* area);
  /// After crossing from `oldArea` into `newArea` over an edge of direction `edge`.
  virtual void OnAreaChanged(const Vec3& oldPosition, Area* oldArea, const Vec3& newPosition, Area* newArea,
                             const Vec3& edge);
  /// A wall of outward normal `normal` blocks the motion, which slides along it.
  virtual void OnBlocked(const Vec3& normal);
  /// The motion stops in a wall corner: `direction` along the wall it came by, `edge` the
  /// vector of the next wall, which turns back against it.
  virtual void OnStuck(const Vec3& direction, const Vec3& edge);

 private:
  float StepInArea(Vec3* displacement, float fraction, float length);
  float StepOnEdge(Vec3* displacement, float fraction, float length);
  float SlideToCorner(Vec3* displacement, float fraction, bool forward);
  bool CanCross(Area* neighbour);
  void CrossInto(Vec3* displacement, Area* neighbour, const Vec3& edge);

  Vec3 position_{};
  AreaHandle area_;
  Vec3 normal_{};
  AreaEdgeRef cursor_;
  uint8_t onEdge_ = 0;
  Array<Area*> visited_;
  Array<const AreaEdge*> crossed_;
};

}  // namespace bfx
