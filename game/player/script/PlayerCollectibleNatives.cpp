// The player script's natives of collectibles, crafting recipes and the things beside them:
// collectibles by their two numbers, the catalogue's entries of each kind (count, number,
// name, region name), the locations matched by a persistent variable, the catalogue's two
// global flags, her found and seen marks of a collectible, recipes by number, the level's
// dynamic lights switched on and off, and the counter that always reads 0; whether a
// collectible lies in a region, the progress text of the set it belongs to, and the counter
// of her profile that scripts raise.

#include "game/player/script/PlayerBaseNatives.h"

#include <cstdint>
#include <cstdio>

#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/variables/PersistentVariableRef.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/player/progression/CollectibleCatalog.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/ProfileServices.h"
#include "game/player/regions/RegionManager.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/script/PlayerNativeAccess.h"
#include "game/player/script/ProgressionValueTypes.h"
#include "game/player/script/ScriptDynamicLights.h"

namespace zyn {

namespace {

constexpr uint32_t kRecipeNumberMask = 0xFFFF;
/// The key or value that asks for no location, and the default of a location's variable.
constexpr int32_t kNoLocation = -1;
constexpr uint32_t kUnsetLocationWord = 0xFFFFFFFF;
/// A collectible record's region key of no region.
constexpr uint32_t kNoRegionId = 0;
/// The set-progress text: its buffer, its two localized words, and the text without a set.
constexpr int32_t kNoSet = -1;
constexpr size_t kSetProgressBytes = 256;
constexpr const char* kSetOfText = "StatusMenu_SetUpdateOf";
constexpr const char* kSetFoundText = "collectible_set_found";
constexpr const char* kNoSetText = "Error - Set Info Not Found.";

// The word of a persistent variable, added with the default when new.
uint32_t ReadPersistent(PersistentTable table, uint16_t name, uint8_t kind, int32_t owner, uint32_t defaultWord) {
  PersistentVariableRef variable;
  variable.ConstructDefault();
  variable.Bind(table, name, kind, owner, defaultWord);
  const uint32_t word = variable.Get(table);
  variable.Destroy();
  return word;
}

// 147 to 149: the first location of the kind and key whose variable holds the value; null
// when none does or the key or value is -1.
const CollectibleLocation* FindLocation(uint32_t n, const uint32_t* a) {
  const int32_t key = IntArgument(n, a, 0);
  const int32_t value = IntArgument(n, a, 1);
  const int32_t kind = IntArgument(n, a, 2);
  if (key == kNoLocation || value == kNoLocation || kind < 0) return nullptr;
  CollectibleCatalog& catalog = GetCollectibleCatalog();
  const uint16_t variable = catalog.GetLocationVariable();
  for (const CollectibleLocation& location : catalog.GetLocations(static_cast<uint32_t>(kind), key)) {
    const uint32_t held = ReadPersistent(PersistentTable::kInt, variable, PersistentVariableKey::kNumber, location.id,
                                         kUnsetLocationWord);
    if (static_cast<int32_t>(held) == value) return &location;
  }
  return nullptr;
}

template <float CollectibleLocation::*kFloat>
void PlayerLocationFloat(void*, uint32_t n, const uint32_t* a, void* result) {
  const CollectibleLocation* location = FindLocation(n, a);
  StoreFloatResult(result, location != nullptr ? location->*kFloat : 0.0f);
}

void PlayerLocationValue(void*, uint32_t n, const uint32_t* a, void* result) {
  const CollectibleLocation* location = FindLocation(n, a);
  StoreIntResult(result, location != nullptr ? location->value : 0);
}

// 203 and 204: a global persistent flag the catalogue names; false without one.
template <uint32_t kWhich>
void PlayerCatalogueFlag(void*, uint32_t, const uint32_t*, void* result) {
  uint16_t name = 0;
  bool defaultValue = false;
  const bool named = GetCollectibleCatalog().GetGlobalFlag(kWhich, name, defaultValue);
  StoreBoolResult(result, named && ReadPersistent(PersistentTable::kBool, name, PersistentVariableKey::kGlobal, 0,
                                                  defaultValue ? 1 : 0) != 0);
}

// 144 to 146: the collectible of a kind for two numbers, holding no sound.
template <uint32_t kKind>
void PlayerCollectibleByNumbers(void*, uint32_t n, const uint32_t* a, void* result) {
  StorePlayerCollectible(result, GetCollectibleCatalog().FindCollectible(IntArgument(n, a, 0), IntArgument(n, a, 1), kKind));
}

// 153 to 155: the entries of a kind.
template <uint32_t kKind>
void PlayerCollectibleCount(void*, uint32_t, const uint32_t*, void* result) {
  StoreIntResult(result, static_cast<int32_t>(GetCollectibleCatalog().Count(kKind)));
}

// 156 to 158: the number of entry i of a kind.
template <uint32_t kKind>
void PlayerCollectibleNumber(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreIntResult(result, GetCollectibleCatalog().GetNumber(kKind, IntArgument(n, a, 0)));
}

// 159 to 164: the name of entry i of a kind, or of its region; "" for none.
template <uint32_t kKind, const char* (CollectibleCatalog::*kName)(uint32_t, int32_t)>
void PlayerCollectibleText(void*, uint32_t n, const uint32_t* a, void* result) {
  const char* text = (GetCollectibleCatalog().*kName)(kKind, IntArgument(n, a, 0));
  StoreTextResult(result, text != nullptr ? text : "");
}

// The collectible flags of her record and the flag number of the collectible value handed by
// address; false (result untouched) for a null address. Without flags or a record the flags
// are null, and a number outside the table finds no flag.
bool CollectibleFlagCall(void* self, uint32_t n, const uint32_t* a, CollectibleFlags*& flags, int32_t& number) {
  const uint8_t* value = ScriptAddress(WordArgument(n, a, 0));
  if (value == nullptr) return false;
  const CollectibleRecord* record = CollectibleOf(value);
  const Player* player = PlayerOfNative(self);
  PlayerInfo* info = player != nullptr ? player->GetPlayerInfo() : nullptr;
  flags = info != nullptr && record != nullptr ? &info->traits.Collectibles() : nullptr;
  number = record != nullptr ? static_cast<int32_t>(record->id) : -1;
  return true;
}

// 150 to 152: the entries of a kind that she has found.
template <uint32_t kKind>
void PlayerFoundCount(void* self, uint32_t, const uint32_t*, void* result) {
  const Player* player = PlayerOfNative(self);
  const PlayerInfo* info = player != nullptr ? player->GetPlayerInfo() : nullptr;
  CollectibleCatalog& catalog = GetCollectibleCatalog();
  const uint32_t count = info != nullptr ? catalog.Count(kKind) : 0;
  int32_t found = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const CollectibleRecord* record = catalog.GetRecord(kKind, static_cast<int32_t>(i));
    if (record != nullptr && info->traits.Collectibles().Has(static_cast<int32_t>(record->id))) ++found;
  }
  StoreIntResult(result, found);
}

// 141 and 142: her found and seen marks of the collectible.
template <bool (CollectibleFlags::*kTest)(int32_t) const>
void PlayerCollectibleMark(void* self, uint32_t n, const uint32_t* a, void* result) {
  CollectibleFlags* flags = nullptr;
  int32_t number = 0;
  if (CollectibleFlagCall(self, n, a, flags, number)) StoreBoolResult(result, flags != nullptr && (flags->*kTest)(number));
}

// 143: marks the collectible seen.
void PlayerMarkCollectibleSeen(void* self, uint32_t n, const uint32_t* a, void*) {
  CollectibleFlags* flags = nullptr;
  int32_t number = 0;
  if (CollectibleFlagCall(self, n, a, flags, number) && flags != nullptr) flags->MarkSeen(number);
}

// 167: whether the collectible's unit lies in one of the game's regions; false without a record.
void PlayerCollectibleInRegion(void*, uint32_t n, const uint32_t* a, void* result) {
  const CollectibleRecord* record = CollectibleOf(ScriptAddress(WordArgument(n, a, 0)));
  StoreBoolResult(result, record != nullptr && RegionManager::GetInstance().GetRegionId(record->region) != kNoRegionId);
}

// 168: "<found> <of> <total> <set> <found text>" for the set holding the collectible's flag.
void PlayerCollectibleSetProgress(void* self, uint32_t n, const uint32_t* a, void* result) {
  CollectibleFlags* flags = nullptr;
  int32_t number = 0;
  const bool held = CollectibleFlagCall(self, n, a, flags, number);
  CollectibleCatalog& catalog = GetCollectibleCatalog();
  const int32_t set = held && flags != nullptr ? catalog.FindSetOfFlag(number) : kNoSet;
  const char* name = set != kNoSet ? catalog.GetSetName(CollectibleCatalog::kValueKind, set) : nullptr;
  if (name == nullptr) {
    StoreTextResult(result, kNoSetText);
    return;
  }
  ProfileServices& texts = GetProfileServices();
  char text[kSetProgressBytes];
  snprintf(text, sizeof text, "%i %s %i %s %s", IntArgument(n, a, 1), texts.LocalizeUiString(kSetOfText),
           IntArgument(n, a, 2), name, texts.LocalizeUiString(kSetFoundText));
  StoreTextResult(result, text);
}

// 169: one more on her profile's script counter, saved with the profile.
void PlayerRaiseProfileCounter(void* self, uint32_t, const uint32_t*, void*) {
  const Player* player = PlayerOfNative(self);
  if (PlayerProfile* profile = player != nullptr ? player->GetProfile() : nullptr) profile->RaiseScriptCounter();
}

void PlayerRecipeCount(void*, uint32_t, const uint32_t*, void* result) {
  StoreIntResult(result, static_cast<int32_t>(ProgressionData::Current().GetRecord56Count()));
}

// 171: a number at or past the recipe count names no recipe, as 0xFFFF does.
void PlayerRecipe(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreCraftRecipe(result, WordArgument(n, a, 0) & kRecipeNumberMask);
}

template <bool kOn>
void PlayerSwitchDynamicLights(void*, uint32_t, const uint32_t*, void*) {
  GetScriptDynamicLights().SetEnabled(kOn);
}

void PlayerRetiredCounter(void*, uint32_t, const uint32_t*, void* result) { StoreIntResult(result, 0); }

constexpr BuiltNative kCollectibleNatives[] = {
    {144, &PlayerCollectibleByNumbers<0>},
    {145, &PlayerCollectibleByNumbers<1>},
    {146, &PlayerCollectibleByNumbers<2>},
    {141, &PlayerCollectibleMark<&CollectibleFlags::Has>},
    {142, &PlayerCollectibleMark<&CollectibleFlags::IsSeen>},
    {143, &PlayerMarkCollectibleSeen},
    {147, &PlayerLocationFloat<&CollectibleLocation::first>},
    {148, &PlayerLocationFloat<&CollectibleLocation::second>},
    {149, &PlayerLocationValue},
    {150, &PlayerFoundCount<0>},
    {151, &PlayerFoundCount<1>},
    {152, &PlayerFoundCount<2>},
    {153, &PlayerCollectibleCount<0>},
    {154, &PlayerCollectibleCount<1>},
    {155, &PlayerCollectibleCount<2>},
    {156, &PlayerCollectibleNumber<0>},
    {157, &PlayerCollectibleNumber<1>},
    {158, &PlayerCollectibleNumber<2>},
    {159, &PlayerCollectibleText<0, &CollectibleCatalog::GetName>},
    {160, &PlayerCollectibleText<1, &CollectibleCatalog::GetName>},
    {161, &PlayerCollectibleText<2, &CollectibleCatalog::GetName>},
    {162, &PlayerCollectibleText<0, &CollectibleCatalog::GetRegionName>},
    {163, &PlayerCollectibleText<1, &CollectibleCatalog::GetRegionName>},
    {164, &PlayerCollectibleText<2, &CollectibleCatalog::GetRegionName>},
    {165, &PlayerSwitchDynamicLights<true>},
    {166, &PlayerSwitchDynamicLights<false>},
    {167, &PlayerCollectibleInRegion},
    {168, &PlayerCollectibleSetProgress},
    {169, &PlayerRaiseProfileCounter},
    {170, &PlayerRecipeCount},
    {171, &PlayerRecipe},
    {174, &PlayerRetiredCounter},
    {203, &PlayerCatalogueFlag<0>},
    {204, &PlayerCatalogueFlag<1>},
};

}  // namespace

std::span<const BuiltNative> PlayerBaseCollectibleNatives() { return kCollectibleNatives; }

}  // namespace zyn
