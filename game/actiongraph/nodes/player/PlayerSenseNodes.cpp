// Nodes that reach into the players' senses: making an instance's target points candidates
// of the players' first sense (the one that picks what they aim at), or taking it out again.
//
//   173 AGInstanceTargetNode

#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/components/sensible/TargetComponentReads.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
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

namespace {

const int32_t kSenseRegistered[] = {
    Add<AGInstanceTargetNode>(173),
};

}  // namespace

}  // namespace zyn::nodes
