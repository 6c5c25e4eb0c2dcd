/*
 * Answers a purchase by scanning the progression items against the player's trait set, keeping no
 * state of its own. The set must already hold the bought trait, or its category still counts as
 * incomplete.
 */
#include "game/player/progression/TraitAchievements.h"

namespace zyn {

namespace {
// Categories of the weapon group ("Ingenious", "Lethal") and of the gear group.
constexpr int32_t kWeaponCategories[] = {1, 2, 3};
constexpr int32_t kGearCategories[] = {4, 7, 6, 5};

template <size_t N>
bool Contains(const int32_t (&categories)[N], int32_t category) {
  for (const int32_t c : categories)
    if (c == category) return true;
  return false;
}

template <size_t N>
bool AllComplete(const ProgressionData& data, const int32_t (&categories)[N], const PlayerTraitSet& traits) {
  for (const int32_t c : categories)
    if (!TraitAchievements::IsCategoryComplete(data, c, traits)) return false;
  return true;
}
}  // namespace

// Item index and trait number are the same here. One missing item settles the answer.
bool TraitAchievements::IsCategoryComplete(const ProgressionData& data, int32_t category, const PlayerTraitSet& traits) {
  for (uint32_t i = 0; i < data.GetItemCount(); ++i)
    if (data.GetItem(static_cast<int32_t>(i))->category == category && traits.HasTrait(i) == 0) return false;
  return true;
}

// Any single complete weapon category earns kIngenious, while kLethal needs all three. Completing
// category 2 with a trait of category 1 still missing gives kIngenious alone.
uint32_t TraitAchievements::OnTraitBought(const ProgressionData& data, int32_t traitIndex, const PlayerTraitSet& traits) {
  const ProgressionTrait* bought = data.GetItem(traitIndex);
  if (bought == nullptr) return 0;
  const int32_t c = bought->category;
  uint32_t awards = 0;
  if (Contains(kWeaponCategories, c)) {
    if (IsCategoryComplete(data, c, traits)) awards |= kIngenious;
    if (AllComplete(data, kWeaponCategories, traits)) awards |= kLethal;
  }
  // One whole gear category is enough here, but only if the purchase belongs to it.
  if (Contains(kGearCategories, c) && IsCategoryComplete(data, c, traits)) awards |= kGettingSerious;
  if (AllComplete(data, kGearCategories, traits)) awards |= kProfessional;  // whatever was bought
  return awards;
}

}  // namespace zyn
