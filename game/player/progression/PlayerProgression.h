#pragma once
// Each player's progression as the reward code drives it: experience awards and the total,
// the experience still needed for the next level, the progress of awards, and the game-wide
// switch of automatic experience awards. The progression of subsystem 11 is not built yet:
// the least one in force until it is keeps each player's experience total and the switch,
// and knows no levels and no awards.
//
//   zyn::PlayerProgression& progression = zyn::PlayerProgression::GetInstance();
//   progression.AwardExperience(*player, 50, "GiveXP node", /*campaign=*/false);
//   uint32_t total = progression.GetExperience(*player);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Player;

class PlayerProgression {
 public:
  virtual ~PlayerProgression() = default;
  /// The progression in force (PlayerProgressionSlot().Get()).
  static PlayerProgression& GetInstance();

  /// Gives the player an experience award from the source; `campaign` also counts it for the
  /// campaign statistics.
  virtual void AwardExperience(Player& player, int32_t amount, const char* source, bool campaign) = 0;
  /// The player's experience total.
  virtual uint32_t GetExperience(const Player& player) = 0;
  /// The experience the player still needs for the next level (0: none or no levels).
  virtual int32_t GetExperienceToNextLevel(const Player& player) = 0;
  /// Advances an award (index below 512) by the amount; true when its progress changed.
  virtual bool AddAwardProgress(Player& player, uint32_t award, int32_t amount) = 0;
  /// Gives the award when its progress is complete.
  virtual void RefreshAward(Player& player, uint32_t award) = 0;
  /// The award's progress.
  virtual uint32_t GetAwardProgress(const Player& player, uint32_t award) = 0;
  /// The game-wide switch of automatic experience awards.
  virtual void SetAutomaticExperience(bool on) = 0;
  virtual bool IsAutomaticExperience() = 0;
};

ServiceSlot<PlayerProgression>& PlayerProgressionSlot();

}  // namespace zyn
