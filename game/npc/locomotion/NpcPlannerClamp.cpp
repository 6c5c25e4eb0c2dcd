// The planner-mesh clamp: an NPC whose body left the navigation mesh since the last frame is
// slid back along the mesh edge it crossed.

#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/navigation/AIMiddleware.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/locomotion/NpcLocomotionEntries.h"

namespace {

/// A clamp ends only after this many seconds without one; it starts at once.
constexpr float kClampReleaseDelay = 0.5f;
/// A hit this much farther (horizontally) than the move is not the move's: asked again from the layer.
constexpr float kHitSlack = 1.0f;
/// A clamp target this far from the body is not taken.
constexpr float kFarthestClamp = 1000.0f;
/// Instance flag under which the NPC is never clamped.
constexpr uint16_t kNoClampFlag = 0x1000;
constexpr int16_t kClampWanted = 301;
const char* const kClampLabel = "Clamp to Planner Mesh";

bool Moved(const zyn::Vector3& d) {
  return std::fabs(d.x) >= zyn::kNearZeroLane || std::fabs(d.y) >= zyn::kNearZeroLane ||
         std::fabs(d.z) >= zyn::kNearZeroLane;
}

}  // namespace

void NpcPlannerClamp::PushEdge(const zyn::Vector3& direction) {
  edges[edgeCount % kEdgeHistory] = direction;
  ++edgeCount;
  zyn::Vector3 sum = {};
  for (const zyn::Vector3& edge : edges) sum += edge;
  edgeAverage = zyn::MulVectorScalar(sum, 1.0f / kEdgeHistory);
}

void NpcComponent::ClampToPlannerMesh(float dt) {
  if (instance == nullptr) return;
  NpcPlannerClamp& clamp = locomotion.clamp;
  if (clamp.wanted != clamp.active) {
    clamp.delay -= dt;
    if (clamp.delay <= 0.0f) clamp.active = clamp.wanted;
  }
  const zyn::Vector3 p = instance->position;
  bool clamped = false;
  bool keepHistory = false;
  zyn::NavMover* mover = locomotion.mover.get();
  const bool wanted = mover != nullptr && (instance->flags & kNoClampFlag) == 0 &&
                      npc_locomotion_entries::ReadFlag(*this, kClampWanted);
  const zyn::Vector3 d = {p.x - clamp.lastPosition.x, p.y - clamp.lastPosition.y, p.z - clamp.lastPosition.z, 0.0f};
  if (wanted && !Moved(d)) {
    keepHistory = true;  // nothing moved: no question, and the history stands
  } else if (wanted) {
    zyn::NavigationQueries& nav = zyn::GetNavigationQueries();
    const float length = d.Length();
    zyn::Vector3 along = d;
    along.NormalizeOrZero();
    bfx::AreaHandle area;
    mover->GetCurrentArea(&area);
    zyn::NavProbeAnswer hit = nav.Probe(area, clamp.lastPosition, along, length, QueryFilter());
    if (hit.blocked) {
      const zyn::Vector3 reach = {hit.end.x - clamp.lastPosition.x, hit.end.y - clamp.lastPosition.y, 0.0f, 0.0f};
      if (reach.LengthXY() > d.LengthXY() + kHitSlack) {
        bfx::AreaHandle onLayer;
        zyn::GetAIMiddleware().GetNavAreaAtPosition(&onLayer, clamp.lastPosition, QueryLayer(), kNpcAreaSearchRange);
        hit = nav.Probe(onLayer, clamp.lastPosition, along, length, QueryFilter());
      }
    }
    if (hit.blocked) {
      zyn::Vector3 edge = {hit.edgeEnd.x - hit.edgeStart.x, hit.edgeEnd.y - hit.edgeStart.y,
                           hit.edgeEnd.z - hit.edgeStart.z, 0.0f};
      edge.NormalizeOrZero();
      clamp.PushEdge(edge);
      zyn::Vector3 mean = clamp.edgeAverage;
      mean.NormalizeOrZero();
      if (mean.LengthSquared() <= zyn::kSmallestUsableLengthSquared) mean = edge;
      const float remaining = std::fmax(0.0f, length - hit.distance);
      const float slide = remaining * (along.x * mean.x + along.y * mean.y + along.z * mean.z);
      const zyn::Vector3 target = {hit.end.x + slide * mean.x, hit.end.y + slide * mean.y, p.z, 0.0f};
      const zyn::Vector3 offset = {target.x - p.x, target.y - p.y, target.z - p.z, 0.0f};
      if (offset.Length() < kFarthestClamp) {
        CorrectPosition(target, kNpcSourcePlannerClamp, kClampLabel);
        clamped = true;
      } else {
        keepHistory = true;  // too far to be a slide: the history waits for a real one
      }
    }
  }
  if (!clamped && !keepHistory) clamp.PushEdge({});
  if (clamped != clamp.wanted) {
    clamp.wanted = clamped;
    clamp.delay = clamped ? 0.0f : kClampReleaseDelay;
  }
  clamp.lastPosition = instance->position;
}
