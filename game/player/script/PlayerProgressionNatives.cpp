// The player script's natives of her progression: experience and its snapshot, level
// progress, the second meter, skill points, traits gained without cost, the milestone
// rewards, tier chains, items by group and tier, gained shares and counts by class, the
// upgrade lines with her place in them, her outfit items, the profile's bonus health and
// her replicated player-info.

#include "game/player/script/PlayerBaseNatives.h"

#include "engine/instance/Instance.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/components/Traits.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/script/NetPlayerInfoValue.h"
#include "game/player/script/PlayerNativeAccess.h"
#include "game/player/script/ProgressionValueTypes.h"
#include "game/player/services/presentation/PlayerOutfitShell.h"

namespace zyn {

namespace {

// Handed to the experience award as its source text.
constexpr const char* kGiveExperienceSource = "NsPlayerBase::GiveXP";
// Native 137 answers this text in place of a name when the tier is below 0.
constexpr const char* kNegativeTierText = "Error - tier number must be positive";
/// The classes natives 127 to 130 count.
constexpr int32_t kCountedClassA = 3;
// Each class number becomes a template argument in the table below, so a changed value here moves
// both the total and the gained count of that class together.
constexpr int32_t kCountedClassB = 4;
/// Milestone levels of native 117.
constexpr int32_t kFirstMilestone = 1;
// Native 117 answers these levels, and 0 when neither milestone trait is held.
constexpr int32_t kSecondMilestone = 2;
/// The group of the outfit items, and the tier of the first.
constexpr int32_t kOutfitGroup = 9;
// Native 140 starts its search at this tier and falls back to it, so tiers of the group are taken
// to count from 1.
constexpr int32_t kFirstTier = 1;

// The pointer leads into the player object itself, so it must not be kept beyond the call or
// outlive the player.
PlayerProgression* ProgressionOfNative(void* self) {
  Player* player = PlayerOfNative(self);
  return player != nullptr ? &player->progression : nullptr;
}

// Null has two causes here, no player or a player without a trait set, and callers treat both
// alike.
PlayerTraitSet* TraitSetOfNative(void* self) {
  const Player* player = PlayerOfNative(self);
  return player != nullptr ? player->GetTraitSet() : nullptr;
}

// Without a player the call does nothing; there is no result through which the script could tell.
void PlayerGiveExperience(void* self, uint32_t n, const uint32_t* a, void*) {
  if (PlayerProgression* progression = ProgressionOfNative(self))
    progression->AwardExperience(IntArgument(n, a, 0), false, nullptr, kGiveExperienceSource, false);
}

void PlayerExperience(void* self, uint32_t, const uint32_t*, void* result) {
  const PlayerProgression* progression = ProgressionOfNative(self);
  StoreIntResult(result, progression != nullptr ? static_cast<int32_t>(progression->experience) : 0);
}

// 102: progress within her level; a total below the level's lower threshold reads full.
void PlayerLevelProgress(void* self, uint32_t, const uint32_t*, void* result) {
  const PlayerProgression* progression = ProgressionOfNative(self);
  // Without a player the answer is 0, the same as a level just begun would give.
  StoreIntResult(result, progression != nullptr ? static_cast<int32_t>(progression->GetLevelPercent(false)) : 0);
}

// 103: adds to her second meter, unless it is cooling down.
void PlayerAddToSecondMeter(void* self, uint32_t n, const uint32_t* a, void* result) {
  Player* player = PlayerOfNative(self);
  // The script hands a whole number, which is widened to the meter's float. The player test
  // short-circuits, so without a player the answer is false and nothing is added.
  StoreBoolResult(result, player != nullptr && player->adrenaline.Add(static_cast<float>(IntArgument(n, a, 0))));
}

void PlayerSecondMeter(void* self, uint32_t, const uint32_t*, void* result) {
  const Player* player = PlayerOfNative(self);
  StoreFloatResult(result, player != nullptr ? player->adrenaline.value : 0.0f);
}

// Sets the mark that native 106 subtracts from. There is one mark per player, so a second snapshot
// replaces the first, and two scripts measuring at once would share it.
void PlayerSnapshotExperience(void* self, uint32_t, const uint32_t*, void*) {
  if (PlayerProgression* progression = ProgressionOfNative(self)) progression->experienceMark = progression->experience;
}

// Reads the gain without moving the mark, so repeated calls keep measuring from the same snapshot:
// marked at 1200 and now at 1500, it answers 300 each time until the experience changes or native
// 105 runs again.
void PlayerExperienceSinceSnapshot(void* self, uint32_t, const uint32_t*, void* result) {
  const PlayerProgression* progression = ProgressionOfNative(self);
  StoreIntResult(result,
                 progression != nullptr ? static_cast<int32_t>(progression->experience - progression->experienceMark) : 0);
}

void PlayerSkillPoints(void* self, uint32_t, const uint32_t*, void* result) {
  const PlayerProgression* progression = ProgressionOfNative(self);
  StoreIntResult(result, progression != nullptr ? static_cast<int32_t>(progression->skillPoints) : 0);
}

// 108: a negative count is a very large unsigned one and spends every point.
void PlayerSpendSkillPoints(void* self, uint32_t n, const uint32_t* a, void*) {
  if (PlayerProgression* progression = ProgressionOfNative(self)) progression->SpendSkillPoints(WordArgument(n, a, 0));
}

void PlayerObjectNumber(void* self, uint32_t, const uint32_t*, void* result) {
  const Player* player = PlayerOfNative(self);
  // Player, instance and object data are tested in turn, since each is reached through the one
  // before; a gap anywhere gives 0.
  const ObjectData* data = player != nullptr && player->instance != nullptr ? player->instance->objectData : nullptr;
  StoreIntResult(result, data != nullptr ? static_cast<int32_t>(data->scriptNumber) : 0);
}

// 110: her replicated player-info, none offline.
void PlayerNetPlayerInfo(void* self, uint32_t, const uint32_t*, void* result) {
  const Player* player = PlayerOfNative(self);
  const PlayerInfo* info = player != nullptr ? player->GetPlayerInfo() : nullptr;
  // The call is made with null as well, so the result goes through the same helper whether or not
  // she has a player-info.
  HoldNetPlayerInfo(result, info != nullptr ? info->netInfo : nullptr);
}

// Makes the same gain call as natives 111 and 112, with the same flags, but without their cost
// test, payment, purchase report or milestone count.
void PlayerGainTraitFree(void* self, uint32_t n, const uint32_t* a, void*) {
  TraitArgument trait;
  if (!ReadTraitArgument(n, a, 0, trait)) return;
  if (PlayerTraitSet* traits = TraitSetOfNative(self)) traits->GainTrait(trait.index, false, false);
}

void PlayerHasTrait(void* self, uint32_t n, const uint32_t* a, void* result) {
  TraitArgument trait;
  // A null address leaves the result as it was, which differs from the false stored below when
  // there is no player.
  if (!ReadTraitArgument(n, a, 0, trait)) return;
  // The trait test works on the bound instance and not on the player, so the player test in front
  // keeps other characters from answering true here.
  StoreBoolResult(result, PlayerOfNative(self) != nullptr && CharacterHasTrait(BoundInstance(self), trait.index));
}

// The receiver is not used: the threshold comes from the current progression data and is the same
// for every player.
void PlayerFirstMilestoneThreshold(void*, uint32_t, const uint32_t*, void* result) {
  StoreIntResult(result, ProgressionData::Current().GetSetting48());
}

void PlayerSecondMilestoneThreshold(void*, uint32_t, const uint32_t*, void* result) {
  StoreIntResult(result, ProgressionData::Current().GetSetting54());
}

void PlayerMilestoneLevel(void* self, uint32_t, const uint32_t*, void* result) {
  const PlayerTraitSet* traits = TraitSetOfNative(self);
  const ProgressionData& data = ProgressionData::Current();
  int32_t level = 0;
  // The higher milestone is tested first, so a player holding both traits reads 2; in the other
  // order she would read 1.
  if (traits != nullptr && traits->HasTrait(data.GetSpecialTrait2()) != 0) level = kSecondMilestone;
  else if (traits != nullptr && traits->HasTrait(data.GetSpecialTrait1()) != 0) level = kFirstMilestone;
  StoreIntResult(result, level);
}

// A trait value without an item record counts as a chain of one, so only a null address leaves the
// result untouched. The count starts from the given item's index.
void PlayerTierChainLength(void*, uint32_t n, const uint32_t* a, void* result) {
  TraitArgument trait;
  if (!ReadTraitArgument(n, a, 0, trait)) return;
  StoreIntResult(result, trait.item != nullptr
                             ? static_cast<int32_t>(ProgressionData::Current().CountTiersFrom(trait.index))
                             : 1);
}

void PlayerMilestoneCounter(void* self, uint32_t, const uint32_t*, void* result) {
  const PlayerTraitSet* traits = TraitSetOfNative(self);
  // This is the counter's current value; native 112 advances it through the trait set, native 111
  // does not.
  StoreIntResult(result, traits != nullptr ? traits->UnlockCounter() : 0);
}

// 125: the item of the group and tier; item 0 when there is none.
void PlayerItemOfGroupAndTier(void*, uint32_t n, const uint32_t* a, void* result) {
  uint32_t index = 0;
  // The index is reset on a failed search so the answer does not depend on what the search left in
  // it. Item 0 can also be a real match, so the script cannot tell the two cases apart by the
  // index alone.
  if (ProgressionData::Current().FindItem(IntArgument(n, a, 0), IntArgument(n, a, 1), &index) == nullptr) index = 0;
  StorePlayerTrait(result, index);
}

// 139: an outfit item dresses her in its outfit, keeping the variant she wears.
void PlayerWearOutfit(void* self, uint32_t n, const uint32_t* a, void*) {
  TraitArgument trait;
  if (!ReadTraitArgument(n, a, 0, trait) || trait.item == nullptr) return;
  // Both tests are needed: an item of another group is ignored even if it names an outfit, and an
  // item of the outfit group may name none.
  if (trait.item->category != kOutfitGroup || trait.item->outfitId == ProgressionTrait::kNoOutfit) return;
  // Asking for the player first turns a bound instance that is not a player's into null, so such
  // an instance is not dressed.
  Instance* instance = PlayerOfNative(self) != nullptr ? BoundInstance(self) : nullptr;
  if (instance == nullptr) return;
  PlayerOutfitShell& outfits = GetPlayerOutfitShell();
  PlayerOutfit current;
  // The worn outfit must be read before the new one is applied, because its variant and flag are
  // passed on unchanged and only the outfit id is replaced.
  outfits.GetCurrent(*instance, current);
  outfits.Apply(*instance, trait.item->outfitId, current.variant, current.flag);
}

// 140: the first outfit item (lowest tier) of the outfit she wears; the first tier's when
// none is.
void PlayerWornOutfitItem(void* self, uint32_t, const uint32_t*, void* result) {
  const Instance* instance = PlayerOfNative(self) != nullptr ? BoundInstance(self) : nullptr;
  PlayerOutfit current;
  // False both without a player instance and when the shell reports no current outfit; either way
  // the loop below is skipped.
  const bool wearing = instance != nullptr && GetPlayerOutfitShell().GetCurrent(*instance, current);
  const ProgressionData& data = ProgressionData::Current();
  const int32_t tiers = static_cast<int32_t>(data.CountItemsInCategory(kOutfitGroup));
  int32_t worn = kFirstTier;
  // The number of items in the group serves as the highest tier to try, so a group of 5 items is
  // searched from tier 1 to tier 5.
  for (int32_t tier = kFirstTier; wearing && tier <= tiers; ++tier) {
    uint32_t index = 0;
    const ProgressionTrait* item = data.FindItem(kOutfitGroup, tier, &index);
    // A tier without an item is passed over. Stopping at the first match gives the lowest tier: if
    // tiers 1, 2 and 3 carry outfits A, B and B and she wears B, the answer is tier 2.
    if (item != nullptr && item->outfitId == current.outfit) {
      worn = tier;
      break;
    }
  }
  uint32_t index = 0;
  // Looked up again because the loop's index ends with each pass, and because the fallback tier
  // has not been searched when the loop was skipped. If this fails too, item 0 is the answer.
  if (data.FindItem(kOutfitGroup, worn, &index) == nullptr) index = 0;
  StorePlayerTrait(result, index);
}

void PlayerGainedPercent(void* self, uint32_t, const uint32_t*, void* result) {
  const PlayerTraitSet* traits = TraitSetOfNative(self);
  StoreIntResult(result, traits != nullptr ? static_cast<int32_t>(traits->GetPercentGained()) : 0);
}

// The class is a template argument because a native receives no such number from the script; each
// instance is a plain function that fits the table.
template <int32_t kClass>
void PlayerItemsOfClass(void*, uint32_t, const uint32_t*, void* result) {
  StoreIntResult(result, static_cast<int32_t>(ProgressionData::Current().CountItemsOfType(kClass)));
}

// The counterpart of the total above: natives 127 and 128 give total and gained count for one
// class, 129 and 130 for the other.
template <int32_t kClass>
void PlayerGainedOfClass(void* self, uint32_t, const uint32_t*, void* result) {
  const PlayerTraitSet* traits = TraitSetOfNative(self);
  StoreIntResult(result, traits != nullptr ? traits->ClassCount(kClass) : 0);
}

// 131: the other cost of the next item to gain in the line; 0 once its last item is gained.
void PlayerNextUpgradeCost(void* self, uint32_t n, const uint32_t* a, void* result) {
  const Instance* instance = PlayerOfNative(self) != nullptr ? BoundInstance(self) : nullptr;
  const uint16_t next = GetNextUpgradeInChain(instance, WordArgument(n, a, 0));
  // The marker for no next item is tested before the lookup, so it is not used as an index. A
  // missing record also gives a cost of 0, so 0 does not by itself prove that the line is
  // finished.
  const ProgressionTrait* item = next != kNoTraitItem ? ProgressionData::Current().GetItem(next) : nullptr;
  StoreIntResult(result, item != nullptr ? item->otherCost : 0);
}

void PlayerUpgradeLineComplete(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint32_t line = WordArgument(n, a, 0);
  const uint32_t length = ProgressionData::Current().GetUpgradeCount(line);
  const Instance* instance = PlayerOfNative(self) != nullptr ? BoundInstance(self) : nullptr;
  // The length test keeps a line without items from counting as complete, since a level of 0 would
  // equal its length of 0. With 4 items, level 4 answers true and level 3 false.
  StoreBoolResult(result, length != 0 && GetUpgradeChainLevel(line, instance) == static_cast<int32_t>(length));
}

// Gives the level that native 132 compares with the line's length. Without a player the instance
// is passed on as null.
void PlayerUpgradeLineTier(void* self, uint32_t n, const uint32_t* a, void* result) {
  const Instance* instance = PlayerOfNative(self) != nullptr ? BoundInstance(self) : nullptr;
  StoreIntResult(result, GetUpgradeChainLevel(WordArgument(n, a, 0), instance));
}

void PlayerItemsOfGroup(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreIntResult(result, static_cast<int32_t>(ProgressionData::Current().CountItemsInCategory(IntArgument(n, a, 0))));
}

// Counts what she has gained, while native 136 counts the items that exist; native 126 gives her
// share as a percentage.
void PlayerGainedCount(void* self, uint32_t, const uint32_t*, void* result) {
  const PlayerTraitSet* traits = TraitSetOfNative(self);
  StoreIntResult(result, traits != nullptr ? static_cast<int32_t>(traits->CountTraits()) : 0);
}

void PlayerItemCount(void*, uint32_t, const uint32_t*, void* result) {
  StoreIntResult(result, static_cast<int32_t>(ProgressionData::Current().GetItemCount()));
}

void PlayerUpgradeName(void*, uint32_t n, const uint32_t* a, void* result) {
  const int32_t tier = IntArgument(n, a, 1);
  // Only a tier below 0 is turned away before the lookup; tier 0 still goes on to it.
  StoreTextResult(result, tier < 0 ? kNegativeTierText
                                   : ProgressionData::Current().GetUpgradeName(WordArgument(n, a, 0), tier));
}

void PlayerUpgradeLength(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreIntResult(result, static_cast<int32_t>(ProgressionData::Current().GetUpgradeCount(WordArgument(n, a, 0))));
}

// 173: the profile's bonus health grows and her maximum health follows it.
void PlayerAddBonusHealth(void* self, uint32_t n, const uint32_t* a, void*) {
  // Both the player and her profile may be missing, and then nothing is added. The amount is a
  // whole number from the script, converted to the float the profile takes.
  const Player* player = PlayerOfNative(self);
  if (PlayerProfile* profile = player != nullptr ? player->GetProfile() : nullptr)
    profile->AddHealthBonus(static_cast<float>(IntArgument(n, a, 0)));
}

// Pairs each native's number with its function, so a number must stay with the behaviour that
// scripts expect of it. Numbers 111, 112 and 120 to 124 are absent because the purchase natives'
// table holds them; an entry added here should not reuse one of those.
constexpr BuiltNative kProgressionNatives[] = {
    {100, &PlayerGiveExperience},
    {101, &PlayerExperience},
    {102, &PlayerLevelProgress},
    {103, &PlayerAddToSecondMeter},
    {104, &PlayerSecondMeter},
    {105, &PlayerSnapshotExperience},
    {106, &PlayerExperienceSinceSnapshot},
    {107, &PlayerSkillPoints},
    {108, &PlayerSpendSkillPoints},
    {109, &PlayerObjectNumber},
    {110, &PlayerNetPlayerInfo},
    {113, &PlayerGainTraitFree},
    {114, &PlayerHasTrait},
    {115, &PlayerFirstMilestoneThreshold},
    {116, &PlayerSecondMilestoneThreshold},
    {117, &PlayerMilestoneLevel},
    {118, &PlayerTierChainLength},
    {119, &PlayerMilestoneCounter},
    {125, &PlayerItemOfGroupAndTier},
    {126, &PlayerGainedPercent},
    {127, &PlayerItemsOfClass<kCountedClassA>},
    {128, &PlayerGainedOfClass<kCountedClassA>},
    {129, &PlayerItemsOfClass<kCountedClassB>},
    {130, &PlayerGainedOfClass<kCountedClassB>},
    {131, &PlayerNextUpgradeCost},
    {132, &PlayerUpgradeLineComplete},
    {133, &PlayerUpgradeLineTier},
    {134, &PlayerItemsOfGroup},
    {135, &PlayerGainedCount},
    {136, &PlayerItemCount},
    {137, &PlayerUpgradeName},
    {138, &PlayerUpgradeLength},
    {139, &PlayerWearOutfit},
    {140, &PlayerWornOutfitItem},
    {173, &PlayerAddBonusHealth},
};

}  // namespace

// The span points at a constant array with static storage, so it stays valid for the whole run and
// the caller owns nothing.
std::span<const BuiltNative> PlayerBaseProgressionNatives() { return kProgressionNatives; }

}  // namespace zyn
