// Nodes that read and push the physics of instances: the force gathered on a body, the wind
// at it, the world's gravity, impulses, forces and torques on a body, a ragdoll or the player
// character, a body's properties, and line probes through the collision world.
//
//   333 AGPhysicsGetForceOnBodyNode      334 AGPhysicsGetWindNode     335 AGPhysicsGravityNode
//   332 AGPhysicsApplyPhysicsNode        336 AGPhysicsJointCollideConnected
//   337 AGPhysicsLineProbeNode           338 AGPhysicsRBProperties

#include "engine/collision/CollisionWorld.h"
#include "engine/core/math/Truncate.h"
#include "engine/core/math/Vector.h"
#include "engine/fx/WindSystem.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ragdolls/Ragdoll.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/actiongraph/nodes/instance/PhysicsNodeSupport.h"
#include "game/components/parts/BodyMass.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/components/PhysicsJointComponent.h"
#include "game/physics/components/RagdollComponent.h"
#include "game/physics/components/RagdollComponentArray.h"
#include "game/player/Player.h"

namespace zyn::nodes {

// Both pointers can be null, the component and the body it holds, so one test by the caller covers
// an instance with no rigid body as well as one whose body is not there.
PhysicsBody* BodyOf(const Instance* instance) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(instance);
  return rigid != nullptr ? rigid->body : nullptr;
}

Ragdoll* RagdollOf(const Instance* instance) {
  const RagdollComponent* component = FindRagdollComponent(instance);
  return component != nullptr ? component->GetRagdoll() : nullptr;
}

/// Sends the force a body has gathered this step and its length.
class AGPhysicsGetForceOnBodyNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  AGPhysicsGetForceOnBodyNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 3) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    // Drops what was cached for the previous id before Resolve runs, so a new id written into
    // input 0 takes effect within this same activation.
    if (reason == kActivateInputWritten && Written(*this, 0)) ref_.cached = {0, 0};
    Instance* instance = Resolve(*this, ref_);
    // Writing the instance alone sends nothing. The force goes out only when input 1 is written,
    // and it is read from the body at that moment.
    if (instance == nullptr || reason != kActivateInputWritten || !Written(*this, 1)) return;
    const PhysicsBody* body = BodyOf(instance);
    if (body == nullptr) return;
    SendVector(*this, 1, body->userForce);
    SendFloat(*this, 2, body->userForce.Length());
  }

 private:
  AGInstanceRef ref_;
};

/// Sends the wind blowing at an instance.
class AGPhysicsGetWindNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  AGPhysicsGetWindNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten && Written(*this, 0)) ref_.cached = {0, 0};
    // Unlike the force node above, this one also answers on start, so a graph gets a first wind
    // value without having to write input 1.
    if (reason != kActivateStart && !(reason == kActivateInputWritten && Written(*this, 1))) return;
    const Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    const Vector4 wind = GetWindAtInstance(*instance, nullptr);
    // The wind comes back as four components and only x, y and z are passed on, with w set to zero
    // so that the fourth never reaches the graph.
    SendVector(*this, 0, Vector3{wind.x, wind.y, wind.z, 0.0f});
  }

 private:
  AGInstanceRef ref_;
};

/// Reads or sets the gravity of the world the bodies live in.
class AGPhysicsGravityNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  AGPhysicsGravityNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 2) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindVectorInput(2, direction_, Read<float>(data, 0), Read<float>(data, 4), Read<float>(data, 8));
    BindFloatInput(3, &strength_, Read<float>(data, 12));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    PhysicsWorld* world = JointWorld();
    if (world == nullptr) return;
    // Reading is tested first, so when both signals are written in one activation the world's
    // gravity is reported and left as it was.
    if (Written(*this, 0)) {
      const Vector3 gravity = world->gravity;
      SendVector(*this, 0, Unit(gravity));
      SendFloat(*this, 1, gravity.Length());
    } else if (Written(*this, 1)) {
      const Vector3 direction = Unit(VectorOf(direction_));
      // Only the direction of input 2 counts, because its length is divided out before the
      // strength is applied. A direction of (0, 0, -2) with strength 10 sets gravity to (0, 0,
      // -10).
      world->SetGravity(Times(direction, strength_));
      SendVector(*this, 0, direction);
      SendFloat(*this, 1, strength_);
    }
  }

 private:
  // Takes its vector by value, so normalizing never touches the world's own gravity. A vector that
  // cannot be normalized gives the zero vector, where dividing by its length would give no usable
  // numbers.
  static Vector3 Unit(Vector3 v) {
    if (!v.IsNormalizable()) return {};
    v.Normalize();
    return v;
  }
  float direction_[3] = {};
  float strength_ = 0.0f;
};

/// Pushes an instance once (impulse) or every frame for a while (force, torque): a rigid body
/// at a point or through its centre, the ragdoll body nearest the point, or the player
/// character through her force table.
class AGPhysicsApplyPhysicsNode final : public ActionGraphNode {
 public:
  // The last byte read is the centre flag at offset 37, which makes the record 38 bytes long. A
  // new field has to change this size together with the offsets in the constructor.
  static constexpr uint32_t kDataBytes = 38;
  static constexpr uint8_t kImpulse = 0;
  static constexpr uint8_t kForce = 1;
  static constexpr uint8_t kTorque = 2;
  static constexpr const char* kImpulseReason = "ActionGraph Physics Node impulse";
  static constexpr const char* kForceReason = "ActionGraph Physics Node force";

  AGPhysicsApplyPhysicsNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 7, 1), mode_(data[36]), atCentre_(Flag(data, 37)) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
    BindSignalInput(2);
    BindVectorInput(3, direction_, Read<float>(data, 4), Read<float>(data, 8), Read<float>(data, 12));
    BindFloatInput(4, &strength_, Read<float>(data, 16));
    BindPositionInput(5, point_, Read<float>(data, 20), Read<float>(data, 24), Read<float>(data, 28));
    BindFloatInput(6, &duration_, Read<float>(data, 32));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten && Written(*this, 0)) ref_.cached = {0, 0};
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) {
      // With the target gone there is nothing to push and nothing for Finish to clear, so the node
      // only stops its updates. Otherwise it would be woken every frame for an instance that no
      // longer resolves.
      if (reason == kActivateUpdate) StopUpdates();
      return;
    }
    if (reason == kActivateUpdate) {
      // A duration of zero means no time limit: the push goes on until input 2 is written or the
      // instance is lost.
      if (duration_ != 0.0f) {
        elapsed_ += FrameMultiplier(false) * kSecondsPerFrame;
        // The test is strict and comes before the push. With steps of 0.25 s and a duration of 0.5
        // s, the updates at 0.25 and 0.5 still push and the one at 0.75 finishes without pushing.
        // Together with the push made on activation that is three pushes.
        if (elapsed_ > duration_) {
          Finish(*instance);
          return;
        }
      }
      Apply(*instance);
      return;
    }
    if (reason != kActivateInputWritten) return;
    // Stop wins over start when both inputs are written in the same activation.
    if (Written(*this, 2)) {
      Finish(*instance);
    } else if (Written(*this, 1)) {
      // Starting again while a push is running gives it the full duration once more instead of
      // adding a second push.
      elapsed_ = 0.0f;
      // Only force and torque need later frames. An impulse is given once by the Apply below, and
      // that same call makes the first push of a force or torque without waiting for an update.
      if (mode_ == kForce || mode_ == kTorque) StartUpdates();
      Apply(*instance);
    }
  }

 private:
  // Inputs are read afresh on each call, so a strength, direction or point written while a force
  // runs changes the next push. The target is tried as player, then rigid body, then ragdoll, and
  // the first match takes the whole push.
  void Apply(Instance& instance) {
    Vector3 direction = VectorOf(direction_);
    // A push of no size leaves before output 0 is signalled. The test also keeps a near-zero
    // direction away from Normalize.
    if (strength_ == 0.0f || direction.IsNearZero()) return;
    direction.Normalize();
    // The direction gives no size of its own: (3, 0, 4) with strength 10 becomes (6, 0, 8), a push
    // of length 10.
    const Vector3 push = Times(direction, strength_);
    const Vector3 point = VectorOf(point_);
    if (Player* player = PlayerCharacterOf(instance)) {
      if (mode_ == kImpulse) player->forceTable.SetBodyVelocity(push, PlayerForceTable::kFrameWorld, kImpulseReason);
      else if (mode_ == kForce) SetPlayerForce(*player, push);
    } else if (PhysicsBody* body = BodyOf(&instance)) {
      // The body is woken before the mode is looked at, so a mode that matches none of the three
      // still wakes it but gives no signal.
      body->Wake();
      if (mode_ == kImpulse) atCentre_ ? body->ApplyImpulse(push) : body->ApplyImpulseAtPoint(push, point);
      else if (mode_ == kForce) atCentre_ ? body->AddForce(push) : body->AddForceAtPoint(push, point);
      else if (mode_ == kTorque) body->AddTorque(push);
      else return;
    } else if (Ragdoll* ragdoll = RagdollOf(&instance)) {
      // The three vectors handed to PushNearestBone are impulse, force and torque in that order,
      // and the two that do not apply are zero. A torque always picks its bone from the centre,
      // whatever the centre flag says.
      const Vector3 centre = CentreOf(instance);
      const Vector3 none{};
      if (mode_ == kImpulse) ragdoll->PushNearestBone(atCentre_ ? centre : point, push, none, none);
      else if (mode_ == kForce) ragdoll->PushNearestBone(atCentre_ ? centre : point, none, push, none);
      else if (mode_ == kTorque) ragdoll->PushNearestBone(centre, none, none, push);
      else return;
    } else {
      return;
    }
    // Reached once for an impulse, but again on every frame that a force or torque is applied.
    Signal(*this, 0);
  }
  // The elapsed time restarts; a player's graph force goes at once.
  void Finish(Instance& instance) {
    elapsed_ = 0.0f;
    // The force on a player sits in a slot of her force table, so it has to be overwritten with
    // zero. A body or ragdoll is given its force anew by each Apply, so ending the updates is
    // enough there.
    if (mode_ == kForce) {
      if (Player* player = PlayerCharacterOf(instance)) SetPlayerForce(*player, Vector3{});
    }
    StopUpdates();
  }
  // Apply and Finish both come through here, so the force that is cleared is in the same slot and
  // frame as the one that was set.
  static void SetPlayerForce(Player& player, const Vector3& force) {
    player.forceTable.SetForce(PlayerForceTable::kGraphSlot, PlayerForceTable::kFrameWorld, force.x, force.y, force.z,
                               kForceReason, 1.0f);
  }
  // A ragdoll is pushed through its centre at the translation of the instance's second
  // matrix (the origin when it has fewer).
  static Vector3 CentreOf(const Instance& instance) {
    const TransformComponent* transform = TransformComponent::Of(&instance);
    if (transform == nullptr || transform->current == nullptr || transform->matrixCount < 2) return {};
    return Row(transform->current[1], 3);
  }
  // The flag is tested first, so Player::Of is asked only about instances marked as players, and
  // all others fall through to the body and ragdoll cases.
  static Player* PlayerCharacterOf(Instance& instance) {
    return (instance.flags & Instance::kPlayerFlag) != 0 ? Player::Of(&instance) : nullptr;
  }

  // Taken from the record as a raw byte with no range check, so code that branches on it has to
  // allow for values above 2.
  uint8_t mode_;
  bool atCentre_;
  AGInstanceRef ref_;
  float direction_[3] = {};
  float strength_ = 0.0f;
  float point_[3] = {};
  float duration_ = 0.0f;
  float elapsed_ = 0.0f;
};

/// Keeps its instance reference resolved; the joint's colliding is its own to decide.
class AGPhysicsJointCollideConnected final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGPhysicsJointCollideConnected(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 1) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindUnsignedInput(2, &ref_.introId, Read<uint32_t>(data, 0));
    BindIntInput(3, &joint_, Read<int32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten && Written(*this, 2)) ref_.cached = {0, 0};
    Resolve(*this, ref_);
  }

 private:
  AGInstanceRef ref_;
  int32_t joint_ = 0;
};

/// Casts a ray between two points with the collision categories of its probe kind.
class AGPhysicsLineProbeNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 36;
  // Gives the mask table its length and MaskOf its limit, so a new kind needs both a higher count
  // and a new entry.
  static constexpr uint32_t kKinds = 9;
  /// A kind beyond the table selects no category: such a probe meets nothing.
  static constexpr uint32_t kNoCategories = 0;

  AGPhysicsLineProbeNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 3), mask_(MaskOf(Read<uint32_t>(data, 0))) {
    BindSignalInput(0);
    BindVectorInput(1, start_, Read<float>(data, 8), Read<float>(data, 12), Read<float>(data, 16));
    BindVectorInput(2, end_, Read<float>(data, 20), Read<float>(data, 24), Read<float>(data, 28));
    BindUnsignedInput(3, &ignore_.introId, Read<uint32_t>(data, 32));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten && Written(*this, 3)) ignore_.cached = {0, 0};
    if ((reason != kActivateStart && reason != kActivateInputWritten) || !Written(*this, 0)) return;
    SimpleRayHit hit{};
    // The mask is tested first, so a probe with no categories neither casts a ray nor resolves the
    // instance to ignore, and it reports a miss.
    const bool met = mask_ != kNoCategories &&
                     RayCastGameWorld(mask_, VectorOf(start_), VectorOf(end_), &hit, Resolve(*this, ignore_));
    // A miss signals output 2 alone. The point is sent only after a hit, since otherwise the hit
    // record holds nothing but its initial zeros.
    if (!met) {
      Signal(*this, 2);
      return;
    }
    Signal(*this, 0);
    SendVector(*this, 1, hit.hit.point);
  }

  // The kind is unsigned, so one comparison covers every bad value: kind 8 takes the last entry,
  // while 9 and above give no categories. It runs once, in the constructor, so a probe keeps its
  // mask for life.
  static uint32_t MaskOf(uint32_t kind) {
    constexpr uint32_t kMasks[kKinds] = {0x3,      0x5241883, 0x1241083, 0x34245881, 0x2418C7,
                                         0x47,     0x52418C7, 0x442411C3, 0x2618C7};
    return kind < kKinds ? kMasks[kind] : kNoCategories;
  }

 private:
  uint32_t mask_;
  float start_[3] = {};
  float end_[3] = {};
  AGInstanceRef ignore_;
};

/// Sets and reads the surface values and collision class of a body's shapes, four of its body
/// values and its mass; on a ragdoll it sets them on every bone body.
class AGPhysicsRBProperties final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 36;
  static constexpr uint32_t kFloats = 6;
  // These three number the input ports after the six floats. Report uses kLayer and kMass as
  // output numbers too, so moving one moves both sides.
  static constexpr uint32_t kLayer = 7;
  static constexpr uint32_t kMass = 8;
  static constexpr uint32_t kRead = 9;

  AGPhysicsRBProperties(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 10, 11) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    // Float i belongs to port 1 + i and record offset 4 + 4 * i, so the first is port 1 at offset
    // 4 and the last is port 6 at offset 24. The layer follows at 28.
    for (uint32_t i = 0; i < kFloats; ++i) BindFloatInput(1 + i, &floats_[i], Read<float>(data, 4 + 4 * i));
    // The layer is stored as a float in the record (one out of range is held at the limit).
    BindIntInput(kLayer, &layer_, TruncateSaturated(Read<float>(data, 28)));
    BindFloatInput(kMass, &mass_, Read<float>(data, 32));
    BindSignalInput(kRead);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten && Written(*this, 0)) ref_.cached = {0, 0};
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr || reason != kActivateInputWritten) return;
    if (PhysicsBody* body = BodyOf(instance)) {
      // Each written input is applied and signalled by itself, so three values written together
      // give three signals on output 0.
      for (uint32_t input = 1; input <= kMass; ++input) {
        if (!Written(*this, input)) continue;
        Set(*body, input);
        Signal(*this, 0);
      }
      // Comes after the loop so that values written in the same activation are already in the body
      // when they are reported.
      if (Written(*this, kRead)) Report(*body);
    } else if (Ragdoll* ragdoll = RagdollOf(instance)) {
      for (uint32_t input = 1; input <= kMass; ++input) {
        if (!Written(*this, input)) continue;
        // The mass goes to the ragdoll as a single call. The other inputs are set bone by bone.
        if (input == kMass) {
          ragdoll->SetBoneMasses(mass_);
        } else {
          for (int32_t bone = 0; bone < ragdoll->BoneCount(); ++bone) {
            // A bone may have no body, and such a bone is skipped without holding back the others.
            if (PhysicsBody* body = ragdoll->GetBone(bone)->body) Set(*body, input);
          }
        }
        Signal(*this, 0);
      }
    }
  }

 private:
  // The body's four values, in port order.
  static float* BodyValue(PhysicsBody& body, uint32_t i) {
    float* values[4] = {&body.linearDamping, &body.angularDamping, &body.windFactor, &body.gravityScale};
    return values[i];
  }
  // Inputs 1 and 2 go to every shape of the body, 3 to 6 to the body itself, then come layer and
  // mass. Input 4, for example, takes floats_[3] and writes body value 1, the angular damping. The
  // last branch takes whatever is left, so callers must pass only 1 to kMass.
  void Set(PhysicsBody& body, uint32_t input) {
    if (input <= 2) {
      for (PhysicsShape* shape = body.shapes; shape != nullptr; shape = shape->nextOnBody) {
        (input == 1 ? shape->restitution : shape->friction) = floats_[input - 1];
      }
    } else if (input <= kFloats) {
      *BodyValue(body, input - 3) = floats_[input - 1];
    } else if (input == kLayer) {
      for (PhysicsShape* shape = body.shapes; shape != nullptr; shape = shape->nextOnBody) {
        // The class is one byte, so only the low eight bits of the layer are kept: 257 is stored
        // as 1 and -1 as 255.
        shape->collisionClass = static_cast<uint8_t>(layer_);
      }
    } else {
      SetBodyMass(body, mass_);
    }
  }
  // The first shape speaks for all of them, though shapes not set through this node may differ. A
  // body without shapes reports zero for restitution, friction and layer.
  void Report(PhysicsBody& body) {
    const PhysicsShape* first = body.shapes;
    SendFloat(*this, 1, first != nullptr ? first->restitution : 0.0f);
    SendFloat(*this, 2, first != nullptr ? first->friction : 0.0f);
    for (uint32_t i = 0; i < 4; ++i) SendFloat(*this, 3 + i, *BodyValue(body, i));
    SendInt(*this, kLayer, first != nullptr ? first->collisionClass : 0);
    SendFloat(*this, kMass, body.mass);
    // Sent last, so the values are out before the signal. It also tells the two sorts of body
    // apart: output 10 for a fixed one, 9 for any other.
    Signal(*this, (body.flags & PhysicsBody::kFixed) != 0 ? 10 : 9);
  }

  AGInstanceRef ref_;
  float floats_[kFloats] = {};
  int32_t layer_ = 0;
  float mass_ = 0.0f;
};

namespace {
// The array is there for its initializers, which call Add for each node type during static
// initialization. Each number is the type id listed at the top, and the two must stay in step.
const int32_t kPhysicsRegistered[] = {
    Add<AGPhysicsRBProperties>(338), Add<AGPhysicsGetWindNode>(334),
    Add<AGPhysicsGetForceOnBodyNode>(333), Add<AGPhysicsGravityNode>(335), Add<AGPhysicsApplyPhysicsNode>(332),
    Add<AGPhysicsJointCollideConnected>(336), Add<AGPhysicsLineProbeNode>(337),
};
}  // namespace

}  // namespace zyn::nodes
