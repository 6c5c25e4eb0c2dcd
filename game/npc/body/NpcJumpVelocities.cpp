// The launch velocities of the NPC's jumps over markups, from ledges and over jump helpers:
// each solves the jump from the body's own motion onto its landing point and publishes the
// air time the animation plays.
#include <cmath>
#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/navigation/NavigationQueries.h"
#include "engine/script/natives/world/MarkupTouches.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/body/NpcGroundRay.h"
#include "game/npc/locomotion/NpcMotionRecord.h"

namespace {

/// A jump helper's landing is looked for this far above and below its target.
constexpr float kHelperLandingReach = 50.0f;
/// Below this a horizontal speed has no direction: the solve takes 1.
constexpr float kStillSpeed = 1.0f / 16384.0f;

struct AirTimeLimits {
  int32_t steep, shallow;
};

// The body's velocity from its matrix now and its position a frame ago, per second.
void BodySpeeds(const zyn::Instance& body, float* vertical, float* horizontal) {
  const float ticks = zyn::GetShellNeighbour().FrameTime();
  zyn::Matrix now;
  body.GetWorldMatrix(now);
  const zyn::Vector3 at = now.GetTranslation();
  const float scale = ticks > 0.0f ? kNpcTicksPerSecond / ticks : 0.0f;
  const float bx = (at.x - body.previousPosition.x) * scale;
  const float by = (at.y - body.previousPosition.y) * scale;
  *vertical = (at.z - body.previousPosition.z) * scale;
  *horizontal = std::fabs(bx) <= kStillSpeed && std::fabs(by) <= kStillSpeed ? 1.0f : std::sqrt(bx * bx + by * by);
}

// The jump onto `landing`: the launch per tick, or zero when none exists; on success the air
// time is kept and published and the jump counts as launched.
bool SolveLanding(NpcLocomotion& loco, const zyn::Vector3& landing, AirTimeLimits limits, zyn::Vector3* out) {
  *out = {};
  NpcComponent* npc = loco.owner;
  if (npc == nullptr || npc->instance == nullptr) return false;
  NpcJumpRequest jump = {};
  jump.start = npc->instance->position;
  jump.target = landing;
  BodySpeeds(*npc->instance, &jump.upSpeed, &jump.forwardSpeed);
  jump.minTimeSteep = static_cast<float>(limits.steep);
  jump.minTimeShallow = static_cast<float>(limits.shallow);
  jump.allowFall = true;
  jump.mode = loco.motion.ClassifyLinkJump();
  float frames = 0.0f;
  if (!loco.motion.SolveJump(jump, out, &frames)) return false;
  loco.motion.timeInAir = frames;
  loco.SetTimeInAir(frames / kNpcTicksPerSecond, false);
  loco.stepFlags2 = static_cast<uint8_t>(loco.stepFlags2 | NpcLocomotion::kJumpLaunched);
  return true;
}

// The ledge and helper jumps end their hold on the ledge markup.
void LetGoOfLedge(NpcLocomotion& loco) {
  if (!loco.ledgeJump.HasMarkup()) return;
  zyn::OnMarkupTouch(const_cast<zyn::Markup*>(loco.ledgeJump.GetMarkup()), loco.owner->instance, false);
  loco.ledgeJump.Clear();
}

zyn::Vector3 ToVector(const float (&v)[3]) { return {v[0], v[1], v[2], 0.0f}; }

}  // namespace

zyn::Vector3 NpcLocomotion::MarkupJumpVelocity() {
  zyn::Vector3 velocity = {};
  NpcComponent* npc = owner;
  if (npc == nullptr || npc->npcData == nullptr || npc->instance == nullptr || !markupTraversal.HasMarkup()) return velocity;
  const NpcData& data = *npc->npcData;
  zyn::NavLinkData link;
  const bool ledge = zyn::GetNavigationQueries().GetLinkData(motion.currentLink.link, &link) &&
                     (link.flags & zyn::NavLinkData::kLedge) != 0;
  zyn::Vector3 offset = ToVector(data.ledgeJumpOffset);
  if (!ledge) {
    offset = ToVector(data.markupJumpOffset);
    // The landing moves along the markup to where the way from its point to the helper's
    // transition passes nearest the NPC.
    const zyn::Vector3 p = markupTraversal.Point();
    const zyn::Vector4 t4 = zyn::VariableRef(npc->instance->handle, "npc_custom_nav_helper_transition_position").GetVector();
    const zyn::Vector3 t = {t4.x, t4.y, t4.z, 0.0f};
    const zyn::Vector3 pt = {t.x - p.x, t.y - p.y, t.z - p.z, 0.0f};
    const float lengthSquared = pt.LengthSquared();
    float u = 0.0f;
    if (lengthSquared > zyn::kSmallestUsableLengthSquared) {
      const zyn::Vector3& at = npc->instance->position;
      u = ((at.x - p.x) * pt.x + (at.y - p.y) * pt.y + (at.z - p.z) * pt.z) / lengthSquared;
      u = u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
    }
    const zyn::Vector3 nearest = {p.x + pt.x * u, p.y + pt.y * u, p.z + pt.z * u, 0.0f};
    markupTraversal.SetParameter(markupTraversal.ParameterNearest(nearest));
  }
  const zyn::Matrix frame = markupTraversal.Frame();
  const zyn::Vector3 turned = zyn::TransformVector(offset, frame);
  const zyn::Vector3 point = markupTraversal.Point();
  const zyn::Vector3 landing = {point.x - turned.x, point.y - turned.y, point.z - turned.z, 0.0f};
  if (!SolveLanding(*this, landing, {data.markupAirTimes[0], data.markupAirTimes[1]}, &velocity)) {
    motion.timeInAir = NpcMotionState::kNoFlight;
    stepFlags2 = static_cast<uint8_t>(stepFlags2 | kJumpLaunched);
  }
  return velocity;
}

zyn::Vector3 NpcLocomotion::LedgeJumpVelocity() {
  zyn::Vector3 velocity = {};
  NpcComponent* npc = owner;
  if (npc == nullptr || npc->npcData == nullptr || npc->instance == nullptr) return velocity;
  const zyn::Vector4 end = zyn::VariableRef(npc->instance->handle, "npc_jump_from_ledge_to_ground_end_position").GetVector();
  const NpcData& data = *npc->npcData;
  if (SolveLanding(*this, {end.x, end.y, end.z, 0.0f}, {data.ledgeAirTimes[0], data.ledgeAirTimes[1]}, &velocity))
    LetGoOfLedge(*this);
  return velocity;
}

zyn::Vector3 NpcLocomotion::HelperJumpVelocity() {
  zyn::Vector3 velocity = {};
  NpcComponent* npc = owner;
  if (npc == nullptr || npc->npcData == nullptr || npc->instance == nullptr) return velocity;
  const zyn::Vector3 landing = DropOntoGround(traversalTarget, kHelperLandingReach, nullptr);
  const NpcData& data = *npc->npcData;
  if (SolveLanding(*this, landing, {data.helperAirTimes[0], data.helperAirTimes[1]}, &velocity)) LetGoOfLedge(*this);
  return velocity;
}

void NpcLocomotion::SetTimeInAir(float seconds, bool force) {
  NpcComponent* npc = owner;
  if (npc == nullptr || npc->instance == nullptr) return;
  NpcNetwork& network = GetNpcNetwork();
  if (network.Role() == NpcNetRole::kClient && !force) return;
  if (network.MastersObjectOf(*npc->instance)) network.ShareJumpAirTime(*npc->instance, seconds);
  zyn::VariableRef(npc->instance->handle, "jump_total_time_in_air").SetFloat(seconds);
}
