/*
 * Answers geometric questions about a markup or a jump arc without storing anything between calls.
 * Segment positions travel as one float, segment index plus fraction, so the collected points can
 * be fed back as the parameter of the facing test. Carried velocity, height margins and vehicle
 * profiles come from the traversal host and the jump search rules; the rest is worked out here
 * from the markup's world points.
 */
#include "game/player/traversal/markup/MarkupOperations.h"

#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/markup/PlayerMarkupKinds.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/traversal/search/JumpSearchRules.h"
#include "game/player/traversal/markup/MarkupTypes.h"
#include "game/player/traversal/search/ReachTests.h"
#include "game/player/traversal/search/SearchMath.h"
#include "game/player/traversal/TraversalHost.h"

namespace zyn {

namespace markup_operations {
// Markups of this flag never lead from one segment to the next.
constexpr uint32_t kNoNeighbours = 0x400000;
// A plane closer to parallel than this is not crossed.
constexpr float kParallelLimit = 1.1920929e-7f;
}  // namespace markup_operations

Vector3 GetMarkupPointVelocity(const Markup& markup, const Vector3& point) {
  if (markup.attached == 0) return {};
  return GetTraversalHost().MarkupPointVelocity(markup, point);
}

Vector32Array Vector32Array::Construct(uint32_t count, const MarkupPointEntry& fill) {
  Vector32Array entries;
  entries.Resize(count, fill);
  return entries;
}

float GetMarkupTopEndHeight(const Markup& markup) {
  // A markup of n segments has n + 1 points, so index segmentCount is its last point. Points
  // between the two ends are not looked at, even when they are higher.
  return std::max(markup.GetWorldPoint(0).z, markup.GetWorldPoint(markup.segmentCount).z);
}

uint32_t CollectMarkupPointsInRadius(MarkupPointEntry* out, uint32_t capacity, const Markup& markup,
                                     const Vector3& centre, float radius) {
  using namespace search_math;
  int32_t segments = markup.segmentCount;
  if ((markup.flags & markup_operations::kNoNeighbours) != 0) --segments;
  uint32_t written = 0;
  for (int32_t i = 0; i < segments && written < capacity; ++i) {
    Vector3 a, b;
    if (!markup.GetSegment(i, &a, &b)) break;
    const float u = ClampedSegmentParameter(centre, a, b, 0.0f);
    const Vector3 p = Add(a, Scale(Sub(b, a), u));
    // The value keeps both parts of the place: segment 2 at u = 0.25 is stored as 2.25.
    // Neighbouring segments can both write the corner they share.
    if (Length(Sub(p, centre)) <= radius) out[written++] = {p, static_cast<float>(i) + u};
  }
  return written;
}

float MarkupSegmentFacingCosine(const Instance& instance, const Markup& markup, float parameter) {
  Vector3 a, b;
  // Truncation reads -0.4 as segment 0, where floor would give -1.
  if (!markup.GetSegment(static_cast<int32_t>(std::trunc(parameter)), &a, &b)) return 0.0f;
  const Vector3 d = search_math::FastUnitOr(search_math::Sub(b, a), {});
  Matrix world;
  instance.GetWorldMatrix(world);
  const Vector3 facing = {-world.m[1][0], -world.m[1][1], -world.m[1][2], 0.0f};
  return Dot3(d, facing);
}

bool ArcCrossPlane(float* outTime, Vector3* outPoint, const Vector3& planePoint, const Vector3& planeNormal,
                   const JumpArc& arc) {
  using namespace search_math;
  const float along = Dot3(planeNormal, arc.velocity);
  if (std::fabs(along) < markup_operations::kParallelLimit) return false;
  // Gravity plays no part in finding u, so u is exact for upright planes. With start x = 0,
  // velocity x = 5 and a plane at x = 10, u is 2; gravity -10 then adds -20 to z. A plane behind
  // the start gives a negative u, which callers must be ready for.
  const float u = Dot3(planeNormal, Sub(planePoint, arc.start)) / along;
  *outTime = u;
  *outPoint = Add(Add(arc.start, Scale(arc.velocity, u)), V(0.0f, 0.0f, arc.gravity * u * u * 0.5f));
  return true;
}

bool IsHeightWithinMarkupBand(const Vector3& a, const Vector3& b, const Vector3& p, const Markup& markup) {
  const MarkupHeightMargins margins = GetJumpSearchRules().HeightMargins(markup);
  // Both limits count as inside: ends at heights 1 and 3 with margins 0.5 and 0.25 accept 0.5 to
  // 3.25.
  return p.z >= std::min(a.z, b.z) - margins.lower && p.z <= std::max(a.z, b.z) + margins.upper;
}

const MarkupJumpProfile* GetMarkupProfileForInstance(Instance& instance, const Markup& markup) {
  if (markup.HasType(static_cast<int8_t>(MarkupType::VehicleJumpTarget))) {
    if (const MarkupJumpProfile* vehicle = GetJumpSearchRules().VehicleJumpProfile(instance)) return vehicle;
  }
  // Reached by vehicle targets too, when the rules hold no vehicle profile for this instance.
  return GetMarkupProfile(markup, PlayerRecordView(&instance));
}

}  // namespace zyn
