/*
 * Runs two kinds of jump around the launch velocity in the grab link. For a dodge, PrepareLaunch
 * completes that velocity and DodgeJump_PreContinue later turns it into her body velocity; the
 * update then watches for the fall, and the exit resets the launch bytes and the layer speeds. A
 * take-off instead clears the vertical speed slot, empties her hands for a markup jump and leaves
 * the turning to the Turn_JumpDir functions. On its exit the link's predicted heading is set to
 * the one she then has.
 */
#include "game/player/activities/movement/DodgeJump.h"

#include "engine/instance/Instance.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/movement/PlayerTurn.h"
#include "game/player/activities/movement/TurningActivities.h"
#include "game/player/services/reads/PlayerConditionHooks.h"
#include "game/player/services/world/PlayerPhysicsWorld.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/search/TraversalSearch.h"

namespace zyn {

namespace dodge_jump {

using namespace activity;

constexpr int16_t kEntryDodgeDirection = 230;
/// The dodge direction that cuts a launch's sideways part.
constexpr int32_t kDirectionNoSideways = 454;
constexpr int32_t kKeptDirections[] = {410, 413, 414, 417, 450, 453};
/// The heading kind of the movement input's stick heading.
constexpr int32_t kStickHeadingKind = 5;
/// The dodge's rise is held while this bit of her motion-mode word is set.
constexpr int32_t kRiseHeld = 1 << 1;
constexpr uint32_t kSwimSlot = PlayerForceTable::kVerticalSpeedSlot;
/// A grab link of this markup type ends the take-off's animation at once.
constexpr int32_t kEndsAnimationType = 18;
constexpr float kNormalChannelSpeed = 1.0f;

/// The item type of an empty slot.
constexpr int32_t kNoItemType = -1;
constexpr uint32_t kNoSlotKey = 0;

bool DodgeDirection(const Player& player, int32_t* out) {
  return player.GetStateControlInt(kEntryDodgeDirection, out, Player::kMergedController);
}

}  // namespace dodge_jump

// DodgeJump_PreContinue negates the result once more when it sets the body velocity: a launch y of
// 3 with direction 410 stays 3 and moves her at -3, while a direction outside the list ends at +3.
float DodgeDirectionY(int32_t direction, float y) {
  using namespace dodge_jump;
  if (direction == kDirectionNoSideways) return 0.0f;
  for (int32_t kept : kKeptDirections)
    if (direction == kept) return y;
  return -y;
}

void PlayerJump::PrepareLaunch(StateControl* ctx) {
  using namespace dodge_jump;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  MarkupLink& link = player->locomotion.grabLink;
  GetPlayerPhysicsWorld().ComputeLaunch(owner, link, player->locomotion.grabRequest);
  link.predictedHeading = MarkupPrediction::PredictHeading(owner, &link, kStickHeadingKind, 0.0f, 0.0f, 0.0f);
  int32_t direction = 0;
  // Zeroed before the carried velocity is added, so a sideways carry still enters the link here;
  // DodgeJump_PreContinue zeroes the sum.
  if (DodgeDirection(*player, &direction) && direction == kDirectionNoSideways) link.jumpVelocity.y = 0.0f;
  // What carries her: her total velocity less her body's.
  const Vector3 carried = Sub(player->GetTotalVelocity(), player->forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld));
  const Vector3 local = player->forceTable.ToPlayerFrame(carried);
  // Only motion beyond her body's own is added: a total of 5 and a body velocity of 3 along one
  // axis add 2.
  link.jumpVelocity = {link.jumpVelocity.x + local.x, link.jumpVelocity.y + local.y, link.jumpVelocity.z + local.z, 0.0f};
  player->launchBytes[0] = 0;
  player->launchBytes[1] = 1;
}

void DodgeJump_PreContinue(StateControl* ctx) {
  using namespace dodge_jump;
  Player* player = PlayerOf(ctx);
  if (player == nullptr || player->forceTable.IsEnabled() == 0) return;
  Vector3& launch = player->locomotion.grabLink.jumpVelocity;
  int32_t direction = 0;
  // Written back into the link, so for a mirrored direction a second run without a new launch
  // would send her the other way.
  if (DodgeDirection(*player, &direction)) launch.y = DodgeDirectionY(direction, launch.y);
  PlayerForceTable& table = player->forceTable;
  table.SetGravity(kDefaultGravity, "StateControl Activity Dodge Jump reset gravity");
  table.SetBodyVelocity({launch.x, -launch.y, launch.z, 0.0f}, PlayerForceTable::kFramePlayer,
                        "StateControl Activity Dodge Jump Parabola");
  table.SetGravityEnabled(1);
  player->moveKind = Player::kMotionDodge;
}

void DodgeJump_Update(StateControl* ctx) {
  using namespace dodge_jump;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  // At the very top, with a vertical speed of exactly 0, she does not count as falling yet.
  if ((player->moveKind & kRiseHeld) == 0 && player->GetTotalVelocity().z < 0.0f) {
    player->moveKind = Player::kMotionDodgeFalling;
    player->forceTable.SetGravityEnabled(1);
  }
}

void DodgeJump_Exit(StateControl* ctx) {
  using namespace dodge_jump;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  player->launchBytes[0] = GetPlayerPhysicsWorld().HeldItemFlag(*ctx->owner) ? 1 : 0;
  player->launchBytes[1] = 0;
  // Whatever the dodge did to her animation speeds ends with it.
  StateControlOwner& animation = GetStateControlOwner();
  // Stops at the first index without a layer, so it counts on layers without gaps.
  for (uint32_t i = 0; StateAnimLayer* layer = animation.Layer(*ctx->owner, i); ++i) layer->SetChannelSpeed(kNormalChannelSpeed);
}

void JumpTakeOff_Enter(StateControl* ctx) {
  using namespace dodge_jump;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  ctx->work.activity.physics.takeOffTimer = 0.0f;
  player->moveKind = Player::kMotionTakeOff;
  // The swim slot is the vertical speed slot, so any vertical speed kept there goes too.
  player->forceTable.ClearSlot(kSwimSlot, "SC Activity Jump Takeoff Removing Swimming Forces");
  player->jumpTakeOffFlag = 1;
  // A jump to a markup leaves nothing in her hands.
  InventoryComponent* inventory = player->inventory;
  if (player->locomotion.grabLink.LiveMarkup() != nullptr && inventory != nullptr &&
      inventory->GetSlotItemType(inventory->currentSlotKey) != kNoItemType) {
    GetPlayerConditionHooks().StopCombatAction(*ctx->owner);
    // EquipSlot is given the current key, so the key is cleared only after it.
    inventory->EquipSlot(inventory->currentSlotKey);
    inventory->SetCurrentSlot(kNoSlotKey);
  }
  Turn_JumpDir_Enter(ctx);
}

void JumpTakeOff_Update(StateControl* ctx) {
  using namespace dodge_jump;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  ctx->work.activity.physics.takeOffTimer += FrameStep();
  // Tested at each update, so a link that gets this type after the enter still ends the animation.
  if (player->locomotion.grabLink.traversalType == kEndsAnimationType) ctx->work.animFrameCounter = 1;
  Turn_JumpDir_Update(ctx);
}

void JumpTakeOff_Exit(StateControl* ctx) {
  using namespace dodge_jump;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  PlayerTurn::SnapHeadingToLink(ctx);
  // Read after the snap; before it, the link would keep the heading from before the turn.
  player->locomotion.grabLink.predictedHeading = ctx->owner->rotation.z;
  player->ReleaseLinkedInstance();
}

}  // namespace zyn
