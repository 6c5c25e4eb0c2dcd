/*
 * Answers whether content tied to a pack is available and picks the tables that packs replace,
 * working from the platform system's mounted mask and the data blocks the packs load.
 * RequestPackData counts the loads it starts; each completion offers its block to the pack list
 * and counts itself, and once the counts meet, a flag makes the next Update run the installed
 * reload. The list holds bare pointers into loaded objects, so it is emptied when those are
 * released. With no system created the mask is 0, and only content that needs no pack passes.
 */
#include "online/DLCManager.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "online/DlcSystem.h"

namespace zyn {
namespace {

// Packs above this number get no data object requested or released, though they still count as
// mounted.
constexpr uint32_t kHighestDataPack = 16;
constexpr uint32_t kDataObjectNameSize = 48;
constexpr int kPackDataLoadMode = 3;
constexpr const char* kDefaultTables[] = {"globaloutfits", "GlobalAchievements", "globalmultiplayerloadout"};
// Parallel to kDefaultTables: one kind indexes both arrays, so a new kind needs its entry at the
// same position in each.
constexpr uint32_t kTableOffsets[] = {GlobalDLCData::kOutfitTableOffset, GlobalDLCData::kAchievementTableOffset,
                                      GlobalDLCData::kLoadoutTableOffset};
constexpr uint32_t kTableKinds = sizeof kDefaultTables / sizeof kDefaultTables[0];

bool g_created = false;  // main thread only

// Copied bytewise because a plain byte pointer promises no alignment. There is no bounds check
// here; the minimum size tested in AddPackData covers the offsets in use.
uint16_t ReadWord16(const uint8_t* block, uint32_t offset) {
  uint16_t value = 0;
  std::memcpy(&value, block + offset, sizeof value);
  return value;
}

int32_t ReadWord32(const uint8_t* block, uint32_t offset) {
  int32_t value = 0;
  std::memcpy(&value, block + offset, sizeof value);
  return value;
}

bool FormPackDataName(uint32_t packIndex, char (&name)[kDataObjectNameSize]) {
  const int written = std::snprintf(name, sizeof name, "GlobalDLC_%s_data", DLCSystemW32::GetPackName(packIndex));
  // snprintf returns the length without the terminator, so 48 already means a cut-off name, which
  // must not be looked up.
  return written > 0 && static_cast<uint32_t>(written) < sizeof name;
}

}  // namespace

// Writes *value only on success. "0x1F" skips the prefix and gives 31; "-1" wraps to 0xFFFFFFFF.
bool DLCManager::ParseHexMask(const char* text, uint32_t* value) {
  if (text == nullptr || value == nullptr) return false;
  const char* at = text;
  while (std::isspace(static_cast<unsigned char>(*at))) ++at;
  bool negative = false;
  if (*at == '+' || *at == '-') negative = *at++ == '-';
  // The prefix is skipped only when a hex digit follows, so a bare "0x" stops at the x and is
  // rejected.
  if (at[0] == '0' && (at[1] == 'x' || at[1] == 'X') && std::isxdigit(static_cast<unsigned char>(at[2]))) at += 2;
  uint64_t read = 0;
  for (; std::isxdigit(static_cast<unsigned char>(*at)); ++at) {
    const char c = *at;
    // Setting bit 0x20 folds upper case to lower: 'B' becomes 'b' and gives 11.
    const uint32_t digit = c <= '9' ? static_cast<uint32_t>(c - '0') : static_cast<uint32_t>((c | 0x20) - 'a' + 10);
    read = (read << 4) | digit;
    // Tested after each digit, so the 64-bit accumulator cannot overflow however long the text is,
    // and leading zeros do no harm.
    if (read > 0xFFFFFFFFull) return false;  // does not fit 32 bits
  }
  if (*at != '\0') return false;
  const uint32_t word = static_cast<uint32_t>(read);
  *value = negative ? 0u - word : word;
  return true;
}

bool DLCManager::IsNonZeroHexMask(const char* text) {
  uint32_t value = 0;
  return ParseHexMask(text, &value) && value != 0;
}

int32_t DLCManager::PackIndexFromMask(uint32_t mask) {
  if (mask == 0) return 0;
  // Clearing the lowest set bit leaves something only when several are set: 12 & 11 is 8, so -1; 8
  // & 7 is 0, and 8 has three trailing zeros, so pack 4.
  if ((mask & (mask - 1)) != 0) return -1;
  return __builtin_ctz(mask) + 1;
}

uint32_t DLCManager::GetMountedMask() const { return system_ != nullptr ? system_->GetMountedMask() : 0; }

bool DLCManager::IsPackMountedWithFeatures(int32_t packIndex, uint32_t features) const {
  if (packIndex == 0) return features == 0;  // the data names no pack
  // Must precede the shift below, which needs a count that is not negative; this also turns away
  // the -1 of a mask with several bits.
  if (packIndex < 0 || packIndex > static_cast<int32_t>(kMaxPackId)) return false;
  if ((GetMountedMask() & (1u << (packIndex - 1))) == 0) return false;
  return features == 0 || (features & GetPackFeatures(static_cast<uint32_t>(packIndex))) != 0;
}

bool DLCManager::IsContentAvailable(const char* packText, uint32_t features) const {
  // Records store no text for content of the game's own ("null: always there").
  uint32_t mask = 0;
  // A null text leaves the mask at 0, which becomes pack 0 and passes only when no features are
  // asked for.
  if (packText != nullptr && !ParseHexMask(packText, &mask)) return false;
  const int32_t pack = PackIndexFromMask(mask);
  return pack >= 0 && IsPackMountedWithFeatures(pack, features);
}

bool DLCManager::IsContentAvailable(const char* packText, const char* featureText) const {
  uint32_t features = 0;
  if (packText == nullptr || featureText == nullptr || !ParseHexMask(featureText, &features)) return false;
  return IsContentAvailable(packText, features);
}

uint32_t DLCManager::GetAvailablePacksForMode(int32_t mode) const {
  uint32_t packs = GetMountedMask();
  const PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  for (const ContentPack& pack : packs_) {
    if (pack.id == 0 || pack.id > kMaxPackId || pack.data == nullptr) continue;
    const int32_t packMode = ReadWord32(pack.data, GlobalDLCData::kGameModeOffset);
    const bool otherMode = packMode != GlobalDLCData::kEveryMode && packMode != mode;
    // Only packs with loaded data are tested, so a mounted pack without it stays in for any mode.
    // The profile's flags count from 0, and without a current profile none is switched off.
    if (otherMode || (profile != nullptr && profile->TestContentFlag(pack.id - 1u))) packs &= ~(1u << (pack.id - 1));
  }
  return packs;
}

uint32_t DLCManager::GetTableObject(uint32_t kind) const {
  if (kind >= kTableKinds) return 0;
  uint32_t best = 0;
  uint8_t bestPack = 0;
  for (const ContentPack& pack : packs_) {
    if (pack.data == nullptr) continue;
    // A word of 0 means the pack does not replace this table, so a lower pack or the default
    // supplies it.
    const uint16_t id = ReadWord16(pack.data, kTableOffsets[kind]);
    // A later pack needs a strictly higher index: the first of equal ones stays.
    if (id != 0 && (best == 0 || pack.id > bestPack)) {
      best = id;
      bestPack = pack.id;
    }
  }
  return best != 0 ? best : FindObjectIDByName(kDefaultTables[kind]);
}

void DLCManager::AddPackData(uint8_t packIndex, const uint8_t* block, uint32_t size) {
  if (block == nullptr || size < GlobalDLCData::kMinimumSize) {
    Log("[DLC] The data of pack %u is %u bytes, fewer than the %u it must hold: ignored", packIndex, size,
        GlobalDLCData::kMinimumSize);
  } else {
    // Both pointers refer into the loaded object; nothing is copied, so the entry is good only
    // while that object stays loaded.
    packs_.push_back({packIndex, block + GlobalDLCData::kGameModeTableOffset, block});
  }
}

void DLCManager::RequestPackData() {
  requested_ = 0;
  const uint32_t mounted = GetMountedMask();
  for (uint32_t pack = 1; pack <= kHighestDataPack; ++pack) {
    char name[kDataObjectNameSize];
    if ((mounted & (1u << (pack - 1))) == 0 || !FormPackDataName(pack, name)) continue;
    const uint32_t objectId = FindObjectIDByName(name);
    if (objectId == 0) continue;
    // Counted before the load is requested, because a resident object completes inside this loop
    // and compares itself with this count.
    ++requested_;
    // A resident object is not loaded again, so no completion comes for it: it joins now.
    if (RequestObjectLoad(objectId, &DLCManager::OnPackDataObjectLoaded, pack, objectId, kPackDataLoadMode, false))
      OnPackDataObjectLoaded(nullptr, pack, objectId, nullptr);
  }
  // With nothing to wait for the tables reload at once.
  if (requested_ == 0) loaded_ = true;
}

void DLCManager::OnPackDataObjectLoaded(void* primaryData, uintptr_t packIndex, uintptr_t objectId, ResolveObject* object) {
  // A null object marks the direct call for a resident object, which has nothing left to resolve.
  if (object != nullptr) DefaultResolveCallback(primaryData, 0, 0, object);
  DLCManager& manager = GetDLCManager();
  // Looked up by id so that both paths, loaded just now or resident before, read the block from
  // the same record.
  const ObjectRecord* record = IsObjectResident(static_cast<uint32_t>(objectId));
  const ObjectSectionData* data = record != nullptr ? record->data : nullptr;
  const uint8_t* block = data != nullptr ? static_cast<const uint8_t*>(data->dataRecord.Get()) : nullptr;
  manager.AddPackData(static_cast<uint8_t>(packIndex), block, record != nullptr ? record->dataRecordSize : 0);
  // Counted even when left out, so a short block does not hold the tables back.
  ++manager.arrived_;
  if (manager.arrived_ >= manager.requested_) manager.loaded_ = true;
}

void DLCManager::ReleasePackData() {
  // The names are rebuilt from the current mask, so this has to run while the packs are still
  // mounted; the object of one unmounted earlier would be skipped.
  const uint32_t mounted = GetMountedMask();
  for (uint32_t pack = 1; pack <= kHighestDataPack; ++pack) {
    char name[kDataObjectNameSize];
    if ((mounted & (1u << (pack - 1))) == 0 || !FormPackDataName(pack, name)) continue;
    const uint32_t objectId = FindObjectIDByName(name);
    if (objectId != 0) ReleaseObject(objectId);
  }
  packs_.clear();
  requested_ = 0;
  arrived_ = 0;
}

void DLCManager::Update() {
  if (system_ != nullptr) system_->Update();
  if (!loaded_) return;
  // Cleared before the reload runs, so a flag set during the reload survives to the next Update.
  loaded_ = false;
  FinishMountPass();
}

void CreateDLCManager() {
  DLCManager& manager = GetDLCManager();
  if (g_created) return;
  g_created = true;
  manager.system_ = new DLCSystemW32;
}

void DestroyDLCManager() {
  if (!g_created) return;
  DLCManager& manager = GetDLCManager();
  // The system is shut down before it is deleted, and the null pointer then brings the mounted
  // mask back to 0. The installed reload is kept.
  manager.system_->Shutdown();
  delete manager.system_;
  manager.system_ = nullptr;
  manager.packs_.clear();
  manager.requested_ = 0;
  manager.arrived_ = 0;
  manager.loaded_ = false;
  g_created = false;
}

bool HasDLCManager() { return g_created; }

void LogDLCSummary() {
  const DLCManager& manager = GetDLCManager();
  Log("[DLC] mounted 0x%08x, pack data %u, tables %u/%u/%u", manager.GetMountedMask(),
      static_cast<uint32_t>(manager.GetPacks().size()), manager.GetTableObject(kContentDataOutfits),
      manager.GetTableObject(kContentDataProgression), manager.GetTableObject(kContentDataMultiplayerLoadout));
}

DLCManager& GetDLCManager() {
  static DLCManager manager;  // main thread only
  return manager;
}

}  // namespace zyn
