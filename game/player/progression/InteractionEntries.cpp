// The player's interaction of the moment and her interaction entry list.

#include "game/player/progression/InteractionEntries.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/player/services/world/PlayerInteractionWorld.h"
#include "game/player/services/network/PlayerNetwork.h"

namespace zyn {
namespace {

// True only when the handle currently resolves to this very object; a null object or an unset
// handle never matches, not even each other.
bool Names(const InstanceHandle& handle, const Instance* object) {
  if (object == nullptr || !handle.IsSet()) return false;
  return FindInstance(handle.slotIndex, handle.uniqueId) == object;
}

InteractionEntry* FirstOfKind(Array<InteractionEntry>& entries, int32_t kind) {
  for (InteractionEntry& entry : entries)
    if (entry.kind == kind) return &entry;
  return nullptr;
}

}  // namespace

// Refreshes two independent things: the best interaction, which keeps its last values while the
// world reports a held replica, and the advertised entry at the front of the list, which is
// updated either way.
void Player::UpdateInteraction() {
  if (instance == nullptr) return;
  // Set beforehand because the result of the lookup below is not checked.
  int32_t type = PlayerInteraction::kDefaultType;
  GetStateControlInt(PlayerInteraction::kTypeEntry, &type, kMergedController);
  PlayerInteractionWorld& world = GetPlayerInteractionWorld();
  if (!world.IsReplicaHeld(*instance)) {
    BestInteraction best;
    if (world.FindBestInteraction(*instance, type, &best)) {
      interaction.found = true;
      interaction.instance = best.instance != nullptr ? best.instance->handle : InstanceHandle{0, 0};
      interaction.data = best.data;
      interaction.index = best.index;
      if (!GetPlayerNetwork().IsOffline() && (best.dataFlags & BestInteraction::kReplicated) != 0)
        world.TellReplicatedInteraction(*instance, best.instance, best.index);
    } else {
      // The instance handle is not reset here, so found has to be tested before the handle is
      // used.
      interaction.found = false;
      interaction.data = nullptr;
      interaction.index = -1;
    }
  }
  Array<InteractionEntry>& entries = interaction.entries;
  InteractionEntry* current = FirstOfKind(entries, PlayerInteraction::kAdvertisedKind);
  AdvertisedObject advertised;
  if (!world.FindAdvertised(*instance, type, &advertised)) {
    if (current != nullptr) entries.Erase(current, current + 1);
    return;
  }
  // An unchanged advertisement leaves the list untouched, so its entry keeps its place.
  if (current != nullptr && current->value == advertised.value && Names(current->handle, advertised.object)) return;
  // The old entry goes before the new one is inserted, so entries of this kind do not pile up;
  // current must not be used after this.
  if (current != nullptr) entries.Erase(current, current + 1);
  const InteractionEntry entry{advertised.object != nullptr ? advertised.object->handle : InstanceHandle{0, 0},
                               advertised.value, PlayerInteraction::kAdvertisedKind};
  entries.Insert(entries.begin(), &entry, &entry + 1);
}

// Compacts the list in place, keeping the order of the rest. Removing 5 from values {5, 8, 5, 9}
// moves 8 and 9 to the front and resizes to 2; kept never passes i, so no unread entry is
// overwritten.
void Player::RemoveInteractionEntries(uintptr_t object, Instance*) {
  Array<InteractionEntry>& entries = interaction.entries;
  uint32_t kept = 0;
  for (uint32_t i = 0; i < entries.Count(); ++i)
    if (entries[i].value != object) entries[kept++] = entries[i];
  entries.Resize(kept);
}

}  // namespace zyn
