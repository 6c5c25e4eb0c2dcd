// The start and end of an interaction on the object's side: the object's interact goal, its
// script, the start, end and done events, the user's lent slot keys, the physics switch, the
// user's variables and the time step the object shares with its user.
#include <cstdio>

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/core/hash/NameHash.h"
#include "engine/core/variables/VariableRecords.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/components/interact/InteractServices.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace zyn {

namespace interact_start_end {

/// The animation-goal slot of the object's interact goal.
constexpr int32_t kInteractGoalSlot = 6;
// SendTransition formats this number into the event name, so a start sends "ObjTrans_25" and an
// end "ObjTrans_28".
constexpr int32_t kStartTransition = 25;
constexpr int32_t kEndTransition = 28;
/// The object data flag of a user whose objects always share its time step.
constexpr uint32_t kKeepsObjectsInStep = 0x08;
constexpr NameHash kDefaultGoal("animgoalinteract", "Default");
// Read from the user's variables in OnInteractEnd. When true it holds back the lending at the end,
// but not the release of the carried list that follows.
constexpr const char* kKeepItemsVariable = "player_do_not_force_away_items_after_iteract";

// `profile` points at the profile's own name text, not at a copy, so it is good only as long as
// the loaded profile is.
struct UserPayload {
  Instance* user;
  const char* profile;
};

// Null when the profile asks for the parent's script and the object has no parent; CallScript then
// makes no call.
Instance* ScriptOwner(Instance& object, const InteractProfile& profile) {
  return (profile.flags & InteractProfile::kParentScript) != 0 ? object.parent : &object;
}

void CallScript(Instance& object, const InteractProfile& profile, InteractScriptEvent event, Instance& user) {
  InteractServices& services = GetInteractServices();
  Instance* scriptOwner = ScriptOwner(object, profile);
  if (scriptOwner != nullptr && services.HasScript(*scriptOwner))
    services.CallScript(*scriptOwner, event, user, profile.name.Get());
}

void Broadcast(const char* name, Instance& on, Instance& user, const InteractProfile& profile) {
  const UserPayload payload{&user, profile.name.Get()};
  GetEventManager()->Broadcast(MakeEventId(name), &on, sizeof payload, &payload, 0);
}

// The user travels as a handle here, whereas Broadcast sends a pointer to it.
void SendTransition(Instance& object, Instance& user, int32_t number) {
  // "ObjTrans_" takes 9 characters, an int32_t at most 11 and the terminator 1, so 32 bytes hold
  // any number.
  char name[32];
  std::snprintf(name, sizeof name, "ObjTrans_%d", number);
  struct {
    float zero[4];
    InstanceHandle user;
  } payload{{0.0f, 0.0f, 0.0f, 0.0f}, user.handle};
  // The event carries raw bytes: 16 of zeros, then the handle in the other 8. Padding or a resized
  // handle would shift what a receiver reads, and this stops the build instead.
  static_assert(sizeof payload == 24);
  GetEventManager()->SendByName(name, &object, sizeof payload, &payload, 0);
}

void SetGoal(Instance& object, uint32_t goal) {
  if (AnimatedComponent* animated = FindAnimatedComponent(object)) animated->SetAnimGoal(kInteractGoalSlot, goal);
}

void LendSlotKeys(InventoryComponent& inventory, const InteractProfile& profile, Instance& user) {
  inventory.SetSlotItems(profile.slotKeys.Get(), profile.slotKeyCount, user.handle);
}

}  // namespace interact_start_end

// The user is recorded before the script and the events run, so whatever they call already finds
// it in `currentUser`. The lent keys, the physics switch, the variables and the shared time step
// are settled only after those calls.
void InteractComponent::OnInteractStart(Instance& user, const InteractProfile& profile) {
  namespace ise = interact_start_end;
  if (owner == nullptr) return;
  currentUser = user.handle;
  ise::SetGoal(*owner, profile.animGoal);
  ise::CallScript(*owner, profile, InteractScriptEvent::kInteractStart, user);
  ise::Broadcast("OnInteractStart", *owner, user, profile);
  ise::SendTransition(*owner, user, ise::kStartTransition);
  if (profile.slotKeyCount != 0 && profile.lendAtStart != 0)
    if (InventoryComponent* inventory = FindInventoryComponent(&user)) ise::LendSlotKeys(*inventory, profile, user);
  // An object already in the physics world is taken out and put back with `false`, the removal
  // coming first. One without a rigidbody skips that step, yet `physicsSwitched` is set for both;
  // OnInteractEnd resets it.
  if (movingIntoPlace != 0) {
    if (FindRigidbodyComponent(owner) != nullptr) {
      owner->RemoveFromPhysicsWorld();
      owner->AddToPhysicsWorld(false);
    }
    physicsSwitched = 1;
  }
  if (block != nullptr)
    for (uint32_t i = 0; i < block->userVariableCount; ++i) {
      // The stored record is copied into the pair type SetIntVariables takes, so the variables are
      // written one by one in stored order.
      const SymbolIntPair pair{block->userVariables[i].symbol, block->userVariables[i].value};
      SetIntVariables(user, &pair, 1);
    }
  InteractServices& services = GetInteractServices();
  // The object joins the registry when its user carries the flag or is itself registered. In the
  // other case it is taken out, so an entry from an earlier use doesn't survive a start by a user
  // who doesn't share its step.
  const bool keepsInStep = user.objectData != nullptr && (user.objectData->flagWord & ise::kKeepsObjectsInStep) != 0;
  if (keepsInStep || services.InHeldItemRegistry(user))
    services.AddToHeldItemRegistry(*owner);
  else
    services.RemoveFromHeldItemRegistry(*owner);
}

// Mirrors the start: goal, script, event and transition come first, while `currentUser` still
// names the user, and the inventory work comes after it is cleared. That later part must therefore
// use the `user` argument and not the field.
void InteractComponent::OnInteractEnd(Instance& user, const InteractProfile& profile) {
  namespace ise = interact_start_end;
  if (owner == nullptr) return;
  ise::SetGoal(*owner, ise::kDefaultGoal.Value());
  ise::CallScript(*owner, profile, InteractScriptEvent::kInteractEnd, user);
  ise::Broadcast("OnInteractEnd", *owner, user, profile);
  NetworkNeighbour& net = GetNetworkNeighbour();
  // In a session only the host switches profiles off; a client leaves their state alone. Outside a
  // session there is no host to wait for, so the change is made here.
  if (!net.InSession() || net.IsHost()) {
    if (InteractProfileRegistry* registry = InteractComponentManager::Registry()) {
      if (profile.endAction == InteractProfile::kEndDisablesProfile) registry->SetProfileEnabled(false, *owner, &profile);
      if (profile.endAction == InteractProfile::kEndDisablesAll) registry->SetAllProfilesEnabled(false, *owner);
    }
  }
  ise::SendTransition(*owner, user, ise::kEndTransition);
  currentUser = InstanceHandle{0, 0};
  InventoryComponent* inventory = FindInventoryComponent(&user);
  if (profile.slotKeyCount != 0 && inventory != nullptr) {
    if (profile.lendAtEnd != 0 && !VariableRef(user.handle, ise::kKeepItemsVariable).GetBool())
      ise::LendSlotKeys(*inventory, profile, user);
    // Tested apart from the lending above. With lendAtStart 0, lendAtEnd 1 and the keep variable
    // true, nothing is lent at the end, but the list is still released and the done event still
    // sent.
    if (profile.lendAtStart != 0 || profile.lendAtEnd != 0) {
      inventory->ReleaseCarriedList(profile.slotKeys.Get(), profile.slotKeyCount, user.handle);
      // Raised on the user, unlike the start and end events, which are raised on the object.
      ise::Broadcast("OnInteractDoneWithInventory", user, user, profile);
    }
  }
  physicsSwitched = 0;
  // Done without asking whether the start added the object, so each end that gets past the owner
  // test leaves it out of the registry.
  GetInteractServices().RemoveFromHeldItemRegistry(*owner);
}

}  // namespace zyn
