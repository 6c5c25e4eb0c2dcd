#pragma once
// A mover's blocked headings: each step the mover turns the neighbours of its repulsor into
// the sectors of headings in which moving at its current speed leads into a neighbour's
// velocity obstacle (the navigator's hedgehog), then picks its heading outside them. The
// movers know these as `ComputeVelocityObstacles` (here ComputeAvoidanceSectors) and
// `HedgehogTest` (here CheckAvoidanceSectors), the check that compares the sectors with a
// direct ray test every 5 degrees.
//
//   bfx::Array<bfx::AvoidanceSector> sectors(bfx::kCategoryNavigator);
//   bfx::ComputeAvoidanceSectors(mover, up, forward, neighbours, count, &sectors, nullptr, horizon);
//   if (!bfx::IsHeadingBlocked(heading, sectors)) ...

#include <cstdint>

#include "bfx/navigator/avoidance/SectorList.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

/// Where an agent is and how it moves (space frame).
struct AgentState {
  Vec3 position;
  Vec3 velocity;
  float radius;
};

/// One neighbour as the mover copies it from its repulsor's neighbourhood.
struct AvoidanceNeighbour {
  AgentState state;
  /// The neighbour's identifier.
  int32_t id;
};

/// What one neighbour gave, kept for drawing when the caller asks.
struct SectorDiagnostic {
  Vec3 tangent1;
  Vec3 tangent2;
  Vec3 mover;
  Vec3 apex;
  /// Neighbours looked at so far, this one included.
  int32_t count;
  float speed;
  /// The tangent points the sectors were taken from; false for a half circle.
  bool used;
  int32_t id;
};

/// One sampled heading of the check.
struct HeadingSample {
  float angle;
  /// 1 when the direct test found the heading free.
  uint8_t free;
};

/// What the check saw at one sampled heading, for drawing.
struct HeadingCheck {
  float angle;
  bool blocked;
  bool inSector;
  Vec3 neighbour;
  float speed;
  Vec3 direction;
  Vec3 mover;
  float radius;
};

/// Fills `sectors` (emptied first, room kept for 32) with the merged sectors the neighbours
/// within `horizon` block at the mover's speed; none when the mover stands still.
/// `diagnostics` (optional) gets one record per neighbour looked at.
void ComputeAvoidanceSectors(const AgentState& mover, const Vec3& up, const Vec3& forward,
                             const AvoidanceNeighbour* neighbours, int32_t count, Array<AvoidanceSector>* sectors,
                             Array<SectorDiagnostic>* diagnostics, float horizon);
/// Tests 72 headings, 5 degrees apart from the planar forward, by casting each neighbour's
/// relative motion at the mover's circle, into `samples` and `checks`; true when a heading's
/// answer differs from IsHeadingBlocked. False with no neighbours or no sectors.
bool CheckAvoidanceSectors(const AgentState& mover, const Vec3& up, const Vec3& forward,
                           const AvoidanceNeighbour* neighbours, int32_t count,
                           const Array<AvoidanceSector>& sectors, Array<HeadingSample>* samples,
                           Array<HeadingCheck>* checks);

}  // namespace bfx
