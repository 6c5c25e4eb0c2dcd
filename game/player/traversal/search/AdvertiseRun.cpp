/*
 * Plays an advertisement between the player and an object: both get the same animation goal, the
 * object's script is called and an event is raised, once at the start and once at the end. The
 * slot in her activity data links the three activity steps. Entering starts what the slot already
 * names, updating switches to the selected entry and records it, and leaving ends what plays and
 * empties the slot. Objects are looked up from their handles at each step, so one that has gone is
 * passed over.
 */
#include "game/player/traversal/search/AdvertiseRun.h"

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/graph/states/AnimGoals.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/interact/AdvertiseEntry.h"
#include "game/components/interact/InteractServices.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/ForcedInteraction.h"
#include "game/player/progression/InteractionEntries.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace advertise_run {

/// The animation goal channel of advertisements, and the goal an advertisement ends on.
constexpr int32_t kAdvertiseGoalChannel = 7;
constexpr const char* kRestingGoal = "Default";
constexpr const char* kEnabledVariable = "player_advertise_enabled";

// An instance without an animated component is left as it is.
void SetAdvertiseGoal(Instance& instance, uint32_t goal) {
  if (AnimatedComponent* animated = FindAnimatedComponent(instance)) animated->SetAnimGoal(kAdvertiseGoalChannel, goal);
}

// The instance of a handle that is set, inside the instance table and live; null otherwise.
Instance* LiveAdvertiser(const InstanceHandle& handle) {
  // The slot index is checked against the table's size before the lookup uses it.
  if (!handle.IsSet() || handle.slotIndex >= kInstanceSlots) return nullptr;
  return GetInstance(handle);
}

void Raise(const char* name, Instance& object, Instance& player, const AdvertiseEntry& entry) {
  EventManager* events = GetEventManager();
  if (events == nullptr) return;
  const Advertise::EventPayload payload = {&player, entry.name};
  events->Broadcast(EventManager::MakeEventId(name), &object, sizeof payload, &payload, 0);
}

}  // namespace advertise_run

// The goals and the enabling variable are set before the script and the event, so whoever reacts
// to those finds them in place.
void Advertise::Start(Instance& object, const AdvertiseEntry& entry, Instance& player) {
  using namespace advertise_run;
  SetAdvertiseGoal(player, entry.goalId);
  SetAdvertiseGoal(object, entry.goalId);
  activity::SetOwnerFloat(player, kEnabledVariable, 1.0f);
  GetInteractServices().CallScript(object, InteractScriptEvent::kAdvertiseStart, player, entry.name);
  Raise(kStartEvent, object, player, entry);
}

// Undoes Start in the same order, and needs the same object and entry so that script and listeners
// get the name they were started with.
void Advertise::End(Instance& object, const AdvertiseEntry& entry, Instance& player) {
  using namespace advertise_run;
  const uint32_t goal = AnimGoalAdvertiseId(kRestingGoal);
  SetAdvertiseGoal(player, goal);
  SetAdvertiseGoal(object, goal);
  activity::SetOwnerFloat(player, kEnabledVariable, 0.0f);
  GetInteractServices().CallScript(object, InteractScriptEvent::kAdvertiseEnd, player, entry.name);
  Raise(kEndEvent, object, player, entry);
}

void Advertise_Run_Enter(StateControl* ctx) {
  using namespace advertise_run;
  PlayerActivityData* data = GetActivityData(ctx);
  if (data == nullptr) return;
  const AdvertiseSlot& slot = data->interaction.advertise;
  Instance* object = LiveAdvertiser(slot.instance);
  if (object == nullptr || slot.entry == nullptr) return;
  Advertise::Start(*object, *slot.entry, *ctx->owner);
  data->advertiseStarted = 1;
}

void Advertise_Run_Update(StateControl* ctx) {
  using namespace advertise_run;
  PlayerActivityData* data = GetActivityData(ctx);
  if (data == nullptr) return;
  const InteractionEntry* best = Advertise::SelectEntry(ctx->owner);
  Instance* chosen = best != nullptr ? LiveAdvertiser(best->handle) : nullptr;
  // The entry's value holds the address of an advertise entry as a plain number, so the selection
  // must yield entries of that sort only.
  const auto* entry = best != nullptr ? reinterpret_cast<const AdvertiseEntry*>(best->value) : nullptr;
  // Without a live choice the advertisement already playing goes on; it is not ended here.
  if (chosen == nullptr || entry == nullptr) return;
  AdvertiseSlot& slot = data->interaction.advertise;
  if (Instance* playing = LiveAdvertiser(slot.instance)) {
    // Both object and entry must match to carry on, so another entry on the same object counts as
    // a switch. Without this return the advertisement would restart at each update.
    if (playing->uniqueId == chosen->uniqueId && slot.entry == entry) return;
    // A switch ends the advertisement that plays before the chosen one starts.
    if (slot.entry != nullptr) Advertise::End(*playing, *slot.entry, *ctx->owner);
  }
  Advertise::Start(*chosen, *entry, *ctx->owner);
  // Recorded so that the next update can recognise it and the exit can end it.
  slot = {chosen->handle, entry, best->kind};
}

void Advertise_Run_Exit(StateControl* ctx) {
  using namespace advertise_run;
  PlayerActivityData* data = GetActivityData(ctx);
  if (data == nullptr) return;
  AdvertiseSlot& slot = data->interaction.advertise;
  Instance* playing = LiveAdvertiser(slot.instance);
  if (playing != nullptr && slot.entry != nullptr) Advertise::End(*playing, *slot.entry, *ctx->owner);
  // Emptied even when the object has gone and End was skipped, so a later entry does not start
  // from an old slot.
  slot = {};
  data->advertiseStarted = 0;
}

}  // namespace zyn
