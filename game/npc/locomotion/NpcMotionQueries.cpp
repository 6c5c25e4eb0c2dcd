// The motion state's questions about turning, the path ahead and its offset reference.
#include <cmath>

#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/locomotion/NpcMotionState.h"

namespace {

// The turn curve's speeds are in hundreds of degrees per second.
constexpr float kTurnCurveUnit = 100.0f;
// Differences this small on every axis make no step at all.
constexpr float kSamePointTolerance = 1.0f / 16384.0f;

float StepLength(const zyn::Vector3& from, const zyn::Vector3& to) {
  const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
  // All three axes must be within the tolerance; one larger difference gives the full length.
  if (std::fabs(dx) <= kSamePointTolerance && std::fabs(dy) <= kSamePointTolerance && std::fabs(dz) <= kSamePointTolerance)
    return 0.0f;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// Takes radians and looks the curve up in degrees. A curve value of 1.8 means 180, while exactly 0
// selects the definition's default speed. Without an owner or its data the result is 0.
float NpcMotionState::TurnSpeedForAngle(float angle) const {
  const NpcData* data = owner != nullptr ? owner->npcData : nullptr;
  if (data == nullptr) return 0.0f;
  const float c = data->turnCurve.Evaluate(angle * kNpcDegreesPerRadian);
  return c == 0.0f ? data->defaultTurnSpeed : c * kTurnCurveUnit;
}

// Moves out along the points and leaves it on the one where the walk ends; with no points it stays
// at the body's position.
void NpcMotionState::WalkPathPrefix(zyn::Vector3* out, const NpcPathPoint* points, uint32_t n) const {
  const zyn::Instance* body = owner != nullptr ? owner->instance : nullptr;
  const NpcData* data = owner != nullptr ? owner->npcData : nullptr;
  *out = body != nullptr ? body->position : zyn::Vector3{};
  float walked = 0.0f;
  for (uint32_t i = 0; i < n; ++i) {
    const NpcPathPoint& point = points[i];
    const float step = StepLength(*out, point.position);
    *out = {point.position.x, point.position.y, point.position.z, 0.0f};
    // A marked point ends the walk and is itself the result. Without definition data, markers are
    // the only limit.
    if (point.marker != 0 || point.markerWord != 0) return;
    if (data == nullptr) continue;
    walked += step;
    // Tested after out has moved, so the point that breaks a limit is still returned: three steps
    // of 4 under a maximum length of 10 end on the third point.
    if (step > data->pathMaxStep || walked > data->pathMaxLength) return;
  }
}

// Without a reference any x counts as beyond. With offsets 2 and 5, x must exceed 3.
bool NpcMotionState::IsBeyondOffset(float x) const {
  return offsetReference == nullptr || x > std::fabs(offsetReference->second - offsetReference->first);
}
