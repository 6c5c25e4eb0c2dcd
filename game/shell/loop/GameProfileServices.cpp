/*
 * Answers the profile code by looking up the current progression, item and game-flow data, or by
 * passing the request on to the engine's switches, at the moment of each call. The object keeps no
 * data of its own. Record lookups copy fields into the caller's structure and return false when
 * there is no record, leaving that structure untouched; list fillers return how many entries they
 * wrote. One static instance serves all callers through the slot.
 */
#include "game/shell/loop/GameProfileServices.h"

#include "engine/file/Language.h"
#include "engine/file/LocalizedText.h"
#include "engine/padshock/PadShock.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/profile/ProfileServices.h"
#include "game/player/progression/MultiplayerItemData.h"
#include "game/player/progression/ProgressionData.h"
#include "game/shell/data/GlobalGameFlow.h"
#include "game/shell/data/SubtitleLanguage.h"
#include "game/shell/input/PadRumble.h"
#include "game/shell/save/SaveRequests.h"
#include "game/shell/tracker/MainTracker.h"
#include "online/FacebookRequest.h"
#include "online/UserManagerPC.h"

namespace zyn {
namespace {

// The game mode whose game-flow entry carries the multiplayer level table.
constexpr uint32_t kMultiplayerLevelsMode = 13;
// The weapon chains: the first four upgrade kinds of the progression data.
constexpr uint32_t kWeaponChains = 4;

// Shared by the slot requirements, menu items and attachments, so all three hand out a requirement
// in the same form.
ItemRequirement RequirementOf(const MpRequirementRecord& record) {
  return {record.kind, record.value, record.anyPrestigeMeetsLevel};
}

class GameProfileServices final : public LeastProfileServices {
 public:
  int8_t GetCurrentUserIndex() override {
    const uint8_t user = UserManagerPC::GetInstance().ActiveUser();
    // The value reserved for nobody becomes -1; any other user number is only cast to the signed
    // type.
    return user == kNoActiveUser ? int8_t{-1} : static_cast<int8_t>(user);
  }
  // The zyn:: prefix is needed: without it the name would find this method itself and recurse
  // without end. The same holds for GetLocalizedString and GetCurrentLanguage below.
  void RequestProfileSave(bool flag) override { zyn::RequestProfileSave(flag); }
  int32_t GetTopStateNumber() override { return GetMainTracker().currentState; }
  // The awards of the two lists are the progression data's award levels.
  uint32_t GetAwardCount(uint32_t list) override { return ProgressionData::Current().GetLevelCount(list); }
  bool GetAward(uint32_t list, uint32_t index, AwardRecord* out) override {
    // The lookup takes the index first and the list second, the reverse of this method's own
    // parameters.
    const ProgressionLevel* level = ProgressionData::Current().GetLevelEntry(static_cast<int32_t>(index), list);
    if (level == nullptr) return false;
    *out = {level->nameText, level->descriptionText, level->unlockItem, level->achievementId};
    return true;
  }
  bool FindAchievement(uint32_t id, AchievementRecord* out) override {
    const ProgressionAchievement* achievement = ProgressionData::Current().FindAchievement(id);
    if (achievement == nullptr) return false;
    *out = {achievement->bitIndex, achievement->text.Get()};
    return true;
  }
  // The wall post goes out under the current profile's account; nobody waits for the answer.
  void PostSocial(const SocialPost& post) override {
    const PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
    // Without a current profile there is no account to post under, so the post is dropped and the
    // caller is not told.
    if (profile == nullptr) return;
    FacebookPost wallPost;
    // The loop runs to the wall post's text count, so the social post must have at least that many
    // fields.
    for (uint32_t i = 0; i < FacebookPost::kTextCount; ++i) wallPost.SetText(i, post.fields[i]);
    RequestFacebookPost(profile->GetMembersAccount(), wallPost, nullptr);
  }
  int32_t FindAwardByName(const char* name, uint32_t list) override {
    return ProgressionData::Current().FindAwardByName(name, list);
  }
  // The multiplayer levels are mode 13's level table in the game-flow data.
  bool GetMpLevelTable(MpLevelTable* out) override {
    // Looked up by the fixed mode number rather than the current mode, so the answer does not
    // depend on which mode is running.
    const GameModeEntry* entry = GlobalGameFlow::FindEntry(kMultiplayerLevelsMode);
    if (entry == nullptr) return false;
    out->count = entry->levels.count;
    // Only the address of the level entries is handed out; they stay part of the game-flow data.
    out->entries = entry->levels.entries.Get();
    out->maxPrestige = entry->levels.maxPrestige;
    return true;
  }
  // The four weapon chains are the progression data's upgrade lists of kinds 14, 2, 0, 1.
  uint32_t GetWeaponChain(uint32_t slot, const uint16_t** ids) override {
    // Slots 0 to 3 are accepted. Slot 1, for example, reads the second kind and returns the
    // upgrade list of kind 2, while slot 4 returns 0 and leaves *ids as it was.
    if (slot >= kWeaponChains) return 0;
    uint32_t count = 0;
    *ids = ProgressionData::Current().GetUpgradeList(ProgressionData::kUpgradeKinds[slot], &count);
    return count;
  }
  // Default loadouts, slot requirements, the store and the menus' item lists are the
  // multiplayer item data's.
  bool GetDefaultLoadout(uint32_t side, uint32_t loadout, DefaultLoadout* out) override {
    const MpDefaultLoadout* defaults = MultiplayerItemData::Current().GetDefaultLoadout(side, loadout);
    if (defaults == nullptr) return false;
    *out = {defaults->primary, defaults->secondary, defaults->thrown, defaults->booster, defaults->relic};
    return true;
  }
  bool GetSlotRequirement(uint32_t slot, ItemRequirement* out) override {
    const MpRequirementRecord* requirement = MultiplayerItemData::Current().GetSlotRequirement(slot);
    if (requirement == nullptr) return false;
    *out = RequirementOf(*requirement);
    return true;
  }
  uint32_t GetStoreItemCount() override { return MultiplayerItemData::Current().GetItemCount(); }
  bool GetStoreItem(uint32_t index, StoreItem* out) override {
    // The index is a position in the item data, not an item id.
    const MpItemRecord* item = MultiplayerItemData::Current().GetItemAt(index);
    if (item == nullptr) return false;
    *out = {item->priced, item->price, item->contentIndex};
    return true;
  }
  // Writes the category's items of one kind in table order and returns the number written, not the
  // number that match. With six matches and a capacity of 4, the first four are written and 4 is
  // returned, so a result equal to the capacity may mean a shortened list.
  uint32_t GetMenuItems(uint32_t category, uint32_t kind, LoadoutMenuItem* out, uint32_t capacity) override {
    const MpItemCategory* items = MultiplayerItemData::Current().FindCategory(category);
    uint32_t count = 0;
    // The null test sits in the loop condition, so an unknown category simply gives 0 items.
    for (uint32_t i = 0; items != nullptr && i < items->itemCount && count < capacity; ++i) {
      const MpItemRecord& item = items->items.Get()[i];
      if (item.kind == static_cast<int32_t>(kind)) out[count++] = {item.id, RequirementOf(item.requirement)};
    }
    return count;
  }
  uint32_t GetMenuItemAttachments(uint32_t category, uint16_t id, LoadoutMenuItem* out, uint32_t capacity) override {
    const MultiplayerItemData& data = MultiplayerItemData::Current();
    const MpItemCategory* items = data.FindCategory(category);
    // A null item stands for both an unknown category and an unknown id. The loop below tests only
    // the item, which is enough because an item is found only when the category was.
    const MpItemRecord* item = items != nullptr ? data.FindItem(*items, id) : nullptr;
    uint32_t count = 0;
    for (uint32_t u = 0; item != nullptr && u < item->upgradeCount && count < capacity; ++u) {
      // The upgrade list holds positions in the same category's item array, not ids: an entry of 5
      // means the sixth item, whose own id is then reported.
      const MpItemRecord& upgrade = items->items.Get()[item->upgrades.Get()[u]];
      out[count++] = {upgrade.id, RequirementOf(upgrade.requirement)};
    }
    return count;
  }
  const char* GetLocalizedString(uint32_t index) override { return zyn::GetLocalizedString(static_cast<int32_t>(index)); }
  int32_t GetCurrentLanguage() override { return zyn::GetCurrentLanguage(); }
  void SetSubtitleLanguage(int32_t language) override { SetSubtitleLanguageSetting(language); }
  // The vibration switch is the pad shocks' own; the option's preview is a rumble on the pad.
  void SetVibration(bool on) override {
    if (on) PadShock::Enable();
    else PadShock::Disable();
  }
  void PadRumble(uint32_t pad, uint32_t strength, uint32_t length) override {
    RequestHighRumble(static_cast<int>(pad), static_cast<int>(strength), static_cast<int>(length));
  }
  ProfileNetRole GetNetRole() override {
    // The host test comes first, so a machine for which both tests hold counts as the host. When
    // neither holds, the role is offline.
    if (NetManagerBase::IsHost()) return ProfileNetRole::kHost;
    return NetManagerBase::IsClient() ? ProfileNetRole::kClient : ProfileNetRole::kOffline;
  }
};

}  // namespace

ProfileServices& GetGameProfileServices() {
  // Made on the first call and kept until the process ends, so the slot can go on using it.
  static GameProfileServices services;
  return services;
}

void InstallGameProfileServices() { ProfileServicesSlot().Install(GetGameProfileServices()); }

}  // namespace zyn
