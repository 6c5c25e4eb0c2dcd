// Nodes that act on a player: the swing she rides, the ghost her animation graph follows, her
// head-track target and her death options.
//
//   365 PlayerProcessSwingNode   195 AGPlayerAnimGraphSetGHOST
//   372 AGPlayerSetHeadTrackLookAtTargetNode   362 Player_DeathOptions

#include <cmath>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/actiongraph/nodes/player/PlayerNodeSupport.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace zyn::nodes {

/// Follows the swing of a rope or pole a player rides: each frame the swing body's velocity,
/// its angle from upright (degrees, signed by the side it leans to), whether it swings back
/// toward the centre, and the speed signed by that, also kept in the player's variables.
class PlayerProcessSwingNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 20;
  enum Input : uint32_t { kStart = 0, kStop = 1, kSwing = 2, kPlayer = 3, kVector = 4 };
  enum Output : uint32_t { kVelocity = 0, kSwingVector = 1, kAngle = 2, kTowardCentre = 3 };

  PlayerProcessSwingNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 5, 4) {
    BindSignalInput(kStart);
    BindSignalInput(kStop);
    BindUnsignedInput(kSwing, &swing_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 4));
    BindVectorInput(kVector, vector_, Read<float>(data, 8), Read<float>(data, 12), Read<float>(data, 16));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    // A rewritten intro id drops the cached handle, so the instance found for the old id is not
    // used again. This runs before the reason is looked at, so the update and signal paths both
    // start from the new id.
    if (Written(*this, kSwing)) swing_.cached = {0, 0};
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
    if (reason == kActivateInputWritten) {
      // Start wins when both signals are written in the same activation, because stop is only
      // looked at in the else branch.
      if (Written(*this, kStart)) {
        done_ = false;
        active_ = true;
        // With a previous angle of zero the first step can never count as moving toward the
        // centre: |0| > |12| is false, so a first reading of 12 degrees is taken as an outward
        // swing.
        previousAngle_ = 0.0f;
        StartUpdates();
      } else if (Written(*this, kStop)) {
        active_ = false;
        done_ = true;
        StopUpdates();
      }
    } else if (reason == kActivateUpdate) {
      Step();
    }
  }

 private:
  // Runs once per update. Everything but the direction of the swing comes from the body's present
  // state; the direction needs the angle kept from the step before.
  void Step() {
    Instance* swing = Resolve(*this, swing_);
    Instance* player = Resolve(*this, player_);
    // An instance that can't be resolved only skips this frame. The node stays on the update list
    // and tries again on the next one, with the previous angle unchanged.
    if (swing == nullptr || player == nullptr || !UseFirstSection(&swing) || !UseFirstSection(&player)) return;
    if (!active_) {
      StopUpdates();
      return;
    }
    const RigidbodyComponent* rigid = FindRigidbodyComponent(swing);
    const PhysicsBody* body = rigid != nullptr ? rigid->body : nullptr;
    if (body == nullptr) {
      done_ = true;
      return;
    }
    Vector3 velocity = {};
    body->GetLinearVelocity(&velocity);
    if (Connected(*this, kVelocity)) SendVector(*this, kVelocity, velocity);
    Quaternion orientation = {};
    body->GetOrientation(&orientation);
    const Vector3 z = QuaternionRotate(orientation, {0.0f, 0.0f, 1.0f, 0.0f});
    const Vector3 x = QuaternionRotate(orientation, {1.0f, 0.0f, 0.0f, 0.0f});
    // The z component of the body's rotated z axis is the cosine of its tilt, so this gives 0 to
    // 180 degrees without a side. For a body turned +30 degrees about x, z is (0, -0.5, 0.866) and
    // x is (1, 0, 0): the angle is 30, the side test gives -0.5, and the result is -30. A lean
    // straight along the body's own x axis gives zero there and stays positive.
    float angle = SafeAcos(z.z) * kRadiansToDegrees;
    // z x up is (z.y, -z.x, 0): the side the body leans to.
    if (x.x * z.y - x.y * z.x < 0.0f) angle = -angle;
    float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
    // The tilt must have shrunk without changing sides. Going from 20 to 15 is toward the centre;
    // going from 5 to -3 is not, since the product is negative and the body has already passed the
    // centre. An unchanged angle also counts as not toward it.
    const bool towardCentre = std::fabs(previousAngle_) > std::fabs(angle) && previousAngle_ * angle >= 0.0f;
    // Must follow the comparison above, which needs the last step's angle.
    previousAngle_ = angle;
    // The sign gives the direction of travel, not the side: positive means moving toward the
    // positive side. At speed 3, going from 20 to 15 degrees gives -3, from -20 to -15 gives 3,
    // and from -15 to -20 gives -3.
    if ((angle > 0.0f && towardCentre) || (angle < 0.0f && !towardCentre)) speed = -speed;
    SendBool(*this, kTowardCentre, towardCentre);
    SendFloat(*this, kAngle, angle);
    VariableRef(player->handle, "swing_angle").SetFloat(angle);
    VariableRef(player->handle, "swing_speed").SetFloat(speed);
    VariableRef(player->handle, "swing_toward_center").SetBool(towardCentre ? 1 : 0);
  }

  AGInstanceRef swing_;
  AGInstanceRef player_;
  float vector_[3] = {};
  bool active_ = false;
  bool done_ = false;
  float previousAngle_ = 0.0f;
};

/// Gives a player's animation graph a ghost instance to follow, unless another node's ghost
/// holds the slot; takes it away again. Stays on the update list while its ghost holds.
class AGPlayerAnimGraphSetGHOST final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  enum Input : uint32_t { kPlayer = 0, kGhost = 1, kSet = 2, kClear = 3 };

  AGPlayerAnimGraphSetGHOST(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 0) {
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(kGhost, &ghost_.introId, Read<uint32_t>(data, 4));
    BindSignalInput(kSet);
    BindSignalInput(kClear);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
    if (Written(*this, kGhost)) ghost_.cached = {0, 0};
    if (reason != kActivateInputWritten && reason != kActivateUpdate) return;
    Instance* playerInstance = Resolve(*this, player_);
    Instance* ghost = Resolve(*this, ghost_);
    Player* player = PlayerOf(playerInstance);
    if (player == nullptr) return;
    // A reference into the player's own record, so nodes aimed at the same player share this one
    // slot and see each other's ghosts.
    InstanceHandle& slot = player->graphRecords.ghost;
    const Instance* held = GetInstance(slot);
    if (reason == kActivateUpdate) {
      // An update changes nothing on the player. It only takes the node off the update list once
      // the slot no longer leads to an instance or leads to one other than this node's ghost.
      if (held == nullptr || held != ghost) StopUpdates();
      return;
    }
    const VariableRef hasGhost(playerInstance->handle, "player_has_ghost");
    if (Written(*this, kSet)) {
      // A slot whose handle no longer finds an instance counts as free, and setting the same ghost
      // again is allowed. Only a different, still existing ghost blocks the change.
      if (held != nullptr && held != ghost) return;
      slot = HandleOf(ghost);
      hasGhost.SetBool(1);
      StartUpdates();
    } else if (Written(*this, kClear) && held != nullptr) {
      hasGhost.SetBool(0);
      // The slot is emptied only by a node whose ghost is the one in it, so another node's ghost
      // stays in place.
      if (held == ghost) {
        slot = {0, 0};
        StopUpdates();
      }
    }
  }

 private:
  AGInstanceRef player_;
  AGInstanceRef ghost_;
};

/// Sets a player's head-track target with its settings, or ends the tracking (of this
/// target only, or whatever it tracks).
class AGPlayerSetHeadTrackLookAtTargetNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 24;
  enum Input : uint32_t { kPlayer = 0, kTarget = 1, kTrack = 2, kStopThis = 3, kStop = 4 };

  // The two settings and the value are copied from the data once and have no inputs, so the graph
  // can change only the player and the target while running.
  AGPlayerSetHeadTrackLookAtTargetNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 5, 0),
        settings_{Read<float>(data, 12), Read<float>(data, 16)},
        value_(Read<uint32_t>(data, 20)) {
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(kTarget, &target_.introId, Read<uint32_t>(data, 4));
    BindSignalInput(kTrack);
    BindSignalInput(kStopThis);
    BindSignalInput(kStop);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
    if (Written(*this, kTarget)) target_.cached = {0, 0};
    if (reason != kActivateInputWritten) return;
    Player* player = PlayerOf(Resolve(*this, player_));
    if (player == nullptr) return;
    PlayerHeadTrack& track = player->graphRecords.headTrack;
    // A missing target does not end the activation, because the plain stop signal works without
    // one.
    const Instance* target = Resolve(*this, target_);
    // The three signals are tested one after another rather than as alternatives. If track and
    // stop are written together, the record is filled and then made inactive, so the stop wins.
    if (Written(*this, kTrack) && target != nullptr)
      track = {true, target->handle, {settings_[0], settings_[1]}, value_};
    // Comparing handles keeps this node from ending a track that another node has since pointed
    // elsewhere. Only the active mark is cleared; the target and settings stay in the record.
    if (Written(*this, kStopThis) && track.active && target != nullptr && track.target == target->handle)
      track.active = false;
    if (Written(*this, kStop)) track.active = false;
  }

 private:
  float settings_[2];
  uint32_t value_;
  AGInstanceRef player_;
  AGInstanceRef target_;
};

/// Sets how a local player dies (mode 0), or puts her death options back (mode 1).
class Player_DeathOptions final : public ActionGraphNode {
 public:
  // The last two flags are single bytes at 24 and 25, so the size ends at 26 and is not a multiple
  // of four.
  static constexpr uint32_t kDataBytes = 26;
  enum Mode : int32_t { kApply = 0, kReset = 1 };
  enum Input : uint32_t { kGo = 0, kPlayer = 1, kCustom = 2, kFirst = 3, kSecond = 4, kNoRagdoll = 5, kNoPhysics = 6 };
  static constexpr uint32_t kApplyInputs = 7;
  static constexpr uint32_t kResetInputs = 2;

  // The mode is read twice because the base class is constructed before mode_ is set, and the
  // input count depends on it: two inputs for a reset, seven for any other value.
  Player_DeathOptions(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, Read<int32_t>(data, 0) == kReset ? kResetInputs : kApplyInputs, 1),
        mode_(Read<int32_t>(data, 0)) {
    BindSignalInput(kGo);
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 8));
    // A reset node was created with only the first two inputs, so the remaining five must not be
    // bound.
    if (mode_ == kReset) return;
    BindBoolInput(kCustom, &custom_, Flag(data, 12));
    BindFloatInput(kFirst, &values_[0], Read<float>(data, 16));
    BindFloatInput(kSecond, &values_[1], Read<float>(data, 20));
    BindBoolInput(kNoRagdoll, &noRagdoll_, Flag(data, 24));
    BindBoolInput(kNoPhysics, &noPhysics_, Flag(data, 25));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
    // Writing the options alone only stores them. They reach the player when the go signal is
    // written, with the values they hold at that moment.
    if (reason != kActivateInputWritten || !Written(*this, kGo)) return;
    Instance* instance = Resolve(*this, player_);
    Player* player = PlayerOf(instance);
    if (player == nullptr || player->controlKind == Player::kControlRemote) return;
    // A mode other than 0 or 1 still gets the seven inputs, but it leaves the player untouched and
    // sends no output signal.
    if (mode_ != kApply && mode_ != kReset) return;
    const bool apply = mode_ == kApply;
    // A reset stores a default-constructed record and, below, sets both variables to 0. It does
    // not bring back values that were there before an apply.
    player->graphRecords.deathOptions = apply ? PlayerDeathOptions{custom_, {values_[0], values_[1]}} : PlayerDeathOptions{};
    VariableRef(instance->handle, "ragdoll_activation_disabled").SetBool(apply ? noRagdoll_ : 0);
    VariableRef(instance->handle, "player_death_physics_disabled").SetBool(apply ? noPhysics_ : 0);
    // Sent last, so whatever listens finds the record and both variables already written. The
    // early returns above send nothing.
    Signal(*this, 0);
  }

 private:
  int32_t mode_;
  AGInstanceRef player_;
  uint8_t custom_ = 0;
  float values_[2] = {};
  uint8_t noRagdoll_ = 0;
  uint8_t noPhysics_ = 0;
};

namespace {

// The array matters for its initialisers: filling it calls Add once for each node class with its
// type id.
const int32_t kPlayerActionRegistered[] = {
    Add<PlayerProcessSwingNode>(365),
    Add<AGPlayerAnimGraphSetGHOST>(195),
    Add<AGPlayerSetHeadTrackLookAtTargetNode>(372),
    Add<Player_DeathOptions>(362),
};

}  // namespace

}  // namespace zyn::nodes
