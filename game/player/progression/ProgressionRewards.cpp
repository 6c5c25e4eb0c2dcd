/*
 * Forwards reward calls to the progression held by the player passed in, so experience and award
 * counters live there and not here. The one piece of state kept here is the automatic experience
 * switch, shared by all players because a single static object serves the slot by default.
 */
#include "game/player/progression/ProgressionRewards.h"

#include "game/player/Player.h"

namespace zyn {
namespace {

// The player's own progression; the switch is the game's.
class PlayerProgressionRewards final : public ProgressionRewards {
 public:
  // Zero and negative amounts are dropped, so an award cannot lower the total.
  void AwardExperience(Player& player, int32_t amount, const char* source, bool campaign) override {
    if (amount <= 0) return;
    player.progression.AwardExperience(amount, false, nullptr, source, campaign);
  }
  uint32_t GetExperience(const Player& player) override { return player.progression.experience; }
  int32_t GetExperienceToNextLevel(const Player& player) override {
    return static_cast<int32_t>(player.progression.GetExperienceToNextLevel());
  }
  bool AddAwardProgress(Player& player, uint32_t award, int32_t amount) override {
    // Checked before the cast to unsigned, where -1 would become 4294967295. False here means that
    // nothing completed.
    if (amount <= 0) return false;
    return player.progression.AddAwardProgressByIndex(static_cast<int32_t>(award), player.instance,
                                                      static_cast<uint32_t>(amount), 0);
  }
  // A completed award gave its rewards when it completed.
  void RefreshAward(Player&, uint32_t) override {}
  uint32_t GetAwardProgress(const Player& player, uint32_t award) override {
    return player.progression.GetAwardCounter(award);
  }
  void SetAutomaticExperience(bool on) override { automatic_ = on; }
  bool IsAutomaticExperience() override { return automatic_; }

 private:
  // On until someone switches it off.
  bool automatic_ = true;
};

}  // namespace

// The slot refers to the rewards object, so that one is constructed first.
ServiceSlot<ProgressionRewards>& ProgressionRewardsSlot() {
  static PlayerProgressionRewards rewards;
  static ServiceSlot<ProgressionRewards> slot(rewards, ServiceDefault::kReal);
  return slot;
}

ProgressionRewards& ProgressionRewards::GetInstance() { return ProgressionRewardsSlot().Get(); }

}  // namespace zyn
