/*
 * Winds down her current interaction in an order that matters: the object side is finished while
 * the record still holds its entry and index, and only then is the record emptied. A record marked
 * invalid and a handle that finds no instance take the same shorter path, which touches no object
 * and just resets her proxy bit. Network work is split by role, with the host reporting the left
 * entry and a master peer filling a network inventory. Her goal reset, the record's clearing and
 * the cooldown happen on both paths.
 */
#include "game/player/handlers/InteractExit.h"

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/core/hash/NameHash.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractVolumes.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/player/Player.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/services/PlayerInteractionServices.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace interact_exit {

/// The player's interact goal channel and its resting goal.
constexpr int32_t kInteractGoalChannel = 6;
constexpr NameHash kInteractGoalDefault("animgoalinteract", "Default");
/// Stands in for a missing entry where the proxy bit is reset whatever the entry says.
const InteractProfile kNoEntry{};

void ResetInteractGoal(Instance& hero) {
  if (AnimatedComponent* animated = FindAnimatedComponent(hero))
    animated->SetAnimGoal(kInteractGoalChannel, kInteractGoalDefault.Value());
}

// Compares the parent link itself, so a hero without a hierarchy component, or attached to some
// other object, gives false.
bool IsParentOf(const Instance& object, const Instance& hero) {
  const HierarchyComponent* links = HierarchyComponent::Of(&hero);
  return links != nullptr && links->parent == &object;
}

/// The object goes into her inventory: through her network inventory on her master peer
/// when she has one, else straight into the local inventory.
void PickUp(Instance& hero, Player& player, Instance& object) {
  PlayerInteractionServices& services = GetPlayerInteractionServices();
  if (services.HasNetInventory(hero)) {
    // A peer that is not her master adds nothing, and the return below keeps it from falling
    // through to the local inventory.
    if (hero.IsNetMaster()) services.AddToNetInventory(hero, object);
    return;
  }
  if (player.inventory != nullptr) player.inventory->AddItem(&object, true);
}

// Needs the record still filled in, since the entry, its index and the hold deadline are read from
// it here; the caller clears it afterwards. The entry may be null, in which case the interact
// component's end call and the proxy bit reset are skipped.
void EndWithObject(Instance& hero, Player& player, Instance& object, const PlayerInteractionRecord& record) {
  PlayerInteractionServices& services = GetPlayerInteractionServices();
  const InteractProfile* entry = record.entry;
  if (GetPlayerNetwork().IsHost()) services.TellEntryLeft(object, record.entryIndex, hero);
  // Both tests are needed: a hold must have been recorded and this object must be her parent now,
  // so an attachment to anything else is left alone.
  if (record.holdDeadline != 0 && IsParentOf(object, hero))
    if (HierarchyComponent* links = HierarchyComponent::Of(&hero)) links->Detach();
  if (entry != nullptr)
    if (InteractComponent* interact = FindInteractComponent(&object)) interact->OnInteractEnd(hero, *entry);
  // Without an entry nothing forbids the pick-up; the null test comes first because NoPickUpByte
  // takes the entry by reference.
  const bool pickUpAllowed = entry == nullptr || services.NoPickUpByte(*entry) == 0;
  if (pickUpAllowed && FindInventoryMemberComponent(&object) != nullptr && FindPortableComponent(&object) != nullptr)
    PickUp(hero, player, object);
  services.NotifyInteractionListeners(hero, object, entry);
  if (WeaponComponent* weapon = FindWeaponComponent(&object)) services.ResetWeaponState(*weapon);
  if (entry != nullptr) ClearProfileProxyBit(hero, *entry, false);
}

}  // namespace interact_exit

// Returns -1 on every path. Running it again is tolerated: the cleared record leads to the branch
// without an object, and the cooldown simply starts anew.
int32_t InteractExit(StateControl* ctx) {
  namespace ie = interact_exit;
  constexpr int32_t kDone = -1;
  Instance* hero = ctx != nullptr ? ctx->owner : nullptr;
  Player* player = Player::Of(hero);
  PlayerActivityData* data = GetActivityData(ctx);
  // Leaving here changes nothing, neither the record nor the cooldown.
  if (hero == nullptr || player == nullptr || data == nullptr) return kDone;
  PlayerInteractionRecord& record = data->interaction;
  Instance* object = record.valid != 0 ? GetInstance(record.object) : nullptr;

  PlayerInteractionServices& services = GetPlayerInteractionServices();
  PlayerNetObjectState net;
  // The replicated interaction is cleared only when her network object exists and reports itself
  // an idle master; otherwise the local steps below still run.
  if (services.NetObject(*hero, &net) && net.IdleMaster()) services.ClearReplicatedInteraction(*hero);
  // Read once so that the wait deadline and the cooldown share one moment: at 10000 ms the
  // deadline becomes 10000 and the next interaction is allowed from 10250.
  const uint32_t now = GetShellNeighbour().GameClockMs();
  record.started = 0;
  record.waitDeadline = now;
  ie::ResetInteractGoal(*hero);
  if (object != nullptr)
    ie::EndWithObject(*hero, *player, *object, record);
  else
    ClearProfileProxyBit(*hero, record.entry != nullptr ? *record.entry : ie::kNoEntry, true);

  // The object handle stays in the record, and it is this zero that makes later runs ignore it.
  // Moving these resets above EndWithObject would take away the entry and index it reads through
  // the reference.
  record.valid = 0;
  record.entry = nullptr;
  record.entryIndex = PlayerInteractionRecord::kNoEntryIndex;
  player->interact.nextInteractMs = now + kInteractExitCooldownMs;
  return kDone;
}

void InteractExit_Exit(StateControl* ctx) { InteractExit(ctx); }

}  // namespace zyn
