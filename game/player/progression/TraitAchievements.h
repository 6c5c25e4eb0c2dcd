#pragma once
// The four trait achievements checked when a trait is bought: a category of traits held
// whole, or groups of them ("Ingenious", "Lethal", "Now_Were_Getting_Serious",
// "The_Professional"). The answer names the awards that gain a step of progress; the
// purchase's report (PlayerInfo::ReportTraitPurchase) adds them through the player's
// progression once its telemetry is sent.
//
//   const uint32_t awards = zyn::TraitAchievements::OnTraitBought(data, bought, traits);
//   for (uint32_t i = 0; i < zyn::TraitAchievements::kAwardCount; ++i)
//     if (awards & 1u << i) progression.AddAwardProgressByName(zyn::TraitAchievements::kAwardNames[i]);

#include <cstdint>

#include "game/player/records/PlayerTraitSet.h"
#include "game/player/progression/ProgressionData.h"

namespace zyn {

class TraitAchievements {
 public:
  /// Award bits of the answer.
  static constexpr uint32_t kIngenious = 1u << 0;
  static constexpr uint32_t kLethal = 1u << 1;
  static constexpr uint32_t kGettingSerious = 1u << 2;
  static constexpr uint32_t kProfessional = 1u << 3;
  static constexpr uint32_t kAwardCount = 4;
  /// The award names, by bit number.
  static constexpr const char* kAwardNames[kAwardCount] = {"Ingenious", "Lethal", "Now_Were_Getting_Serious",
                                                           "The_Professional"};

  /// The awards earned by buying the trait of that index; 0 for a trait the data lacks.
  static uint32_t OnTraitBought(const ProgressionData& data, int32_t traitIndex, const PlayerTraitSet& traits);

  /// Whether the traits hold every trait of the category (true for a category without traits).
  static bool IsCategoryComplete(const ProgressionData& data, int32_t category, const PlayerTraitSet& traits);
};

}  // namespace zyn
