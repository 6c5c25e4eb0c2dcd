// Nodes that count the players around an instance, and how many of them play each of the two
// teams of a team match (the team number is the alliance word of the player's record).
//
//   132 AGInstanceGetNumberOfPlayersNearby

#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

namespace zyn::nodes {

/// Counts the players standing in a vertical cylinder around an instance.
class AGInstanceGetNumberOfPlayersNearby final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 25;
  /// Filter values (they add up).
  static constexpr uint8_t kOnlyRemote = 1;
  static constexpr uint8_t kOnlyLocal = 2;
  static constexpr uint8_t kSkipDead = 4;
  static constexpr uint8_t kSkipHidden = 8;
  static constexpr uint8_t kOnlyChanges = 16;
  /// The two teams of a team match.
  static constexpr int32_t kFirstTeam = 4;
  static constexpr int32_t kSecondTeam = 5;

  AGInstanceGetNumberOfPlayersNearby(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 6, 4), filter_(data[24]) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 4));
    BindFloatInput(2, &radius_, Read<float>(data, 8));
    BindFloatInput(3, &bandHeight_, Read<float>(data, 12));
    BindBoolInput(4, &unused_, Flag(data, 16));
    BindFloatInput(5, &bandFloor_, Read<float>(data, 20));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    ref_.cached = {0, 0};
    const Instance* centre = Resolve(*this, ref_);
    if (centre == nullptr) return;
    uint32_t counts[3] = {};
    PlayerList& players = GetPlayerList();
    for (uint32_t i = 0; i < players.Count(); ++i) {
      const Player& player = players.At(i);
      if (player.instance == nullptr || !Near(*centre, *player.instance) || !Passes(player)) continue;
      ++counts[0];
      if (player.alliance == kFirstTeam) ++counts[1];
      if (player.alliance == kSecondTeam) ++counts[2];
    }
    for (uint32_t c = 0; c < 3; ++c) {
      if ((filter_ & kOnlyChanges) != 0 && counts[c] == lastSent_[c]) continue;
      lastSent_[c] = counts[c];
      SendUnsigned(*this, c + 1, counts[c]);
    }
    Signal(*this, 0);
  }

 private:
  // Within the radius across the ground, its top (feet plus height) within the band.
  bool Near(const Instance& centre, const Instance& player) const {
    const float dx = player.position.x - centre.position.x;
    const float dy = player.position.y - centre.position.y;
    const float top = player.position.z + player.objectTuning;
    const float floor = centre.position.z + bandFloor_;
    return dx * dx + dy * dy <= radius_ * radius_ && floor <= top && top <= floor + bandHeight_;
  }
  bool Passes(const Player& player) const {
    const bool remote = player.controlKind == Player::kControlRemote;
    if ((filter_ & kOnlyRemote) != 0 && !remote) return false;
    if ((filter_ & kOnlyLocal) != 0 && remote) return false;
    if ((filter_ & kSkipDead) != 0) {
      const HealthComponent* health = FindHealthComponent(player.instance);
      if (health != nullptr && health->currentHealth <= 0) return false;
    }
    if ((filter_ & kSkipHidden) != 0) {
      const InstanceDrawable* drawable = InstanceDrawable::Of(player.instance);
      if (drawable != nullptr && (drawable->flags & InstanceDrawable::kHidden) != 0) return false;
    }
    return true;
  }

  uint8_t filter_;
  AGInstanceRef ref_;
  float radius_ = 0.0f;
  float bandHeight_ = 0.0f;
  uint8_t unused_ = 0;
  float bandFloor_ = 0.0f;
  uint32_t lastSent_[3] = {};
};

namespace {

const int32_t kTeamRegistered[] = {
    Add<AGInstanceGetNumberOfPlayersNearby>(132),
};

}  // namespace

}  // namespace zyn::nodes
