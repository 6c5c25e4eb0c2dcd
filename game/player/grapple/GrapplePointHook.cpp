#include "game/player/grapple/GrapplePointHook.h"

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/families/gear/GearGrapple.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/families/ropes/GrappleHook.h"
#include "game/physics/families/ropes/GrappleItem.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/families/ropes/RopeNodes.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/grapple/GrappleActivityState.h"
#include "game/player/grapple/GrappleLinks.h"
#include "game/player/grapple/GrapplePointSearch.h"
#include "game/player/grapple/RopeHandlers.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {

// The hook bites into the underside of what it is thrown at: its anchor faces up into it.
constexpr Vector3 kHookFacing = {0.0f, 0.0f, 1.0f, 0.0f};

// She hangs where the user body is, less the offset it was made at from her.
void HangAtUserBody(Player& player, const GrappleRope& rope) {
  if (rope.userBody == nullptr) return;
  // The offset in her frame that the user body was made at from her.
  constexpr uint32_t kOffset = PlayerRecordField::kGrappleAttachOffset;
  const Vector3 offset = {activity::TuningFloat(player, kOffset), activity::TuningFloat(player, kOffset + 4),
                          activity::TuningFloat(player, kOffset + 8), 0.0f};
  Matrix m;
  m.FromEuler(player.instance->rotation);
  const Vector3 turned = TransformVector(offset, m);
  const Vector3& at = player.instance->position;
  const Vector3& user = rope.userBody->position;
  const Vector3 move = {user.x - turned.x - at.x, user.y - turned.y - at.y, user.z - turned.z - at.z, 0.0f};
  player.AddSourceVector(move, kGrappleTurnSource);
  player.MoveBy(move, kGrappleTurnSource);
}

GrapplePointChoice PointInReach(StateControl* ctx, const GrappleLinks& g) {
  if (ctx == nullptr || ctx->owner == nullptr || g.item == nullptr || g.rope == nullptr) return {};
  return Grapple::FindGrapplePoint(ctx->owner, g.item, ctx->owner->position);
}

}  // namespace

bool Grapple_HasPointInReach(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return GrappleBoolTest(cond, PointInReach(ctx, FindGrapple(ctx)).instance != nullptr);
}

void Grapple_HookPoint_Enter(StateControl* ctx) {
  const GrappleLinks g = FindGrapple(ctx);
  const GrapplePointChoice point = PointInReach(ctx, g);
  if (point.instance == nullptr) return;
  GrappleRope& rope = *g.rope;
  // She holds the rope; the grapple stands for its shot.
  rope.holder = ctx->owner->handle;
  rope.shot = g.item->handle;
  SetRopeOwnerRecords(rope);
  if (!GrappleHookAttach(rope, *point.instance, point.at, kHookFacing)) return;
  rope.anchorPoint = point.at;
  CreateRappelBody(rope, point.at);
  const uint32_t now = GetShellNeighbour().GameClockMs();
  rope.stuckMs = rope.changeMs = now;
  if (g.state != nullptr) g.state->second = GrappleGear::kStateSwinging;
  // Until the rope carries her its velocity is her own, as the rope velocity reads it.
  if (GrappleActivityState* state = GetGrappleState(ctx)) {
    Grapple::GetRopeVelocity(ctx->owner, &state->velocity);
    state->previousVelocity = state->velocity;
  }
}

void Grapple_HookPoint_Update(StateControl* ctx) {
  const GrappleLinks g = FindGrapple(ctx);
  Player* player = activity::PlayerOf(ctx);
  if (player != nullptr && g.rope != nullptr && g.attached != nullptr) HangAtUserBody(*player, *g.rope);
}

void Grapple_HookPoint_Exit(StateControl* ctx) {
  const GrappleLinks g = FindGrapple(ctx);
  if (g.rope == nullptr || GetInstance(g.rope->attached) == nullptr) return;
  StopGrappleRope(*g.rope);
  if (g.state != nullptr) g.state->second = GrappleGear::kStateIdle;
}

}  // namespace zyn
