/*
 * Turns the owner's profile choices into three datasets and, later, into items and traits on her
 * character. Binding or refreshing on the master writes team, characters and loadout, and the
 * updates carry them to the other stations. WriteLoadout resolves the block's stored choices to
 * catalogue ids and, in game, raises refreshRequested_; OnLoadoutReceived raises it for an update
 * that asks for a refresh. ApplyLoadout lowers that mark, and uses previous_ to know which
 * upgrades and traits to take away before giving the new ones.
 */
#include "game/net/player/NetPlayerPreferences.h"

#include <vector>

#include "game/components/inventory/InventoryItems.h"
#include "game/components/inventory/InventoryLoadouts.h"
#include "game/net/objects/NetDebugger.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/net/wire/DataSetStatistics.h"
#include "game/player/Player.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/progression/MultiplayerItemData.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/ui/LoadoutCatalogue.h"
#include "game/ui/menus/CharacterTable.h"
#include "net/kit/statistics/RateCounter.h"
#include "net/objects/DOOperations.h"
#include "net/objects/RefTemplate.h"

namespace zyn {
namespace {

/// The updates a dataset type has sent; 0 while its counters do not exist.
uint32_t UpdatesOf(const Corvane::DataSetStatistics& statistics) {
  Corvane::RateCounter* updates = statistics.GetUpdates();
  return updates != nullptr ? updates->GetTotal() : 0;
}

/// The object id of the character of the block's key for the alliance; 0 when none.
int32_t PreferredCharacter(const LoadoutBlock& block, uint8_t alliance) {
  // The alliance indexes the block's array directly, without a range check; the callers here pass
  // 4 and 5.
  const CharacterEntry* entry = GetCharacterTable().Find(static_cast<uint32_t>(block.characters[alliance]), alliance);
  return entry != nullptr ? entry->objectId : 0;
}

/// The catalogue's first item of the id, in group order; null when none has it.
const MpItemRecord* FindLoadoutItem(const LoadoutCatalogue& catalogue, int32_t id) {
  for (int32_t group : {LoadoutCatalogue::kSideZeroGroup, LoadoutCatalogue::kSideOneGroup})
    if (const MpItemRecord* item = catalogue.FindLoadoutItemById(group, id)) return item;
  return nullptr;
}

/// The id at `index` of a list; kNone for the none index or one past the list (a block from
/// a save may hold any byte).
int32_t IdAt(const std::vector<const MpItemRecord*>& list, int32_t index) {
  // With three entries, indices 0 to 2 give an id, while -1 and 3 give kNone.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return NetPlayerPreferences::kNone;
  return list[static_cast<size_t>(index)]->id;
}

/// The upgrade of a firearm's attachment list at a block's upgrade byte.
int32_t UpgradeAt(const LoadoutCatalogue& catalogue, const MpItemRecord* item, int32_t list, uint8_t index) {
  if (item == nullptr || index == NetPlayerPreferences::kNoUpgradeByte) return NetPlayerPreferences::kNone;
  std::vector<const MpItemRecord*> upgrades;
  for (int32_t group : {LoadoutCatalogue::kSideZeroGroup, LoadoutCatalogue::kSideOneGroup}) {
    // Attachments are listed per group, so the item's group is found by comparing record pointers.
    // If neither group matches, the list stays empty and IdAt returns kNone.
    if (catalogue.FindLoadoutItemById(group, item->id) != item) continue;
    catalogue.ListLoadoutAttachments(group, item->id, list, &upgrades);
    break;
  }
  return IdAt(upgrades, index);
}

/// A trait word's low byte as a signed index.
int32_t TraitIndex(int32_t word) { return static_cast<int8_t>(word & 0xFF); }

}  // namespace

NetPlayerPreferences* CreateNetPlayerPreferences(NetPlayerInfo& info) {
  if (NetManagerBase::IsOffline() || !(NetManagerBase::IsHost() || NetManagerBase::IsClient())) return nullptr;
  NetPlayerPreferences* preferences = Corvane::_DO_NetPlayerPreferences::Create(0xFFFFFFFFu);
  if (preferences == nullptr) return nullptr;
  // Bound before it is published, so the handle and the datasets are already filled in when
  // Publish runs.
  preferences->BindToPlayerInfo(info);
  preferences->Publish(0);
  return preferences;
}

NetPlayerPreferences::NetPlayerPreferences() {
  m_netPlayerInfoHandle.m_Handle = Corvane::DOHandle();
  m_dsLoadout.m_bRefreshLoadout = false;
  m_dsLoadout.m_iPrimary = m_dsLoadout.m_iSecondary = m_dsLoadout.m_iThrown = kNoItem;
  m_dsLoadout.m_iPrimaryGripUpgrade = m_dsLoadout.m_iPrimaryBarrelUpgrade = kNone;
  m_dsLoadout.m_iSecondaryGripUpgrade = m_dsLoadout.m_iSecondaryBarrelUpgrade = kNone;
  m_dsLoadout.m_iBoosterTrait = m_dsLoadout.m_iRelicTrait = kNone;
  m_dsCharacters.m_iSurvivor = m_dsCharacters.m_iInvader = 0;
  m_dsTeam.m_iTeam = 0;
}

NetPlayerPreferences::~NetPlayerPreferences() { UnlinkFromInfo(); }

// Clears the link only while the info still points here, so removing an older object cannot unlink
// a newer one. It runs on store removal and again in the destructor, where a cleared link makes it
// do nothing.
void NetPlayerPreferences::UnlinkFromInfo() {
  NetPlayerInfo* info = GetPlayerInfo();
  if (info != nullptr && info->GetPreferences() == this) info->SetPreferences(nullptr);
}

void NetPlayerPreferences::BindToPlayerInfo(NetPlayerInfo& info) {
  // The handle has to be set first: WriteLoadout finds the info through it to learn the alliance,
  // and would return without writing while it is zero.
  m_netPlayerInfoHandle.m_Handle = info.m_dsOwner.m_netPlayerInfoHandle;
  info.SetPreferences(this);
  WriteCharacters();
  WriteLoadout();
}

void NetPlayerPreferences::Initialize() {
  if (NetPlayerInfo* info = GetPlayerInfo()) info->SetPreferences(this);
  NetObject::Initialize();
}

void NetPlayerPreferences::OnOperationEnd(Corvane::DOOperation& operation) {
  if (operation.GetID() == Corvane::kOpRemoveFromStore) UnlinkFromInfo();
}

// The handle is resolved anew on each call, so callers must be ready for null.
NetPlayerInfo* NetPlayerPreferences::GetPlayerInfo() const {
  const Corvane::DOHandle handle = m_netPlayerInfoHandle.m_Handle;
  return handle.GetValue() != 0 ? Corvane::RefTemplate<NetPlayerInfo>(handle).GetTyped() : nullptr;
}

// The current profile belongs to the local station, so a duplica gets null and both writers return
// before touching the datasets.
const LoadoutBlock* NetPlayerPreferences::GetLoadoutData() const {
  if (!IsADuplicationMaster()) return nullptr;
  return PlayerProfileManager::GetCurrentProfile().GetLoadoutData();
}

void NetPlayerPreferences::Refresh() {
  WriteCharacters();
  WriteLoadout();
}

void NetPlayerPreferences::WriteCharacters() {
  const LoadoutBlock* block = GetLoadoutData();
  if (block == nullptr) return;
  m_dsTeam.m_iTeam = static_cast<int8_t>(block->team & 0xFF);
  m_dsCharacters.m_iSurvivor = PreferredCharacter(*block, kSurvivorAlliance);
  m_dsCharacters.m_iInvader = PreferredCharacter(*block, kInvaderAlliance);
  UpdateDataSet(&m_dsTeam);
  UpdateDataSet(&m_dsCharacters);
}

void NetPlayerPreferences::WriteLoadout() {
  const LoadoutBlock* block = GetLoadoutData();
  const NetPlayerInfo* info = GetPlayerInfo();
  if (block == nullptr || info == nullptr) return;
  const bool survivor = info->GetAlliance() == kSurvivorAlliance;
  const int32_t selected = block->selectedLoadout[survivor ? 0 : 1];
  NetPlayerLoadout& loadout = m_dsLoadout;
  // The old ids are captured only while no refresh is waiting. If she changes from A to B to C
  // before spawning, A's ids must stay, because B was never applied to her character.
  if (refreshRequested_ == 0) {
    const int32_t current[] = {loadout.m_iPrimaryGripUpgrade,   loadout.m_iPrimaryBarrelUpgrade,
                               loadout.m_iSecondaryGripUpgrade, loadout.m_iSecondaryBarrelUpgrade,
                               loadout.m_iBoosterTrait,         loadout.m_iRelicTrait};
    for (uint32_t i = 0; i < 6; ++i) previous_[i] = current[i];
  }
  // A selection past a side's five loadouts (a block from a save) chooses nothing.
  const bool chosen = selected >= 0 && selected < static_cast<int32_t>(kLoadoutsPerSide);
  // The survivor side's five loadouts come first, then the other side's: selection 2 is slot 2 for
  // a survivor and slot 7 otherwise. With nothing chosen, the side's first slot merely keeps the
  // upgrade reads below in range; the null items already make their results kNone.
  const uint32_t slot = (chosen ? static_cast<uint32_t>(selected) : 0) + (survivor ? 0 : kLoadoutsPerSide);
  const LoadoutCatalogue catalogue(MultiplayerItemData::Current());
  const MpItemRecord* primary = chosen ? FindLoadoutItem(catalogue, block->primary[slot]) : nullptr;
  const MpItemRecord* secondary = chosen ? FindLoadoutItem(catalogue, block->secondary[slot]) : nullptr;
  const MpItemRecord* thrown = chosen ? FindLoadoutItem(catalogue, block->thrown[slot]) : nullptr;
  loadout.m_iPrimary = primary != nullptr ? primary->id : kNoItem;
  loadout.m_iPrimaryGripUpgrade = UpgradeAt(catalogue, primary, 1, block->primaryUpgrades[slot][0]);
  loadout.m_iPrimaryBarrelUpgrade = UpgradeAt(catalogue, primary, 2, block->primaryUpgrades[slot][1]);
  loadout.m_iSecondary = secondary != nullptr ? secondary->id : kNoItem;
  loadout.m_iSecondaryGripUpgrade = UpgradeAt(catalogue, secondary, 1, block->secondaryUpgrades[slot][0]);
  loadout.m_iSecondaryBarrelUpgrade = UpgradeAt(catalogue, secondary, 2, block->secondaryUpgrades[slot][1]);
  loadout.m_iThrown = thrown != nullptr ? thrown->id : kNoItem;
  std::vector<const MpItemRecord*> traits;
  catalogue.ListLoadoutExtraRecordsA(&traits);
  // A low byte of 0xFF becomes -1 and so gives kNone, while 2 picks the third record of the list.
  loadout.m_iBoosterTrait = chosen ? IdAt(traits, TraitIndex(block->boosters[slot])) : kNone;
  traits.clear();
  catalogue.ListLoadoutExtraRecordsB(&traits);
  loadout.m_iRelicTrait = chosen ? IdAt(traits, TraitIndex(block->relics[slot])) : kNone;
  // In game the new loadout waits for the next spawn.
  const bool inGame = GetSessionStateId() == kInGameState;
  // The mark is only raised here, so a refresh already waiting survives a later write outside the
  // game state.
  if (inGame) refreshRequested_ = 1;
  loadout.m_bRefreshLoadout = inGame;
  UpdateDataSet(&m_dsLoadout);
}

void NetPlayerPreferences::ApplyLoadout() {
  const NetPlayerInfo* info = GetPlayerInfo();
  Instance* character = info != nullptr ? info->GetCharacter() : nullptr;
  InventoryComponent* inventory = character != nullptr ? InventoryOf(character) : nullptr;
  // The mark is lowered only past this test, so a spawn without an inventory leaves the refresh
  // waiting.
  if (inventory == nullptr || refreshRequested_ == 0) return;
  refreshRequested_ = 0;
  InventoryLoadouts& loadouts = GetInventoryLoadouts();
  if (IsSettledMaster()) {
    loadouts.ClearLoadout(*inventory);
    const Player* player = Player::Of(character);
    if (PlayerTraitSet* traits = player != nullptr ? player->GetTraitSet() : nullptr) {
      // Old ids go before new ones are gained, so an id present in both loadouts is still held at
      // the end.
      for (const int32_t id : previous_)
        if (id != kNone) traits->RemoveTrait(static_cast<uint32_t>(id));
      const NetPlayerLoadout& loadout = m_dsLoadout;
      const int32_t current[] = {loadout.m_iPrimaryBarrelUpgrade,   loadout.m_iPrimaryGripUpgrade,
                                 loadout.m_iSecondaryBarrelUpgrade, loadout.m_iSecondaryGripUpgrade,
                                 loadout.m_iBoosterTrait,           loadout.m_iRelicTrait};
      for (const int32_t id : current)
        if (id != kNone) traits->GainTrait(static_cast<uint32_t>(id), false, false);
    }
  }
  // Tested apart from the master's part above: for the host's own player both run, and the old
  // loadout is cleared before the new weapons are given. For another station's player the host
  // does only this part.
  if (NetManagerBase::IsHost()) {
    PlayerLoadoutRecord weapons;
    weapons.primaryWeapon = m_dsLoadout.m_iPrimary;
    weapons.secondaryWeapon = m_dsLoadout.m_iSecondary;
    weapons.thrownWeapon = m_dsLoadout.m_iThrown;
    loadouts.ApplyLoadout(*inventory, weapons);
  }
}

void NetPlayerPreferences::DebugDumpDataSets() {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  NetDebugger* debugger = manager != nullptr ? manager->GetNetDebugger() : nullptr;
  if (debugger == nullptr || !IsADuplicationMaster()) return;
  AppendNetDebugText(debugger->text, "\n    m_dsLoadout(%u)", UpdatesOf(decltype(m_dsLoadout)::Statistics()));
  AppendNetDebugText(debugger->text, "\n    m_dsCharacters(%u)", UpdatesOf(decltype(m_dsCharacters)::Statistics()));
  AppendNetDebugText(debugger->text, "\n    m_dsTeam(%u)", UpdatesOf(decltype(m_dsTeam)::Statistics()));
}

void NetPlayerPreferences::OnLoadoutReceived() {
  // An update without the request leaves an earlier mark in place until ApplyLoadout uses it.
  if (m_dsLoadout.m_bRefreshLoadout) refreshRequested_ = 1;
}

}  // namespace zyn
