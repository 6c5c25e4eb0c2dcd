// The players' part in checkpoints: each player's unit's checkpoint object is bound to the
// players and counts her among its users; a portable object is bound to the local players
// its character filter names.

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/services/PlayerUnitEntryShell.h"
#include "game/player/services/objects/PortableOwners.h"

namespace zyn {

namespace {

// The owner message's flag and the reset's mode of a binding.
constexpr uint32_t kOwnerMessageFlag = 1;
constexpr uint32_t kBindingResetMode = 0;
// A checkpoint object is bound with this value.
constexpr uint8_t kCheckpointValue = 1;
// A filter of 0 names every local player.
constexpr int32_t kAnyCharacter = 0;

// The word of her object record a character filter is matched against.
int32_t CharacterWord(const Player& player) { return player.data.I32(PlayerRecordField::kAlliance); }

bool FilterNames(const Player& player, int32_t filter) {
  return player.controlKind == Player::kControlLocal && player.instance != nullptr &&
         (filter == kAnyCharacter || CharacterWord(player) == filter);
}

}  // namespace

void PlayerList::BindPortableToPlayers(Instance& portable, uint8_t value, int32_t filter) {
  PortableOwners& owners = GetPortableOwners();
  if (!owners.IsAvailable(portable)) return;
  for (uint32_t i = 0; i < Count(); ++i) {
    if (FilterNames(At(i), filter)) owners.SendOwnerMessage(portable, *At(i).instance, value, kOwnerMessageFlag);
  }
  owners.Reset(portable, value, kBindingResetMode);
  for (uint32_t i = 0; i < Count(); ++i) {
    if (FilterNames(At(i), filter)) owners.NotifyScriptOfOwner(portable, *At(i).instance, value);
  }
}

void PlayerList::BindUnitCheckpoints() {
  PlayerUnitEntryShell& shell = GetPlayerUnitEntryShell();
  for (uint32_t i = 0; i < Count(); ++i) {
    Player& player = At(i);
    const StreamComponent* stream = GetStreamComponent(player.instance);
    if (stream == nullptr) continue;
    const int32_t introId = shell.FindCheckpointIntroId(stream->currentUnitId);
    if (introId == PlayerUnitEntryShell::kNoCheckpoint) continue;
    Instance* checkpoint = FindInstanceByIntroID(static_cast<uint32_t>(introId));
    if (checkpoint == nullptr) continue;
    BindPortableToPlayers(*checkpoint, kCheckpointValue, CharacterWord(player));
    shell.RegisterCheckpointUser(*checkpoint, *player.instance);
  }
}

ServiceSlot<PortableOwners>& PortableOwnersSlot() {
  static LeastPortableOwners least;
  static ServiceSlot<PortableOwners> slot(least);
  return slot;
}

}  // namespace zyn
