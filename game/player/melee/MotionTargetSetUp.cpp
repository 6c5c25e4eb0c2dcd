/*
 * Works out where an animation should bring its owner's root, then gives that place to the state's
 * layer and to the animation graph. Enter first settles the time, then gathers the inputs from
 * either the player or the NPC service, and lets ApplyKind change a place and rotation that start
 * as the owner's own. The time comes first because the player's predicted root offset is measured
 * over it.
 */
#include "game/player/melee/MotionTargetSetUp.h"

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/AnimParameterActivities.h"
#include "game/player/handlers/attach/AttachPointTarget.h"
#include "game/player/handlers/BlendToTargetMove.h"
#include "game/player/handlers/markup/LedgeSegments.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"

namespace zyn {

namespace motion_target_set_up {

// The model looks along negative y, so a turn onto (0, -1, 0) is no turn at all.
constexpr Vector3 kModelForward = {0.0f, -1.0f, 0.0f, 0.0f};
constexpr Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};
constexpr uint32_t kFirstPair = 0, kSecondPair = 1;

/// What the kinds are computed from.
struct Inputs {
  bool hasTarget = false;
  Vector3 point;       // P
  Vector3 normal;      // N
  Vector3 local;       // L: the root offset in her frame
  Vector3 world;       // W: the root offset the layer's animation makes over the time
  // Null for NPCs, which makes both pair kinds leave the place and rotation alone.
  const MotionTargetPair* pairs = nullptr;  // players only
};

Quaternion TurnForwardOnto(const Vector3& direction) {
  Quaternion q;
  q.FromTwoVectors(kModelForward, direction);
  return q;
}

void Publish(AnimatedComponent& component, const char* name, const TypedValue& value) {
  Symbol symbol;
  Symbol::FromName(symbol, name, false);
  // An id of 0 means the name has no symbol, and the value is then dropped.
  if (symbol.Id() != 0) component.SetNamedValue(symbol.Id(), value);
}

// The kind's place and rotation; kinds without their inputs leave both as they are.
void ApplyKind(int32_t kind, const Instance& owner, const Inputs& in, Vector3* position, Quaternion* rotation) {
  using namespace MotionTarget;
  switch (kind) {
    case kFaceAttachNormal:
      *rotation = FacingRotation(activity::Negate(in.normal));
      break;
    case kAlongFirstPair: {
      if (in.pairs == nullptr || in.pairs[kFirstPair].valid == 0) break;
      const MotionTargetPair& pair = in.pairs[kFirstPair];
      // The line runs level through the pair's point, at right angles to its direction, and the
      // owner is projected onto it. Direction (0, 1, 0) gives e = (1, 0, 0). With the pair's point
      // at (2, 5) and the owner at (6, 1, 3), flat is (4, -4, 0), the dot product 4 and the place
      // (6, 5, 3), before the world offset is taken off. The product is a true distance only for a
      // level direction of length 1.
      const Vector3 e = Cross(pair.direction, kUp);
      const Vector3 flat = {owner.position.x - pair.point.x, owner.position.y - pair.point.y, 0.0f, 0.0f};
      const Vector3 base = {pair.point.x, pair.point.y, owner.position.z, 0.0f};
      *position = activity::Sub(activity::AddScaled(base, e, Dot3(e, flat)), in.world);
      *rotation = TurnForwardOnto(activity::Negate(pair.direction));
      break;
    }
    // The rotation has to be set before the place, since it turns the local root offset that is
    // subtracted from the target point. Without a target both stay unchanged.
    case kOntoTarget:
      if (!in.hasTarget) break;
      *rotation = TurnForwardOnto(activity::Negate(in.normal));
      *position = activity::Sub(in.point, QuaternionRotate(*rotation, in.local));
      break;
    case kOntoSecondPair: {
      if (in.pairs == nullptr || in.pairs[kSecondPair].valid == 0) break;
      const MotionTargetPair& pair = in.pairs[kSecondPair];
      *rotation = TurnForwardOnto(activity::Negate(pair.direction));
      *position = activity::Sub(pair.point, QuaternionRotate(*rotation, in.local));
      break;
    }
    default:
      break;
  }
  // Runs for every kind, including unknown ones and those that stopped early.
  position->w = 0.0f;
}

}  // namespace motion_target_set_up


void Move_SetMotionTarget_Enter(StateControl* ctx) {
  using namespace motion_target_set_up;
  if (ctx == nullptr || ctx->owner == nullptr) return;
  Instance& owner = *ctx->owner;
  Player* player = activity::PlayerOf(ctx);
  MeleeNpcs& npcs = GetMeleeNpcs();
  if (player == nullptr && npcs.MeleeState(owner) == nullptr) return;

  StateAnimLayer* layer = ctx->Layer();
  float time = 0.0f, end = 0.0f;
  // Without a layer or a frame range the time falls back to 0; otherwise it is the start of the
  // range.
  if (layer == nullptr || !layer->CurrentFrameRange(&time, &end)) time = 0.0f;
  const int32_t frames = static_cast<int32_t>(PlayerAnim::ReadAnimTargetTime(ctx));
  // A positive frame count replaces the range's start: 12 frames become 1200 units. Zero or a
  // negative count keeps it.
  if (frames > 0) time = static_cast<float>(frames) * MotionTarget::kUnitsPerFrame;

  Inputs in;
  if (player != nullptr) {
    in.normal = player->locomotion.attachNormal;
    in.hasTarget = player->GetTarget() != nullptr;
    in.point = player->attachPoint;
    // The offset in her frame is the same span's local result: her world matrix only turns it.
    in.world = PredictAnimRootOffset(owner, layer, time, &in.local);
    if (PlayerActivityData* data = GetActivityData(ctx)) in.pairs = data->motionTargetPairs;
  } else {
    NpcMotionTargetInputs npc;
    // An NPC's world offset is left unset; only the first-pair kind reads it, and that kind stops
    // early without pairs.
    in.hasTarget = npcs.MotionTargetInputs(owner, &npc);
    if (in.hasTarget) {
      in.point = npc.point;
      in.normal = npc.direction;
      in.local = npc.localRootOffset;
    }
  }

  // Starting from the current stance means that a kind lacking its inputs asks the owner to stay
  // put.
  Vector3 position = owner.position;
  Quaternion rotation;
  QuaternionFromEuler(&rotation, owner.rotation);
  const StateControlValue* kind = ctx->Entry(MotionTarget::kEntryKind).value;
  if (kind != nullptr && kind->type == StateControlValue::kEnum) {
    // Facing the attach normal starts from her target taken again off a live candidate.
    Vector3 unused;
    if (player != nullptr && kind->payload == static_cast<uint32_t>(MotionTarget::kFaceAttachNormal))
      Ledge::VectorFromAttachPoint(owner, &unused, owner.position);
    ApplyKind(static_cast<int32_t>(kind->payload), owner, in, &position, &rotation);
  }
  const bool useRotation = activity::ReadBool(ctx, MotionTarget::kEntryUseRotation, false);

  if (layer != nullptr) {
    // Without the flag, a rotation computed by the kind reaches neither the layer nor the graph.
    if (useRotation) {
      layer->SetMotionTarget(position, rotation, time);
    } else {
      layer->SetMotionTargetPosition(position, time);
    }
  }
  AnimatedComponent* component = FindAnimatedComponent(owner);
  // The layer already has its target here, so an owner without an animated component loses only
  // the published values.
  if (component == nullptr) return;
  TypedValue value;
  Publish(*component, "animtarget_time", TypedValue::Float(time));
  TypedValue::FromVector(&value, position.x, position.y, position.z);
  Publish(*component, "animtarget_pos", value);
  Publish(*component, "animtarget_isusertransform", TypedValue::Bool(0));
  if (player != nullptr) {
    // This height comes from the player's candidate target, not from the place computed above.
    Publish(*component, "markup_to_tnode_deltaz", TypedValue::Float(player->candidateTarget.point.z - owner.position.z));
  }
  if (useRotation) {
    TypedValue::FromQuaternion(&value, rotation.x, rotation.y, rotation.z, rotation.w);
    Publish(*component, "animtarget_rot", value);
  }
}

}  // namespace zyn
