#include "game/player/progression/PlayerProgression.h"

#include "engine/instance/Instance.h"
#include "game/player/Player.h"

namespace zyn {
namespace {

// Experience totals of up to kMostPlayers players by the intro id of their instance (a
// further player's awards are not kept); no levels, no awards.
class LeastPlayerProgression final : public PlayerProgression {
 public:
  void AwardExperience(Player& player, int32_t amount, const char*, bool) override {
    if (amount <= 0) return;
    if (Total* total = Find(player, true)) total->experience += static_cast<uint32_t>(amount);
  }
  uint32_t GetExperience(const Player& player) override {
    const Total* total = Find(player, false);
    return total != nullptr ? total->experience : 0;
  }
  int32_t GetExperienceToNextLevel(const Player&) override { return 0; }
  bool AddAwardProgress(Player&, uint32_t, int32_t) override { return false; }
  void RefreshAward(Player&, uint32_t) override {}
  uint32_t GetAwardProgress(const Player&, uint32_t) override { return 0; }
  void SetAutomaticExperience(bool on) override { automatic_ = on; }
  bool IsAutomaticExperience() override { return automatic_; }

 private:
  static constexpr uint32_t kMostPlayers = 16;
  struct Total {
    uint32_t introId;
    uint32_t experience;
  };
  Total* Find(const Player& player, bool add) {
    if (player.instance == nullptr) return nullptr;
    const uint32_t id = player.instance->uniqueId;
    for (uint32_t i = 0; i < count_; ++i)
      if (totals_[i].introId == id) return &totals_[i];
    if (!add || count_ == kMostPlayers) return nullptr;
    totals_[count_] = {id, 0};
    return &totals_[count_++];
  }

  Total totals_[kMostPlayers] = {};
  uint32_t count_ = 0;
  bool automatic_ = true;
};

}  // namespace

ServiceSlot<PlayerProgression>& PlayerProgressionSlot() {
  static LeastPlayerProgression least;
  static ServiceSlot<PlayerProgression> slot(least);
  return slot;
}

PlayerProgression& PlayerProgression::GetInstance() { return PlayerProgressionSlot().Get(); }

}  // namespace zyn
