// Nodes that reach into the players' senses: making an instance's target points candidates
// of the players' first sense (the one that picks what they aim at), or taking it out again,
// and snapping a player's aim onto what that sense targets now or targeted last.
//
//   173 AGInstanceTargetNode   356 Player_SnapToRangedSenseTarget   357 Player_SnapToCachedTarget

#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/components/sensible/TargetComponentReads.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/actiongraph/nodes/player/PlayerNodeSupport.h"
#include "game/player/senses/PlayerSenses.h"

namespace zyn::nodes {

/// Adds an instance's target points to, or removes the instance from, sense 0 of every
/// player of a team (of every player for team 0).
class AGInstanceTargetNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  /// The selection bit that picks the instance's target points.
  static constexpr uint32_t kSelectTargetPoints = 1u << 0;
  /// Points whose flags share a bit with this mask are the targeting ones.
  static constexpr uint32_t kTargetingMask = 1;
  /// The sense the node feeds.
  static constexpr uint32_t kSense = 0;
  /// Team filter that takes every player.
  static constexpr uint32_t kEveryTeam = 0;
  /// Most target points read of one object.
  static constexpr uint32_t kMostPoints = 64;

  AGInstanceTargetNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1),
        selection_(data[8]),
        team_(Read<uint32_t>(data, 12)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
    BindBoolInput(2, &add_, Read<uint32_t>(data, 4) != 0);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    if (add_ == 0 || instance->objectData != nullptr) {
      PlayerList& players = GetPlayerList();
      for (uint32_t i = 0; i < players.Count(); ++i) {
        Player& player = players.At(i);
        if (!Chosen(player)) continue;
        if (add_ != 0) AddPoints(*player.senses, *instance);
        else player.senses->RemoveInstanceFromSense(instance, kSense);
      }
    }
    Signal(*this, 0);
  }

 private:
  // A player of the node's team (her record's team word) who has senses, while the node
  // selects target points at all.
  bool Chosen(const Player& player) const {
    if ((selection_ & kSelectTargetPoints) == 0 || player.senses == nullptr) return false;
    return team_ == kEveryTeam || static_cast<uint32_t>(player.alliance) == team_;
  }
  static void AddPoints(PlayerSenses& senses, Instance& instance) {
    TargetPointRecord points[kMostPoints];
    const uint32_t count = GetTargetComponentReads().TargetPoints(instance, false, points, kMostPoints);
    for (uint32_t p = 0; p < count && p < kMostPoints; ++p) {
      if ((points[p].firstByte & kTargetingMask) != 0) senses.AddToSense(&instance, kSense, points[p].index);
    }
  }

  uint8_t selection_;
  uint32_t team_;
  AGInstanceRef ref_;
  uint8_t add_ = 0;
};

/// Snaps a player's aim: her aiming sense's current target (356) or the target it held last
/// (357, the one it keeps when it lets go) becomes her combat target, which her aim and her
/// shots follow. Out 0 when she snapped, out 1 when there was nothing to snap to.
template <bool kCached>
class PlayerSnapToSenseTarget final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  /// The sense that picks what she aims at.
  static constexpr uint32_t kAimingSense = 0;

  PlayerSnapToSenseTarget(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 2) {
    BindSignalInput(0);
    BindUnsignedInput(1, &player_.introId, Read<uint32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    Player* player = SignalledPlayer(*this, player_, reason);
    if (player == nullptr) return;
    Instance* target = nullptr;
    if (player->senses != nullptr && player->combat != nullptr) {
      target = GetInstance(kCached ? player->senses->GetPreviousTargetHandle(kAimingSense)
                                   : player->senses->GetTargetHandle(kAimingSense));
    }
    if (target == nullptr) {
      Signal(*this, 1);
      return;
    }
    player->combat->SetCombatTarget(target);
    Signal(*this, 0);
  }

 private:
  AGInstanceRef player_;
};

namespace {

const int32_t kSenseRegistered[] = {
    Add<AGInstanceTargetNode>(173),
    Add<PlayerSnapToSenseTarget<false>>(356),
    Add<PlayerSnapToSenseTarget<true>>(357),
};

}  // namespace

}  // namespace zyn::nodes
