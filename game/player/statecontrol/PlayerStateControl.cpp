/*
 * Builds a player's state controllers from her object record, links them to one another, and runs
 * them through start, per-frame update and stop. The slot index ties everything together: it picks
 * the definition, the player handler set, the hold byte, and whether a remote player runs that
 * controller. Construction fills slots from 0 upward and leaves the rest null, so later passes
 * test each slot. Start has to come before the first update, because it gives each controller its
 * owner data.
 */
#include "game/player/statecontrol/PlayerStateControl.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/melee/ContactPriority.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerControllerDefinitions.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "game/player/statecontrol/StateCameraTable.h"

namespace zyn {

namespace {
// The owner kind the controllers of a player carry.
constexpr uint32_t kPlayerOwnerKind = 1;
// Controllers from this index on are skipped by a remote player's update.
constexpr uint32_t kFirstLocalOnlyController = 2;
// Controllers whose state change makes the player's speed multiplier stale.
constexpr uint32_t kSpeedControllers = 2;
}  // namespace

PlayerStateControl::PlayerStateControl(Instance& instance) : owner_(instance.handle) {
  const ObjectData* object = instance.objectData;
  PlayerControllerDefinitions definitions;
  if (const char* why = ReadPlayerControllerDefinitions(object != nullptr ? object->familyRecord : nullptr,
                                                        object != nullptr ? object->familyRecordSize : 0, &definitions)) {
    // A refusal is only logged; construction carries on and the activity record is still
    // allocated.
    Log("[Player] No state control: %s", why);
  }
  if (definitions.unbuilt != 0) {
    Log("[Player] The record defines %u controllers past the fourth; they are not built", definitions.unbuilt);
  }
  for (uint32_t i = 0; i < definitions.count; ++i) {
    auto* control = new StateControl(&instance, definitions.definitions + i, definitions.section);
    control->CopyTemplateEntries();
    const HandlerSetLists& own = PlayerHandlerLists(i);
    control->LoadConditionHandlers(own.conditions);
    control->LoadOnSetHandlers(own.onSets);
    control->LoadStateHandlers(own.states);
    control->heldLastUpdate = 0;
    controllers[i] = control;
  }
  // Linking waits until all controllers exist, since a definition may name a later one: controller
  // 0 can follow controller 2.
  Link(definitions.count);
  activityData = new PlayerActivityData();
}

// Matches by definition address, not by content, and sets both directions of each link. The first
// `count` slots must already be filled, as they are dereferenced without a test.
void PlayerStateControl::Link(uint32_t count) {
  // A link names a definition of the same array; one outside the built controllers links nothing.
  for (uint32_t i = 0; i < count; ++i) {
    const StateControlDefinition* linked = controllers[i]->definition->leader.Get();
    if (linked == nullptr) continue;
    for (uint32_t j = 0; j < count; ++j) {
      if (controllers[j]->definition != linked) continue;
      controllers[i]->SetLeader(controllers[j]);
      controllers[j]->SetFollower(controllers[i]);
    }
  }
}

PlayerStateControl::~PlayerStateControl() {
  // Uses the handle kept at construction, so no Player or Instance is needed here.
  GetStateCameraTable().Forget(owner_);
  for (StateControl*& control : controllers) {
    delete control;
    control = nullptr;
  }
  delete activityData;
  activityData = nullptr;
}

uint32_t PlayerStateControl::Count() const {
  uint32_t count = 0;
  for (const StateControl* control : controllers) count += control != nullptr ? 1 : 0;
  return count;
}

void PlayerStateControl::Start(Player& player) {
  for (uint32_t i = 0; i < kControllerSlots; ++i) {
    StateControl* control = controllers[i];
    if (control == nullptr) continue;
    // Publishing happens once, ahead of controller 0's own start, and is skipped for a player
    // without an instance.
    if (i == 0 && player.instance != nullptr) PublishVariables(player);
    control->SetOwnerData(kPlayerOwnerKind, &player, static_cast<uint8_t>(i));
    control->Start();
  }
}

void PlayerStateControl::PublishVariables(Player& player) {
  Instance& instance = *player.instance;
  if (FindAnimatedComponent(instance) != nullptr) {
    BindOldAnimationBlendVariables(variableContexts, instance, controllers[0]);
  }
  variablesBound = PublishPlayerAnimationVariables(variableContexts, player, controllers[0]);
  // The offset steps over both earlier name blocks and stays the same when the old blend variables
  // were not bound, so contexts never shift.
  BindDefenderMeleeCollision(variableContexts + kOldAnimationBlendNames + kPublishedGetterNames, instance,
                             controllers[0]);
}

void PlayerStateControl::Update(Player& player) {
  const bool remote = player.instance != nullptr && !player.instance->IsNetMaster();
  for (uint32_t i = 0; i < kControllerSlots; ++i) {
    StateControl* control = controllers[i];
    if (control == nullptr || (remote && i >= kFirstLocalOnlyController)) continue;
    // Only the states before and after the update are compared; a controller that leaves a state
    // and is back in it by the end does not mark the speed multiplier stale.
    const StateControlState* before = control->currentState;
    control->Update();
    // Copied after the update, so next frame's update starts with this frame's hold byte.
    // Controllers skipped for a remote player keep their old value.
    control->heldLastUpdate = player.holdBytes[i];
    if (i < kSpeedControllers && control->currentState != before) player.speedMultiplierStale = 1;
  }
  if (controllers[0] != nullptr) ApplyPendingContactPriority(controllers[0]);
}

void PlayerStateControl::Stop() {
  // Every controller lets go of its listeners before any runs its exits.
  for (StateControl* control : controllers) {
    if (control != nullptr) control->UnsubscribeAll();
  }
  // With all listeners gone, an exit run here cannot reach a controller through a subscription it
  // held.
  for (StateControl* control : controllers) {
    if (control != nullptr) control->Stop();
  }
}

void LogPlayerStateControl(const PlayerStateControl& owner) {
  char sets[128] = {};
  size_t used = 0;
  uint32_t entered = 0;
  for (uint32_t i = 0; i < PlayerStateControl::kControllerSlots; ++i) {
    const StateControl* control = owner.Controller(i);
    if (control == nullptr) continue;
    const HandlerRecordCounts n = CountHandlerRecords(PlayerHandlerLists(i));
    const int written = std::snprintf(sets + used, sizeof(sets) - used, "%s%u/%u/%u", used == 0 ? "" : " ", n.states,
                                      n.onSets, n.conditions);
    // snprintf returns the length it wanted, not what fitted. With 120 used and 11 wanted, the sum
    // 131 is clamped to 127, leaving the next call one byte for the terminator and keeping the
    // remaining size from wrapping.
    if (written > 0) used = std::min(sizeof(sets) - 1, used + static_cast<size_t>(written));
    entered += control->statesEntered;
  }
  Log("[Player] player state control: %u controllers, records bound per set (activity/on-set/condition) %s, %u states "
      "entered",
      owner.Count(), used == 0 ? "none" : sets, entered);
}

}  // namespace zyn
