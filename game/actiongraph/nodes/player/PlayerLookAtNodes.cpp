// The node that gives a player a scripted look-at target and tells when she looks at it and
// when the look ends.
//
//   371 AGPlayerSetLookAtTargetNode
//
// The look-at record is her combat object's: the target, the offset (flag bit 2, an angle and
// a point) and the two limits (flag bit 3, kept in its two further words). Her look-at state
// raises "PlayerLookAt_State_LookAtScriptedInstance" with the looked-at intro id as it begins,
// and with none as it ends.

#include <bit>
#include <cstring>
#include <memory>

#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/player/PlayerNodeSupport.h"
#include "game/player/combat/PlayerCombat.h"

namespace zyn::nodes {

class AGPlayerSetLookAtTargetNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 56;
  enum Input : uint32_t { kPlayer = 0, kTarget = 1, kPriority = 2, kLook = 3, kStopThis = 4, kStop = 5 };
  enum Output : uint32_t { kLooking = 0, kEnded = 1 };
  /// The mode word that clears the target when the look ends.
  static constexpr int32_t kClearAtEnd = 1;

  AGPlayerSetLookAtTargetNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 6, 2),
        clearAtEnd_(Read<int32_t>(data, 16) == kClearAtEnd),
        hasOffset_(Flag(data, 25)),
        offsetPoint_{Read<float>(data, 28), Read<float>(data, 32), Read<float>(data, 36), 0.0f},
        offsetAngle_(Read<float>(data, 40)),
        hasLimits_(Flag(data, 44)),
        limits_{Read<float>(data, 48), Read<float>(data, 52)} {
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(kTarget, &target_.introId, Read<uint32_t>(data, 4));
    BindIntInput(kPriority, &priority_, Read<int32_t>(data, 8));
    BindSignalInput(kLook);
    BindSignalInput(kStopThis);
    BindSignalInput(kStop);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
    if (Written(*this, kTarget)) target_.cached = {0, 0};
    if (reason != kActivateInputWritten) return;
    Instance* instance = Resolve(*this, player_);
    PlayerLookAtRecord* look = LookAtOf(instance);
    if (look == nullptr) return;
    const Instance* target = Resolve(*this, target_);
    if (Written(*this, kLook) && target != nullptr) {
      listener_.reset();
      listener_ = std::make_unique<Listener>(kLookAtEvent, instance->uniqueId, *this, &AGPlayerSetLookAtTargetNode::Heard);
      Look(*look, *target);
    }
    if (Written(*this, kStopThis)) Stop(*look, true);
    if (Written(*this, kStop)) Stop(*look, false);
  }

  void Heard(const Msg& message) {
    uint32_t lookedAt = 0;
    if (const void* payload = message.GetPayload()) memcpy(&lookedAt, payload, sizeof lookedAt);
    const Instance* target = Resolve(*this, target_);
    if (lookedAt != 0 && target != nullptr && lookedAt == target->uniqueId) {
      looking_ = true;
      Signal(*this, kLooking);
    } else if (lookedAt == 0 && looking_) {
      if (clearAtEnd_) {
        if (PlayerLookAtRecord* look = LookAtOf(Resolve(*this, player_))) ClearIfThisTarget(*look);
      }
      looking_ = false;
      Signal(*this, kEnded);
    }
  }

 private:
  using Listener = MessageListener<AGPlayerSetLookAtTargetNode>;
  static constexpr const char* kLookAtEvent = "PlayerLookAt_State_LookAtScriptedInstance";

  static PlayerLookAtRecord* LookAtOf(const Instance* instance) {
    Player* player = PlayerOf(instance);
    return player != nullptr && player->combat != nullptr ? &player->combat->lookAtRecord : nullptr;
  }

  // The target with the offset and the limits; the priority and the further arguments of the
  // look have no place in her record.
  void Look(PlayerLookAtRecord& look, const Instance& target) const {
    look.target = target.handle;
    look.flags &= ~(PlayerLookAtRecord::kDriveCamera | PlayerLookAtRecord::kKeepValues);
    if (hasOffset_) {
      look.flags |= PlayerLookAtRecord::kDriveCamera;
      look.angle = offsetAngle_;
      look.point = offsetPoint_;
    }
    if (hasLimits_) {
      look.flags |= PlayerLookAtRecord::kKeepValues;
      look.words[0] = std::bit_cast<uint32_t>(limits_[0]);
      look.words[1] = std::bit_cast<uint32_t>(limits_[1]);
    }
  }

  void ClearIfThisTarget(PlayerLookAtRecord& look) {
    const Instance* target = Resolve(*this, target_);
    if (target != nullptr && look.target == target->handle) look.target = {0, 0};
  }

  void Stop(PlayerLookAtRecord& look, bool thisTargetOnly) {
    if (thisTargetOnly) ClearIfThisTarget(look);
    else look.target = {0, 0};
    // While she still looks, the listener waits to hear the look end.
    if (!looking_) listener_.reset();
  }

  bool clearAtEnd_;
  bool hasOffset_;
  Vector3 offsetPoint_;
  float offsetAngle_;
  bool hasLimits_;
  float limits_[2];
  AGInstanceRef player_;
  AGInstanceRef target_;
  int32_t priority_ = 0;  ///< the look's priority input (her record keeps none)
  bool looking_ = false;
  std::unique_ptr<Listener> listener_;
};

namespace {

const int32_t kPlayerLookAtRegistered[] = {Add<AGPlayerSetLookAtTargetNode>(371)};

}  // namespace

}  // namespace zyn::nodes
