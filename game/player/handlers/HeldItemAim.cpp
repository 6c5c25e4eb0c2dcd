#include "game/player/handlers/HeldItemAim.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/handlers/LayerBlend.h"
#include "game/player/services/camera/PlayerCameraReads.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"

namespace zyn {

namespace held_item_aim {

/// The query a held item answers non-zero when it aims.
constexpr uint32_t kAimingItemQuery = 53;
/// The item type whose blend runs over the whole circle with an unmirrored layer.
constexpr int32_t kItemType3 = 3;
/// Entry 39: the rate of both blend values.
constexpr int16_t kEntryAimRate = 39;
/// A turn beyond this many radians is a big turn.
constexpr float kBigTurn = kHalfPi;

/// What one run reads of her: her held item's kind, the aim direction and its pitch input.
struct AimInputs {
  bool type3;
  Vector3 direction;
  float pitch;
};

/// Her held item aims (answers query 53 non-zero); false for none.
bool HoldsAimingItem(const Player& player) {
  InventoryComponent* inventory = player.inventory;
  if (inventory == nullptr) return false;
  Instance* item = inventory->GetSlotInstance(inventory->currentSlotKey);
  return item != nullptr && Instance::Query(item, kAimingItemQuery) != 0;
}

bool HoldsType3(const Player& player) {
  const InventoryComponent* inventory = player.inventory;
  return inventory != nullptr && inventory->GetSlotItemType(inventory->currentSlotKey) == kItemType3;
}

/// The unit direction to her live combat target with its pitch against her up axis; else the
/// camera's stored direction with no pitch.
AimInputs ReadInputs(Player& player, Instance& owner) {
  AimInputs in = {HoldsType3(player), {}, 0.0f};
  Instance* target = player.combat != nullptr ? player.combat->CombatTarget() : nullptr;
  if (target != nullptr && (target->flags & Instance::kQueuedForRemoval) == 0) {
    in.direction = activity::NormalOrZero(activity::Sub(target->position, owner.position));
    in.pitch = Dot3(activity::UpOf(owner), in.direction);
    return in;
  }
  PlayerCameraState camera;
  if (GetPlayerCameraReads().Read(owner, &camera)) in.direction = camera.viewDirection;
  return in;
}

/// The side value's move when the aim crossed to the other side of her facing: outward to the
/// edge first, over it and on toward the target by what is left of the step. The side it ends on.
int32_t CrossToOtherSide(float& side, float target, float step, int32_t current, int32_t wanted) {
  const float left = 1.0f - std::fabs(side);
  if (step < left) {
    side += side > 0.0f ? step : -step;
    return current;
  }
  side = side > 0.0f ? 1.0f : -1.0f;
  ApproachValue(side, target, step - left, false);
  return wanted;
}

void AimStep(StateControl* ctx, bool snap) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr || !HoldsAimingItem(*player)) return;
  StateAnimLayer* own = ctx->Layer();
  StateAnimLayer* first = GetStateControlOwner().Layer(*ctx->owner, 0);
  if (own == nullptr || first == nullptr) return;
  HeldItemAimState& s = ctx->work.heldItemAim;
  const AimInputs in = ReadInputs(*player, *ctx->owner);

  const float e = activity::FrameStep() * activity::ReadFloat(ctx, kEntryAimRate, 0.0f);
  ApproachValue(s.pitchBlend, in.pitch, e, snap);
  own->SetParameter(kSecondBlendParameter, s.pitchBlend);

  const Vector3 f = DirectionFromHeading(player->moveHeading);
  const float w = Dot3(f, in.direction);
  const int32_t side = f.x * in.direction.y - f.y * in.direction.x < 0.0f ? 1 : 0;

  int32_t current = 0;
  float target = w;
  float wantedAngle = 0.0f;
  if (!in.type3) {
    current = first->Flag20() ? 1 : 0;
    SideBlendToAngle(wantedAngle, side, w);
  } else {
    current = first->Parameter(kSecondBlendParameter) > 0.0f ? 1 : 0;
    if (own->Flag20()) {
      own->SetFlag20(false);
      own->ResolveMirror();
    }
    target = side == 1 ? (w - 1.0f) * 0.5f : -(w - 1.0f) * 0.5f;
    BlendValueToAngle(wantedAngle, target);
  }

  float angle = wantedAngle;
  if (!snap) {
    if ((s.previousType3 != 0) == in.type3) {
      const float layerSide = own->Parameter(kFirstBlendParameter);
      if (in.type3) BlendValueToAngle(angle, layerSide);
      else SideBlendToAngle(angle, s.pendingSideFlag != 0 ? s.pendingSide : current, layerSide);
    } else {
      // The item kind changed: the side value is carried over in the new kind's terms.
      if (in.type3) AngleToBlendValue(s.sideBlend, s.previousAngle);
      else AngleToSideBlend(s.sideBlend, s.previousAngle);
      angle = s.previousAngle;
    }
  }

  if (!AnglesNearAcrossSeam(angle, wantedAngle, kBigTurn) && std::fabs(angle - wantedAngle) > kBigTurn) {
    s.sideBlend = target;
    s.pendingSide = static_cast<uint8_t>(side);
    s.bigTurn = 1;
    s.pendingSideFlag = 1;
  } else {
    s.bigTurn = 0;
    if (in.type3) {
      ApproachValueThroughEdge(s.sideBlend, target, e, snap);
    } else if (current == side) {
      ApproachValue(s.sideBlend, target, e, snap);
    } else {
      const int32_t ended = CrossToOtherSide(s.sideBlend, target, e, current, side);
      MirrorLayerWithPhaseShift(*own, ended, current);
    }
  }
  own->SetParameter(kFirstBlendParameter, s.sideBlend);
  s.previousType3 = in.type3 ? 1 : 0;
  s.previousAngle = angle;
}

}  // namespace held_item_aim

void HeldItem_AimDirectionBlend_Enter(StateControl* ctx) {
  if (const Player* player = activity::PlayerOf(ctx)) {
    ctx->work.heldItemAim.previousType3 = held_item_aim::HoldsType3(*player) ? 1 : 0;
  }
  held_item_aim::AimStep(ctx, true);
}

void HeldItem_AimDirectionBlend(StateControl* ctx) { held_item_aim::AimStep(ctx, false); }

void HeldItem_ApplyPendingSide(StateControl* ctx, const StateControlValue* value) {
  if (ctx->owner == nullptr || value == nullptr) return;
  if (const Player* player = Player::Of(ctx->owner); player != nullptr && held_item_aim::HoldsType3(*player)) return;
  HeldItemAimState& s = ctx->work.heldItemAim;
  if (value->type != StateControlValue::kBool || !StateControlValue::ToBool(value, ctx) || s.pendingSideFlag == 0) return;
  StateAnimLayer* own = ctx->Layer();
  if (own == nullptr) return;
  MirrorLayerWithPhaseShift(*own, s.pendingSide, own->Flag20() ? 1 : 0);
  s.pendingSideFlag = 0;
}

bool HeldItem_IsBigTurn(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  if (!StateControl::CacheValid(ctx, cache)) StateControl::FillCache(ctx, cache, ctx->work.heldItemAim.bigTurn);
  return cond->Negate(cache->value != 0);
}

}  // namespace zyn
