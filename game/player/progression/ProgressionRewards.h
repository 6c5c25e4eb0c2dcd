#pragma once
// Each player's progression as the reward code of the action graphs drives it: experience
// awards and the total, the experience still needed for the next level, the progress of
// awards, and the game-wide switch of automatic experience awards. The default works on the
// player's own PlayerProgression; tests put a fake in force for a scope.
//
//   zyn::ProgressionRewards& rewards = zyn::ProgressionRewards::GetInstance();
//   rewards.AwardExperience(*player, 50, "GiveXP node", /*campaign=*/false);
//   uint32_t total = rewards.GetExperience(*player);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Player;

class ProgressionRewards {
 public:
  virtual ~ProgressionRewards() = default;
  /// The rewards in force (ProgressionRewardsSlot().Get()).
  static ProgressionRewards& GetInstance();

  /// Gives the player an experience award from the source; `campaign` reports it to telemetry
  /// at once.
  virtual void AwardExperience(Player& player, int32_t amount, const char* source, bool campaign) = 0;
  /// The player's experience total.
  virtual uint32_t GetExperience(const Player& player) = 0;
  /// The experience the player still needs for the next level (0: none or no levels).
  virtual int32_t GetExperienceToNextLevel(const Player& player) = 0;
  /// Advances an award (index below 512) by the amount; true when it completed now.
  virtual bool AddAwardProgress(Player& player, uint32_t award, int32_t amount) = 0;
  /// Gives the award when its progress is complete.
  virtual void RefreshAward(Player& player, uint32_t award) = 0;
  /// The award's progress.
  virtual uint32_t GetAwardProgress(const Player& player, uint32_t award) = 0;
  /// The game-wide switch of automatic experience awards.
  virtual void SetAutomaticExperience(bool on) = 0;
  virtual bool IsAutomaticExperience() = 0;
};

ServiceSlot<ProgressionRewards>& ProgressionRewardsSlot();

}  // namespace zyn
