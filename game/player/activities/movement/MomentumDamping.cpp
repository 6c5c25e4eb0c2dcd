/*
 * Slows the player's physical motion by rewriting the velocity and gravity in her force table. The
 * start handler stamps the time that the hand-over mark is compared with, so it has to run before
 * the damping is entered. Each damping update works on what the previous one wrote, and leaving
 * clears the slots.
 */
#include "game/player/activities/movement/MomentumDamping.h"

#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace momentum_damping {

using namespace activity;

constexpr int16_t kEntryDampingFactor = 539;
constexpr int16_t kEntrySkipHandOver = 542;
constexpr uint32_t kCollisionSlot = 3;
constexpr uint32_t kDampingFrame = PlayerForceTable::kFrameWorld;

// Marks a hand-over of momentum, unless one was marked since the activity started.
void MarkMomentum(StateControl* ctx) {
  PhysicsActivityState& s = ctx->work.activity.physics;
  // A mark older than the start stamp belongs to an earlier activity and is replaced; a newer one
  // stays.
  if (s.lastMomentumTime < ctx->work.slowMotionStart) s.lastMomentumTime = NowMs();
}

}  // namespace momentum_damping

void Physics_KeepMomentum_PreEnter(StateControl* ctx) {
  using namespace momentum_damping;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Vector3 v = player->GetTotalVelocity();
  // When she is practically at rest, her launch velocity stands in as the momentum to keep.
  if (v.IsNearZero()) v = player->launchVelocity;
  player->keptMomentum = v;
}

void Physics_DampenStart_Enter(StateControl* ctx) {
  using namespace momentum_damping;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  ctx->work.slowMotionStart = NowMs();
  ctx->work.slowMotionAccumulator = 0;
  ctx->work.activity.physics.startHeight = ctx->owner->position.z;
}

void Physics_DampenMomentum_Enter(StateControl* ctx) {
  using namespace momentum_damping;
  Player* player = PlayerOf(ctx);
  if (player == nullptr || ReadBool(ctx, kEntrySkipHandOver, false)) return;
  const Vector3 v = player->forceTable.GetBodyVelocity(kDampingFrame);
  // Without motion there is nothing to hand over, and the carried velocity stays as it was.
  if (v.IsNearZero()) return;
  player->SetCarriedVelocity(v);
  MarkMomentum(ctx);
}

void Physics_DampenMomentum_Update(StateControl* ctx) {
  using namespace momentum_damping;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  const char* const reason = "PSCAF_P_Physics_DampenMomentum";
  const float f = ReadFloat(ctx, kEntryDampingFactor, 1.0f);
  // Scaled by f within 0..1, kept above 1, stopped below 0; gravity scales by f unclamped, so
  // it decays (or grows) geometrically while the state lasts.
  const float keep = 1.0f - ClampFloat(1.0f - f, 0.0f, 1.0f);
  PlayerForceTable& table = player->forceTable;
  const Vector3 v = Scale(table.GetBodyVelocity(kDampingFrame), keep);
  const Vector3 g = Scale(table.GetForce(PlayerForceTable::kGravitySlot, kDampingFrame), f);
  table.SetBodyVelocity(v, kDampingFrame, reason);
  table.SetForce(PlayerForceTable::kGravitySlot, kDampingFrame, g.x, g.y, g.z, reason, 1.0f);
}

void Physics_DampenMomentum_Exit(StateControl* ctx) {
  using namespace momentum_damping;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  const char* const reason = "PSCAF_X_Physics_DampenMomentum";
  player->forceTable.ClearSlot(kCollisionSlot, reason);
  // The gravity slot holds the scaled force by now, so it is cleared and not left to act after the
  // state.
  player->forceTable.ClearSlot(PlayerForceTable::kGravitySlot, reason);
}

void Physics_HorizontalFriction_Update(StateControl* ctx) {
  using namespace momentum_damping;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Vector3 v = player->forceTable.GetBodyVelocity(kDampingFrame);
  // Only x and y shrink, so falling is not slowed. Ten updates leave about 0.35 of the level
  // speed.
  v.x *= kHorizontalFriction;
  v.y *= kHorizontalFriction;
  player->forceTable.SetBodyVelocity(v, kDampingFrame, "Horizontal Friction");
}

}  // namespace zyn
