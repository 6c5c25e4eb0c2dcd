// A fuzzed profile save: the bytes are the profile data of "profile.dat" (from byte 16 of
// the profile buffer), with the version word forced to this version's when the first byte
// is odd so that most inputs reach the load. The load applies every option; then the
// loadout block, the seen items, the weapon chains, the option dispatch and the awards are
// driven over what was loaded, and the profile is written back and must load again.

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/profile/ProfileServices.h"

namespace {

// The game with a level table, two weapon chains, store items and two award lists.
class FuzzGame final : public zyn::LeastProfileServices {
 public:
  int8_t GetCurrentUserIndex() override { return 0; }
  uint32_t GetAwardCount(uint32_t list) override { return list < 2 ? 40 : 0; }
  bool GetAward(uint32_t list, uint32_t index, zyn::AwardRecord* out) override {
    if (list >= 2 || index >= 40) return false;
    *out = {static_cast<uint16_t>(index), static_cast<uint16_t>(index), static_cast<uint16_t>(index * 17),
            index % 3 == 0 ? 131u : 56 + index};
    return true;
  }
  bool FindAchievement(uint32_t id, zyn::AchievementRecord* out) override {
    *out = {id, nullptr};  // bits past 63 included
    return true;
  }
  uint32_t GetWeaponChain(uint32_t slot, const uint16_t** ids) override {
    static const uint16_t chain[] = {3, 5, 8};
    if (slot > 1) return 0;
    *ids = chain;
    return 3;
  }
  bool GetMpLevelTable(zyn::MpLevelTable* out) override {
    static const zyn::ProgressionLevelEntry levels[] = {{0, 0, 1}, {0, 500, 1}};
    *out = {2, levels, 3};
    return true;
  }
  uint32_t GetStoreItemCount() override { return 3; }
  bool GetStoreItem(uint32_t index, zyn::StoreItem* out) override {
    *out = {1, static_cast<int32_t>(index * 40), static_cast<uint16_t>(index * 200)};
    return true;
  }
};

constexpr uint32_t kRecordBytes = 0x3800 - 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzGame game;
  zyn::ProfileServicesSlot().Install(game);
  std::vector<uint8_t> record(kRecordBytes, 0);
  const size_t used = size < kRecordBytes ? size : kRecordBytes;
  if (used > 0) std::memcpy(record.data(), data, used);
  if (size > 0 && (data[0] & 1) != 0) {
    const uint32_t version = zyn::LocalPlayerProfileData::kVersion;
    std::memcpy(record.data() + offsetof(zyn::LocalPlayerProfileData, version), &version, sizeof version);
  }
  // A cut record too: the load must refuse what is shorter than the image.
  const uint32_t length = size > 1 && (data[1] & 1) != 0 ? static_cast<uint32_t>(used) : kRecordBytes;
  zyn::PlayerProfileManager::Create();
  zyn::PlayerProfileManager::LoadFromSaveRecord(record.data(), length);
  zyn::PlayerProfile& profile = zyn::PlayerProfileManager::GetCurrentProfile();

  if (const zyn::LoadoutBlock* block = profile.GetLoadoutData()) {
    const zyn::LoadoutBlock copy = *block;
    profile.SetLoadoutBlock(copy, false);
    profile.SelectLoadout(size > 2 ? data[2] % 6 : 0);
  }
  profile.WriteSeenItemsToBlock();
  for (uint16_t id : {3, 5, 8, 9}) (void)profile.GetChainItem(id);
  for (uint32_t option = zyn::kProfileOptionDifficulty; option <= zyn::kProfileOptionPadAimSensitivity; ++option)
    profile.SetOption(option, profile.GetOption(option));
  for (uint32_t list = 0; list < 3; ++list)
    for (uint32_t index : {0u, 1u, 39u, 40u, 511u, 512u}) profile.GiveAward(index, list);
  profile.SetMpXP(profile.GetMpXP());
  (void)profile.GetMpLevel();
  (void)profile.CanPrestige();

  std::vector<uint8_t> written(kRecordBytes, 0);
  if (!zyn::PlayerProfileManager::SaveToRecord(written.data(), kRecordBytes, false)) __builtin_trap();
  if (!zyn::PlayerProfileManager::LoadFromSaveRecord(written.data(), kRecordBytes)) __builtin_trap();
  zyn::PlayerProfileManager::Destroy();
  return 0;
}
