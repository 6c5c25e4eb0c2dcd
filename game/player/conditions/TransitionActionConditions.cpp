/*
 * Runs side effects from inside a condition list: item drops, collision time stamps, slot
 * selection, layer commands and graph events. Where a player, inventory or item is absent, the
 * action is skipped and the handler still holds, so the list goes on; only
 * Condition_SendGraphEvent can return false. The two slot handlers share
 * ctx->work.actions.rememberedSlotKey, and the timed command keeps its last run in
 * player->commandStamp.
 */
#include "game/player/conditions/TransitionActionConditions.h"

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/markup/LedgeGrabTiming.h"
#include "game/player/services/reads/PlayerConditionHooks.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace transition_actions {

constexpr EventId kDropEvent = MakeEventId("evObjectDrop");
constexpr EventId kSlideEvent = MakeEventId("evPhysicsCollideSlide");
constexpr EventId kSlopeSlideEvent = MakeEventId("evPhysicsCollideSlopeSlide");
constexpr EventId kGravityHitEvent = MakeEventId("evPhysicsCollideGravity");
constexpr const char* kActivateChosenItem = "player_activate_ui_chosen_item_on_change";
constexpr uint32_t kCommandOffset = 2572;  // the packed layer command of entry 608
// One frame at 30 frames a second, so an operand of 30 stands for about 1000 ms.
constexpr float kCommandMsPerFrame = 33.333332f;
constexpr uint32_t kResetLayer = 4;
constexpr uint32_t kResetCommandOffset = 4276;  // the packed layer command of entry 604
constexpr int32_t kResetMode = 28;
constexpr int16_t kEntrySelectItemType = 601;
constexpr uint16_t kItemTypeValue = 40;  // the integer value entry 610 hands entry 601's handler

// Both drop conditions pass on what the player returned, so the test for an absent portable is
// made here. Without an event manager nothing is sent.
void SendDrop(Instance* portable) {
  if (portable == nullptr) return;
  if (EventManager* events = GetEventManager()) events->SendMessage(portable, kDropEvent, 0);
}

}  // namespace transition_actions

using namespace transition_actions;

bool Condition_DropCarriedPortable(StateControl* ctx, StateControlConditionCache*, const StateControlCondition*) {
  const Player* player = activity::PlayerOf(ctx);
  Instance* portable = player != nullptr ? player->GetCarriedPortable() : nullptr;
  SendDrop(portable);
  // Online the drop reaches the portable's network object too; the replicated objects that
  // forward it are not built yet, so only the local copy hears it.
  return true;
}

bool Condition_DropSecondPortable(StateControl* ctx, StateControlConditionCache*, const StateControlCondition*) {
  const Player* player = activity::PlayerOf(ctx);
  SendDrop(player != nullptr ? player->GetSecondCarriedPortable() : nullptr);
  return true;
}

bool Condition_RecordCollisionStamp(StateControl* ctx, StateControlConditionCache*, const StateControlCondition*) {
  EventManager* events = GetEventManager();
  const EventId id = events != nullptr ? events->CurrentEvent() : 0;
  // This is the play clock, while Condition_TimedAnimCommand uses the real clock; stamps of the
  // two must not be compared.
  const uint32_t now = GetShellNeighbour().PlayClockMs();
  // Each kind of contact has its own stamp, so a slide does not overwrite the time of a slope
  // slide. Any other event leaves all three as they were.
  if (id == kSlideEvent)
    ctx->slideContactTime = now;
  else if (id == kSlopeSlideEvent)
    ctx->slopeSlideContactTime = now;
  else if (id == kGravityHitEvent)
    ctx->gravityContactTime = now;
  return true;
}

bool Condition_ReapplySelection(StateControl* ctx, StateControlConditionCache*, const StateControlCondition*) {
  const Player* player = activity::PlayerOf(ctx);
  InventoryComponent* inventory = player != nullptr ? player->inventory : nullptr;
  if (inventory != nullptr) {
    // Both keys are read as they stand now, so this repeats the last change of slot and chooses no
    // new one.
    inventory->SwitchSlots(inventory->previousSelectedSlotKey, inventory->selectedSlotKey,
                           activity::OwnerBool(*ctx->owner, kActivateChosenItem), true, true);
  }
  return true;
}

bool Condition_ResetLayer4(StateControl* ctx, StateControlConditionCache*, const StateControlCondition*) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return true;
  Instance& owner = *ctx->owner;
  PlayerConditionHooks& hooks = GetPlayerConditionHooks();
  hooks.SetLayerWeights(owner, kResetLayer, 1.0f, 0.0f, 1.0f);
  // A missing layer skips only the flag; the command and the mode request still follow.
  if (StateAnimLayer* layer = GetStateControlOwner().Layer(owner, kResetLayer)) layer->SetFlag20(false);
  // The cast keeps the 16 bits of the signed tuning value, so a packed command with its top bit
  // set reaches the hook as a positive number: -32768 becomes 32768.
  hooks.RunLayerCommand(owner, kResetLayer, static_cast<uint16_t>(activity::TuningI16(*player, kResetCommandOffset)));
  player->modeRequest.Request(kResetMode);
  return true;
}

bool Condition_RefreshTarget(StateControl* ctx, StateControlConditionCache*, const StateControlCondition*) {
  // Calls the exit handler itself, so a change to TargetRefresh_Exit changes this condition too.
  TargetRefresh_Exit(ctx);
  return true;
}

void SelectItemTypeOnSet(StateControl* ctx, const StateControlValue* value) {
  const Player* player = activity::PlayerOf(ctx);
  InventoryComponent* inventory = player != nullptr ? player->inventory : nullptr;
  if (inventory == nullptr || value == nullptr) return;
  const int32_t itemType = StateControlValue::ToInt(value, ctx);
  const Instance* item = inventory->FindItemInstanceOfType(itemType);
  // Without the test for the selected slot, a repeated call would overwrite the remembered key
  // with the item's own. With key 7 selected and the item in 12, the first call remembers 7; once
  // 12 is selected, later calls return here and 7 is kept.
  if (item == nullptr || ObjectIdOf(*item) == inventory->selectedSlotKey) return;
  // Must come before the selection, which can change selectedSlotKey.
  ctx->work.actions.rememberedSlotKey = inventory->selectedSlotKey;
  inventory->SelectSlotOfKind(itemType, false);
}

bool Condition_SelectItemType(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // The value lives on the stack for this call only, so the on-set handler must not keep its
  // address.
  const StateControlValue value{kEntrySelectItemType, kItemTypeValue, cond->operand, 0, 0};
  SelectItemTypeOnSet(ctx, &value);
  return true;
}

bool Condition_RememberSlotKey(StateControl* ctx, StateControlConditionCache*, const StateControlCondition*) {
  const Player* player = activity::PlayerOf(ctx);
  if (player != nullptr && player->inventory != nullptr) {
    // Overwrites the key at each check, including one stored by SelectItemTypeOnSet.
    ctx->work.actions.rememberedSlotKey = player->inventory->selectedSlotKey;
  }
  return true;
}

bool Condition_TimedAnimCommand(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return true;
  const uint32_t now = GetShellNeighbour().RealClockMs();
  const float due = static_cast<float>(player->commandStamp) +
                    static_cast<float>(StateControlCondition::OperandInt(cond, ctx)) * kCommandMsPerFrame;
  // The comparison is strict: a stamp of 10000 and an operand of 30 make the command due at 11000,
  // so it runs at 11001 but not at 11000.
  if (static_cast<float>(now) > due) {
    const auto packed = static_cast<uint16_t>(activity::TuningI16(*player, kCommandOffset));
    GetPlayerConditionHooks().ExecuteLayerCommand(*ctx->owner, packed, 0.0f);
    // Stamped with the present time and not the due time, so a late check does not lead to a burst
    // of commands to catch up.
    player->commandStamp = now;
  }
  return true;
}

bool Condition_SendGraphEvent(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  uint8_t graphOn = 0;
  // A property that can't be read counts as the graph being off.
  if (!ctx->GetPropertyBool(StateControl::kEntryGraphOn, &graphOn) || graphOn == 0) return false;
  const EventId id = cond->operand;
  // An id of 0 sends nothing, yet the condition still holds.
  if (id != 0 && ctx->owner != nullptr) GetStateControlOwner().PostGraphEvent(*ctx->owner, id);
  return true;
}

}  // namespace zyn
