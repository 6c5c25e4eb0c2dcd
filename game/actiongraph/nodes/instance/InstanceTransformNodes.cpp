// Instance transform nodes: read and set positions, rotations and axes of instances, turn
// points between world and instance frames, teleport, and attach or detach instances.
//
//   120 AGInstanceGetPosNode           161 AGInstancePosNode           121 AGInstance_GetOffset
//   122 AGInstanceGetAxis              123 GetHeadingToOtherInstanceNode
//   104 AGInstanceCoordinatesNode      174 AGInstanceTeleportNode      119 GetBBox
//   177, 178 AGInstanceWarpAttachNode  179, 180 AGInstanceWarpDetachNode  131 Instance_GetClosestBone
//   95 AGInstanceAlignToPoint

#include <algorithm>
#include <cmath>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/InstanceTransforms.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "engine/core/math/AnglesToPoint.h"
#include "game/npc/body/MotionDeltaLog.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/player/Player.h"

namespace zyn::nodes {

namespace transform {

// The motion slot of a graph's writes in the node's log: past the numbered slots, so they
// share the last one.
constexpr int32_t kGraphMotionSlot = MotionDeltaLog::kSharedSlot;

// The message an instance detached by a teleport receives.
constexpr const char* kObjectDropMessage = "evObjectDrop";

// The matrix a segment number names: 0 the root, above 0 a current (or previous) segment
// matrix, which must lie below the matrix count; null otherwise.
const Matrix* SegmentMatrix(Instance& instance, int32_t segment, bool previous) {
  TransformComponent* transform = TransformComponent::Of(&instance);
  if (transform == nullptr) return nullptr;
  const Matrix* array = previous ? transform->previous : transform->current;
  // Current and previous matrices share one count: with 40 matrices, segments 0 to 39 are valid
  // and 40 gives null.
  if (segment < 0 || array == nullptr || static_cast<uint32_t>(segment) >= transform->matrixCount) return nullptr;
  return &array[segment];
}

// Rebuilds the matrices of an instance that is not attached, and of its children.
void RefreshTransforms(Instance& instance) {
  const HierarchyComponent* links = HierarchyComponent::Of(&instance);
  if (links != nullptr && links->parent != nullptr) return;
  RebuildMatrices(instance);
  UpdateChildTransforms(instance);
}

// Writes a new place and rotation into an instance that is not a player or NPC.
void PlaceInstance(Instance& instance, const Vector3& position, const Euler* rotation) {
  // The fields are written directly, so the dirty flag has to tell the transform that its matrices
  // no longer match. A null rotation leaves the old one; both callers here pass null and handle
  // the rotation in a step of their own.
  instance.position = position;
  if (rotation != nullptr) instance.rotation = *rotation;
  if (TransformComponent* transform = TransformComponent::Of(&instance)) transform->flags |= TransformComponent::kDirty;
}

// The player record of a player character, or null for any other instance: a player moves
// and turns through her motion sources, never by a direct write.
Player* PlayerOf(Instance& instance) {
  return (instance.flags & Instance::kPlayerFlag) != 0 ? Player::Of(&instance) : nullptr;
}

// Moves a player to `target` through her motion source of the action graphs.
void MovePlayer(Player& player, const Vector3& target) {
  const Vector3& at = player.instance->position;
  // Motion sources take a displacement, not a place: from x = 2 to a target x = 5 the player is
  // given 3. It is worked out before either call below, because `at` refers to the live position.
  const Vector3 delta = {target.x - at.x, target.y - at.y, target.z - at.z, 0.0f};
  player.AddSourceVector(delta, kSourceActionGraph);
  player.MoveBy(delta, kSourceActionGraph);
}

// Turns a player to the angles `target` through her motion source of the action graphs.
void TurnPlayer(Player& player, const Euler& target) {
  const Euler& now = player.instance->rotation;
  // The difference is taken angle by angle and keeps the player's current order, so the target
  // must already be in that order. Both callers convert with EulerFromXYZr first.
  player.RotateBy(Euler{target.x - now.x, target.y - now.y, target.z - now.z, now.order}, kSourceActionGraph);
}

// The body of an instance's rigid body, or null.
PhysicsBody* BodyOf(const Instance& instance) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  return rigid != nullptr ? rigid->body : nullptr;
}

// A segment reference of the attach nodes: {kind, byte, signed value}.
struct SegmentRef {
  uint8_t kind;
  int16_t index;
};
// Decodes four bytes: the kind at 0 and a signed value at 2. Kind 1 ignores the value and names no
// particular segment, kind 2 with 7 is key 7. For other kinds the sign decides: 5 is bone 5 and -3
// is model segment 3.
SegmentRef ReadSegment(const uint8_t* at) {
  const uint8_t kind = at[0];
  const int16_t value = Read<int16_t>(at, 2);
  if (kind == 1) return {kSegmentBone, kNoSegment};
  if (kind == 2) return {kSegmentKey, value};
  if (value >= 0) return {kSegmentBone, value};
  return {kSegmentModel, static_cast<int16_t>(-value)};
}

}  // namespace transform

// An instance on an unsigned input, cleared when the input is written.
class AGInstanceRefNode : public ActionGraphNode {
 protected:
  AGInstanceRefNode(ActionGraphInstance& graph, int32_t typeId, uint32_t inputs, uint32_t outputs)
      : ActionGraphNode(graph, typeId, inputs, outputs) {}
  // The instance of the reference bound to `input` after the composite rule; null to stop.
  Instance* InstanceAt(AGInstanceRef& ref, uint32_t input) {
    // Nodes that call this ahead of their signal test drop the old handle even in an activation
    // that only writes the id. Moving the call behind that test would let a later signal use the
    // previous instance.
    if (Written(*this, input)) ref.cached = {0, 0};
    Instance* found = Resolve(*this, ref);
    return UseFirstSection(&found) ? found : nullptr;
  }
};

// Reads position, rotation and velocity of an instance or one of its segments on a signal, or at
// graph start if the record asks for it. A composite is swapped for its first section inside ref_
// itself, so later activations resolve the section directly; composite_ keeps the way back.
class AGInstanceGetPosNode final : public AGInstanceRefNode {
 public:
  // Beyond the three input defaults, byte 12 switches to a point reference with its kind at 14 and
  // its index at 16, byte 18 selects the previous matrices, and byte 19 asks for a read at start.
  static constexpr uint32_t kDataBytes = 20;

  AGInstanceGetPosNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : AGInstanceRefNode(graph, typeId, 4, 4), data_(data) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindIntInput(1, &segment_, Read<int32_t>(data, 4));
    BindUnsignedInput(2, &introRecord_, Read<uint32_t>(data, 8));
    BindSignalInput(3);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    // Collects the connected outputs once, as one bit each: with outputs 0, 1 and 3 connected
    // wanted_ is 11, and only those values are sent later.
    if (reason == kActivateStart) {
      wanted_ = 0;
      for (uint32_t o = 0; o < outputCount; ++o)
        if (outputs[o].connections != nullptr) wanted_ |= 1u << o;
    }
    const bool read = (reason == kActivateInputWritten && Written(*this, 3)) ||
                      (reason == kActivateStart && (Flag(data_, 19) || Written(*this, 3)));
    // A new id ends the substitution. Otherwise the branch below could put the old composite back
    // over the id just written.
    if (Written(*this, 0)) {
      ref_.cached = {0, 0};
      substituted_ = false;
    }
    bool fresh = false;
    Instance* instance = ResolveInstanceRef(ref_, &fresh);
    if (instance == nullptr) {
      // The section is gone, so the composite's id returns with an empty handle. The next
      // activation resolves the composite again and can pick up its section 0 of that time.
      if (substituted_) ref_ = {composite_, {0, 0}};
      substituted_ = false;
      return;
    }
    if (fresh && IsCompositeOwner(*instance)) {
      Instance* section = instance;
      if (!UseFirstSection(&section)) return;
      // The composite's id must be saved before ref_ is overwritten with the section's id and
      // handle.
      composite_ = ref_.introId;
      substituted_ = true;
      ref_ = {section->uniqueId, section->handle};
      instance = section;
    }
    if (!read) return;
    Vector3 position, velocity;
    Euler rotation = {0, 0, 0, kEulerOrderDefault};
    if (!Compute(*instance, &position, &rotation, &velocity)) return;
    if ((wanted_ & 1u) != 0) SendVector(*this, 0, position);
    if ((wanted_ & 2u) != 0) SendVector(*this, 1, {rotation.x, rotation.y, rotation.z, 0.0f});
    if ((wanted_ & 8u) != 0) SendVector(*this, 3, velocity);
  }

 private:
  // Position, rotation and velocity of the root (segment 0) or a segment matrix; false when
  // the segment does not exist (a number at or beyond the matrix count gives no output).
  bool Compute(Instance& instance, Vector3* position, Euler* rotation, Vector3* velocity) const {
    const bool usePointRef = Flag(data_, 12);
    // With a point reference the record's own index is used, and whatever is written to the
    // segment input has no effect.
    const int32_t segment = usePointRef ? Read<int16_t>(data_, 16) : segment_;
    const bool previous = Flag(data_, 18);
    if (!usePointRef && segment == 0) {
      *position = instance.position;
      *rotation = instance.rotation;
      instance.GetVelocity(*velocity);
      return true;
    }
    // Model segments (negative numbers) and keyed segments are not carried by the instance
    // layer here: they give no output.
    if (segment <= 0 || (usePointRef && data_[14] == 2)) return false;
    const Matrix* current = transform::SegmentMatrix(instance, segment, false);
    const Matrix* before = transform::SegmentMatrix(instance, segment, true);
    // Both matrices are required even though only one supplies the place, because the velocity is
    // the difference between them.
    if (current == nullptr || before == nullptr) return false;
    const Matrix& chosen = previous ? *before : *current;
    *position = Row(chosen, 3);
    rotation->FromMatrix(chosen);
    float step = ActionGraphServicesSlot().Get().FrameTimeScale();
    // Guards the division below. A segment that moved from x = 1.0 to 1.2 with a time scale of 2
    // has a velocity of 0.1.
    if (step <= 0.0f) step = 1.0f;
    *velocity = Times(Minus(Row(*current, 3), Row(*before, 3)), 1.0f / step);
    return true;
  }

  // Points into the node's data record and is read at run time, so the record has to outlive the
  // node.
  const uint8_t* data_;
  AGInstanceRef ref_;
  int32_t segment_ = 0;
  uint32_t introRecord_ = 0;
  uint32_t wanted_ = 0;
  bool substituted_ = false;
  uint32_t composite_ = 0;
};

// Works in both directions: writes to inputs 1 and 2 move or turn the instance, and updates report
// changes made by others. Players go through their motion source, while other instances are logged
// for network play and written directly.
class AGInstancePosNode final : public AGInstanceRefNode {
 public:
  static constexpr uint32_t kDataBytes = 35;

  AGInstancePosNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : AGInstanceRefNode(graph, typeId, 3, 3), data_(data) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindPositionInput(1, newPosition_, Read<float>(data, 4), Read<float>(data, 8), Read<float>(data, 12));
    BindVectorInput(2, newRotation_, Read<float>(data, 16), Read<float>(data, 20), Read<float>(data, 24));
    // Watching needs updates from the beginning; the start branch in Activate leaves the list
    // again when no output is connected.
    StartUpdates();
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 0)) ref_.cached = {0, 0};
    bool fresh = false;
    Instance* instance = ResolveInstanceRef(ref_, &fresh);
    if (!UseFirstSection(&instance)) return;
    // A newly resolved instance sets the remembered values, so Watch compares against this
    // instance and not the one before.
    if (fresh) {
      position_ = instance->position;
      rotation_ = instance->rotation;
    }
    if (reason == kActivateStart || fresh) {
      // Byte 28 asks for the values at start; a newly resolved instance sends them whatever that
      // byte says.
      if (Flag(data_, 28) || fresh) {
        SendVector(*this, 0, position_, AGValue::kPosition);
        SendVector(*this, 1, {rotation_.x, rotation_.y, rotation_.z, 0.0f});
      }
      wanted_ = 0;
      for (uint32_t o = 0; o < outputCount; ++o)
        if (outputs[o].connections != nullptr) wanted_ |= 1u << o;
      if (wanted_ == 0) StopUpdates();
      return;
    }
    if (reason == kActivateUpdate) {
      // Byte 29 turns watching on. Without it updates arrive but send nothing.
      if (Flag(data_, 29)) Watch(*instance);
      return;
    }
    if (reason != kActivateInputWritten) return;
    Player* player = transform::PlayerOf(*instance);
    // The graph's writes go through the node's log in network play, so the other stations
    // can replay them; the graph acts on the instance it names, unchecked by state control.
    if (motionLog_.Target() != instance) motionLog_.Track(instance, /*checkWrites=*/false);
    if (Written(*this, 1)) {
      const Vector3 target = VectorOf(newPosition_);
      if (player != nullptr) {
        transform::MovePlayer(*player, target);
      } else {
        LogPositionOnline(motionLog_, target, transform::kGraphMotionSlot);
        transform::PlaceInstance(*instance, target, nullptr);
      }
      // Reports the requested target, not the place the instance ended up at. position_ is left
      // alone, so with watching on the next update can report the real position as a change.
      SendVector(*this, 0, target, AGValue::kPosition);
    }
    if (Written(*this, 2)) {
      // The port's angles are first normalised into rotating-axes form and then converted for the
      // instance. The output below repeats the angles as they were written, not the converted
      // ones.
      const Euler turned = NormalizedEuler(newRotation_);
      Euler fixed;
      EulerFromXYZr(&fixed, turned);
      if (player != nullptr) {
        transform::TurnPlayer(*player, fixed);
      } else {
        LogOrientationOnline(motionLog_, fixed, transform::kGraphMotionSlot);
        instance->SetRotation(fixed);
      }
      SendVector(*this, 1, VectorOf(newRotation_));
    }
    const bool character = (instance->flags & Instance::kPlayerFlag) != 0;
    // Byte 30 decides for players and byte 31 for all others whether the matrices are rebuilt now,
    // so that readers later in the frame see the new place.
    if (Flag(data_, character ? 30 : 31)) transform::RefreshTransforms(*instance);
  }

 private:
  void Watch(const Instance& instance) {
    // Compares exactly, without a tolerance, so the smallest drift is sent. The negated form also
    // counts a NaN as different.
    const auto differs = [](const Vector3& a, const Vector3& b) { return !(a.x == b.x && a.y == b.y && a.z == b.z); };
    if ((wanted_ & 1u) != 0 && differs(instance.position, position_)) {
      position_ = instance.position;
      SendVector(*this, 0, position_, AGValue::kPosition);
    }
    const Vector3 angles = {instance.rotation.x, instance.rotation.y, instance.rotation.z, 0.0f};
    if ((wanted_ & 2u) != 0 && differs(angles, {rotation_.x, rotation_.y, rotation_.z, 0.0f})) {
      rotation_ = instance.rotation;
      SendVector(*this, 1, angles);
    }
  }

  const uint8_t* data_;
  AGInstanceRef ref_;
  float newPosition_[3] = {};
  float newRotation_[3] = {};
  Vector3 position_ = {};
  Euler rotation_ = {0, 0, 0, kEulerOrderDefault};
  uint32_t wanted_ = 0;
  // Follows one instance at a time; Activate points it at the current one before any write.
  MotionDeltaLog motionLog_;
};

// Turns an offset in the instance's own axes into a world point: its position plus each frame row
// scaled by one component. An offset of (0, 2, 0) gives the position plus twice row 1.
class AGInstanceGetOffsetNode final : public AGInstanceRefNode {
 public:
  static constexpr uint32_t kDataBytes = 16;

  AGInstanceGetOffsetNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : AGInstanceRefNode(graph, typeId, 3, 1) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
    BindVectorInput(2, offset_, Read<float>(data, 4), Read<float>(data, 8), Read<float>(data, 12));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    Instance* instance = InstanceAt(ref_, 1);
    if (instance == nullptr || reason != kActivateInputWritten || !Written(*this, 0)) return;
    const Matrix frame = FrameOf(*instance);
    Vector3 point = instance->position;
    for (int axis = 0; axis < 3; ++axis) point = Plus(point, Times(Row(frame, axis), offset_[axis]));
    SendVector(*this, 0, point);
  }

 private:
  AGInstanceRef ref_;
  float offset_[3] = {};
};

// Input i asks for axis i on the output of the same number. Several signals in one activation are
// all answered from the same frame.
class AGInstanceGetAxisNode final : public AGInstanceRefNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  AGInstanceGetAxisNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : AGInstanceRefNode(graph, typeId, 4, 3) {
    for (uint32_t i = 0; i < 3; ++i) BindSignalInput(i);
    BindUnsignedInput(3, &ref_.introId, Read<uint32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    Instance* instance = InstanceAt(ref_, 3);
    if (instance == nullptr) return;
    const Matrix frame = FrameOf(*instance);
    for (uint32_t axis = 0; axis < 3; ++axis)
      if (Written(*this, axis)) SendVector(*this, axis, Row(frame, static_cast<int>(axis)));
  }

 private:
  AGInstanceRef ref_;
};

// Sends the yaw, in degrees, by which an instance's facing misses a point or another instance. The
// record's first word fixes at construction which of the two input 2 carries, and bytes from 8 on
// are read accordingly.
class GetHeadingToOtherInstanceNode final : public AGInstanceRefNode {
 public:
  static constexpr uint32_t kDataBytes = 33;

  GetHeadingToOtherInstanceNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : AGInstanceRefNode(graph, typeId, 3, 1), data_(data), pointMode_(Read<uint32_t>(data, 0) != 0) {
    BindSignalInput(0);
    BindUnsignedInput(1, &self_.introId, Read<uint32_t>(data, 4));
    if (pointMode_) BindVectorInput(2, point_, Read<float>(data, 8), Read<float>(data, 12), Read<float>(data, 16));
    else BindUnsignedInput(2, &other_.introId, Read<uint32_t>(data, 8));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 2)) other_.cached = {0, 0};
    Instance* self = InstanceAt(self_, 1);
    if (reason != kActivateInputWritten || !Written(*this, 0) || self == nullptr) return;
    const Vector3 from = PointOf(*self, kOwnPoint);
    Vector3 target;
    if (pointMode_) {
      target = VectorOf(point_);
    } else {
      Instance* other = Resolve(*this, other_);
      if (other == nullptr) return;
      // The target's handle was already cleared at the top, so only the composite rule is left to
      // apply. It can set the pointer to null, hence the second test.
      if (IsCompositeOwner(*other)) UseFirstSection(&other);
      if (other == nullptr) return;
      target = PointOf(*other, kTargetPoint);
    }
    // The front of an instance is taken to be the negative of its frame's second row.
    const Vector3 facing = Times(Row(FrameOf(*self), 1), -1.0f);
    SendFloat(*this, 0, YawDifferenceToPoint(from, facing, target) * kRadiansToDegrees);
  }

 private:
  // Where a point reference lies in the record: its use byte, its index and its previous byte.
  struct PointAt {
    uint32_t use, index, previous;
  };
  // The index takes two bytes. The target reference therefore covers bytes 27 to 32, which is what
  // makes the record 33 bytes long.
  static constexpr PointAt kOwnPoint = {20, 24, 26};
  static constexpr PointAt kTargetPoint = {27, 30, 32};

  // The instance's position, or with the reference's use byte the translation of the segment it
  // names (a failed reference leaves the position).
  Vector3 PointOf(Instance& instance, const PointAt& at) const {
    if (!Flag(data_, at.use)) return instance.position;
    // The index comes from the record unchecked; SegmentMatrix rejects one that is negative or too
    // large, and the position is used instead.
    const Matrix* matrix = transform::SegmentMatrix(instance, Read<int16_t>(data_, at.index), Flag(data_, at.previous));
    return matrix != nullptr ? Row(*matrix, 3) : instance.position;
  }

  const uint8_t* data_;
  bool pointMode_;
  AGInstanceRef self_;
  AGInstanceRef other_;
  float point_[3] = {};
};

// Converts a point or direction between world and instance space. The mode is fixed by the
// record's first byte, and the id is resolved without the composite rule, so a composite is used
// as it stands.
class AGInstanceCoordinatesNode final : public AGInstanceRefNode {
 public:
  static constexpr uint32_t kDataBytes = 20;

  AGInstanceCoordinatesNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : AGInstanceRefNode(graph, typeId, 3, 1), mode_(data[0]) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 4));
    BindVectorInput(2, value_, Read<float>(data, 8), Read<float>(data, 12), Read<float>(data, 16));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    SendVector(*this, 0, Convert(*instance, VectorOf(value_)));
  }

 private:
  Vector3 Convert(const Instance& instance, const Vector3& v) const {
    // A rigid body answers modes 0, 1 and 5 itself. Modes 3 and 4 leave the switch and use the
    // instance's rotation even when there is a body.
    if (const PhysicsBody* body = transform::BodyOf(instance)) {
      Vector3 out = {};
      switch (mode_) {
        case 0: body->WorldToLocalPoint(&out, v); return out;
        case 1: body->LocalToWorldPoint(&out, v); return out;
        case 5: body->GetPointVelocity(&out, v); return out;
        default: break;
      }
    }
    const Quaternion q = instance.GetRotationQuaternion();
    Quaternion inverse;
    // The conjugate equals the inverse only for a unit quaternion, so the rotation must be
    // normalised.
    QuaternionConjugate(&inverse, q);
    switch (mode_) {
      // For an instance at (10, 0, 0) without rotation, mode 0 turns (12, 1, 0) into (2, 1, 0) and
      // mode 1 turns it back. Modes 3 and 4 only rotate, as suits directions.
      case 0: return QuaternionRotate(inverse, Minus(v, instance.position));
      case 1: return Plus(instance.position, QuaternionRotate(q, v));
      case 3: return QuaternionRotate(inverse, v);
      case 4: return QuaternionRotate(q, v);
      // Mode 5 without a body ends here too and yields a zero vector, which is still sent.
      default: return {};
    }
  }

  uint8_t mode_;
  AGInstanceRef ref_;
  float value_[3] = {};
};

// The box of an instance's drawable in world axes: the drawable's bounds around the
// instance's position. Nothing without a drawable.
class GetBBox final : public AGInstanceRefNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  GetBBox(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data) : AGInstanceRefNode(graph, typeId, 2, 2) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 0)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 1)) return;
    Instance* instance = Resolve(*this, ref_);
    const InstanceDrawable* drawable = instance != nullptr ? InstanceDrawable::Of(instance) : nullptr;
    if (drawable == nullptr) return;
    Vector3 minimum;
    Vector3 maximum;
    drawable->ComputeBounds(minimum, maximum);
    // Only the position is added here: a minimum of (-1, -1, 0) on an instance at (5, 5, 0) is
    // sent as (4, 4, 0).
    SendVector(*this, 0, Plus(instance->position, minimum));
    SendVector(*this, 1, Plus(instance->position, maximum));
  }

 private:
  AGInstanceRef ref_;
};

// Puts an instance at a place and rotation in one step. The order matters: detach, write the
// place, turn, bring the rigid body along, refresh the matrices, and last make the previous place
// equal to the new one.
class AGInstanceTeleportNode final : public AGInstanceRefNode {
 public:
  static constexpr uint32_t kDataBytes = 40;

  AGInstanceTeleportNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : AGInstanceRefNode(graph, typeId, 6, 1), data_(data) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
    BindPositionInput(2, position_, Read<float>(data, 4), Read<float>(data, 8), Read<float>(data, 12));
    BindVectorInput(3, rotation_, Read<float>(data, 16), Read<float>(data, 20), Read<float>(data, 24));
    BindBoolInput(4, &stopMotion_, Flag(data, 28));
    BindBoolInput(5, &detach_, Flag(data, 29));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 0)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 1)) return;
    Instance* instance = Resolve(*this, ref_);
    if (!UseFirstSection(&instance)) return;
    const Vector3 target = VectorOf(position_);
    Euler turned = NormalizedEuler(rotation_);
    Euler fixed;
    EulerFromXYZr(&fixed, turned);
    // Comes before the move because RefreshTransforms skips an attached instance. The drop message
    // is sent whenever detaching is requested, even if there was no parent.
    if (detach_ != 0) {
      HierarchyComponent* links = HierarchyComponent::Of(instance);
      if (links != nullptr && links->parent != nullptr) links->Detach();
      GetEventManager()->SendMessage(instance, EventManager::MakeEventId(transform::kObjectDropMessage), 0);
    }
    const bool player = (instance->flags & Instance::kPlayerFlag) != 0;
    transform::PlaceInstance(*instance, target, nullptr);
    if (Player* record = transform::PlayerOf(*instance)) {
      // Placed at once, turned through her motion source of the action graphs.
      record->ResetPosition(instance->position);
      transform::TurnPlayer(*record, fixed);
    } else {
      instance->SetRotation(fixed);
    }
    // Players are left out, so their bodies are not touched by this node.
    if (!player) {
      if (PhysicsBody* body = transform::BodyOf(*instance)) {
        // Runs after the instance has its new place and rotation, because the body is placed from
        // the instance.
        GetMultibodyClient().PlaceBodyAtInstanceCentre(body, *instance);
        if (stopMotion_ != 0) {
          body->SetOrientation(Quaternion{0.0f, 0.0f, 0.0f, 1.0f});
          body->SetLinearVelocity({});
          body->SetAngularVelocity({});
        }
      }
    }
    // Byte 32 asks for the refresh of a player, byte 33 for that of any other instance.
    if (Flag(data_, player ? 32 : 33)) transform::RefreshTransforms(*instance);
    // With both places equal, code that compares them sees no movement, and the jump is not taken
    // for a very fast motion.
    instance->previousPosition = instance->position;
    instance->previousRotation = instance->rotation;
    Signal(*this, 0);
  }

 private:
  const uint8_t* data_;
  AGInstanceRef ref_;
  float position_[3] = {};
  float rotation_[3] = {};
  uint8_t stopMotion_ = 0;
  uint8_t detach_ = 0;
};

// Attaches a child instance to a parent, by segment on both sides. The child's hierarchy component
// is created when it has none, and a link to an earlier parent is cut first.
class AGInstanceWarpAttachNode final : public AGInstanceRefNode {
 public:
  static constexpr uint32_t kDataBytes = 24;

  AGInstanceWarpAttachNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : AGInstanceRefNode(graph, typeId, 3, 1), data_(data) {
    BindSignalInput(0);
    BindUnsignedInput(1, &child_.introId, Read<uint32_t>(data, 4));
    BindUnsignedInput(2, &parent_.introId, Read<uint32_t>(data, 8));
    const auto* names = Ptr32<const uint8_t>::FromWord(Read<uint32_t>(data, 12)).Get();
    // The block holds two segment references of four bytes, the child's and then the parent's. It
    // is checked here because the graph's block is known during construction; if it does not fit,
    // both sides fall back to a bone reference without a segment.
    names_ = graph.blockUnderConstruction.Holds(names, 8) ? names : nullptr;
  }
  void Activate(uint32_t reason, uintptr_t) override {
    // Both references are resolved before the signal is tested, so a write to either id clears its
    // handle even without a signal.
    Instance* child = InstanceAt(child_, 1);
    Instance* parent = InstanceAt(parent_, 2);
    if (child == nullptr || parent == nullptr || reason != kActivateInputWritten || !Written(*this, 0)) return;
    HierarchyComponent* links = HierarchyComponent::Of(child);
    if (links == nullptr) links = HierarchyComponent::Create(*child);
    if (links == nullptr) return;
    // Reached only when both instances and the component exist, so a request that fails earlier
    // leaves the old link intact.
    if (links->parent != nullptr) links->Detach();
    const transform::SegmentRef own = names_ != nullptr ? transform::ReadSegment(names_) : transform::SegmentRef{kSegmentBone, kNoSegment};
    // A nonzero word at 20 keeps the child's present offset and takes the parent's segment from
    // byte 16 of the record. Otherwise that segment comes from the second half of the names block.
    if (Read<uint32_t>(data_, 20) != 0) {
      const transform::SegmentRef onParent = transform::ReadSegment(data_ + 16);
      links->AttachKeepingOffset(parent, onParent.kind, onParent.index, own.kind, own.index);
    } else {
      const transform::SegmentRef onParent =
          names_ != nullptr ? transform::ReadSegment(names_ + 4) : transform::SegmentRef{kSegmentBone, kNoSegment};
      links->AttachTo(parent, onParent.kind, onParent.index, own.kind, own.index);
    }
    Signal(*this, 0);
  }

 private:
  const uint8_t* data_;
  const uint8_t* names_;
  AGInstanceRef child_;
  AGInstanceRef parent_;
};

// Cuts an instance's link to its parent. The output fires for any instance that resolves,
// including one that was not attached, so a graph can use the node without checking first.
class AGInstanceWarpDetachNode final : public AGInstanceRefNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGInstanceWarpDetachNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : AGInstanceRefNode(graph, typeId, 2, 1) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    Instance* instance = InstanceAt(ref_, 1);
    if (instance == nullptr || reason != kActivateInputWritten || !Written(*this, 0)) return;
    HierarchyComponent* links = HierarchyComponent::Of(instance);
    if (links != nullptr && links->parent != nullptr) links->Detach();
    Signal(*this, 0);
  }

 private:
  AGInstanceRef ref_;
};

class Instance_GetClosestBone final : public AGInstanceRefNode {
 public:
  static constexpr uint32_t kDataBytes = 16;

  Instance_GetClosestBone(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : AGInstanceRefNode(graph, typeId, 3, 2) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
    BindVectorInput(2, point_, Read<float>(data, 4), Read<float>(data, 8), Read<float>(data, 12));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) ref_.cached = {0, 0};
    // The point must be written in the same activation as the signal; a signal on its own does
    // nothing.
    if (reason != kActivateInputWritten || !Written(*this, 0) || !Written(*this, 2)) return;
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    const int32_t bone = instance->GetClosestBone(VectorOf(point_), false);
    // A negative result is sent as 0, so a receiver cannot tell it from bone 0. The index goes out
    // before the signal, so it is there when the signal is acted on.
    SendInt(*this, 1, bone < 0 ? 0 : bone);
    Signal(*this, 0);
  }

 private:
  AGInstanceRef ref_;
  float point_[3] = {};
};

/// Turns an instance until one of its axes points at a point: at once, over a time, over a
/// number of frames, or at a largest step per frame.
class AGInstanceAlignToPoint final : public AGInstanceRefNode {
 public:
  static constexpr uint32_t kDataBytes = 56;

  // The input count is taken from data[0] because the base class is constructed before mode_ is
  // set. A turn at once has no sixth input; the other modes use it for a frame count or a rate.
  AGInstanceAlignToPoint(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : AGInstanceRefNode(graph, typeId, data[0] == kAtOnce ? 5 : 6, 1), data_(data), mode_(data[0]) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 4));
    // The point to face is a world position (moved by origin shifts); the axis is the
    // instance's own.
    BindPositionInput(2, point_, Read<float>(data, 8), Read<float>(data, 12), Read<float>(data, 16));
    BindVectorInput(3, axis_, Read<float>(data, 20), Read<float>(data, 24), Read<float>(data, 28));
    BindSignalInput(4);
    if (mode_ == kFrames) BindIntInput(5, &frames_, Read<int32_t>(data, 32));
    else if (mode_ != kAtOnce) BindFloatInput(5, &rate_, Read<float>(data, 32));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (reason == kActivateUpdate) {
      Step();
      return;
    }
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 0)) {
      // Entered before the first step because that step may already finish and leave the update
      // list. The other way round, a finished node would stay in it.
      StartUpdates();
      // Times and frame counts below 1 are raised to 1: a time of 0.25 seconds runs as one second,
      // and 0 frames as one. This also keeps the later divisions away from zero.
      remainingTime_ = rate_ > 1.0f ? rate_ : 1.0f;
      remainingFrames_ = frames_ > 1 ? frames_ : 1;
      Step();
    }
    // Checked last, so if start and stop arrive together one step is taken and the node then
    // stops.
    if (Written(*this, 4)) StopUpdates();
  }

 private:
  static constexpr uint8_t kAtOnce = 0, kOverTime = 1, kFrames = 2, kDegreesPerFrame = 3, kRadiansPerFrame = 4;

  // One step; aligned: leaves the update list and fires.
  void Step() {
    if (StepDone()) {
      StopUpdates();
      Signal(*this, 0);
    }
  }
  bool StepDone() {
    Instance* instance = Resolve(*this, ref_);
    // A missing instance is not an end: the node keeps updating and goes on once the id resolves,
    // or until input 4 stops it.
    if (instance == nullptr) return false;
    Vector3 toward = Minus(VectorOf(point_), instance->position);
    if (!toward.IsNormalizable()) {
      Signal(*this, 0);  // standing on its point: fires every step and keeps stepping
      return false;
    }
    toward.Normalize();
    const Quaternion current = instance->GetRotationQuaternion();
    // The axis is given in the instance's own frame and is rotated into the world to be compared
    // with the direction to the point.
    Vector3 axis = QuaternionRotate(current, VectorOf(axis_));
    if (axis.IsNormalizable()) axis.Normalize();
    Quaternion turn;
    turn.FromTwoVectors(axis, toward);
    if (Flag(data_, 36)) turn = AboutConstraint(turn, current);
    const Quaternion identity = {0.0f, 0.0f, 0.0f, 1.0f};
    Quaternion part = turn;
    // A turn at once reaches the default case with the whole turn in `part` and `done` already
    // true.
    bool done = true;
    switch (mode_) {
      case kOverTime: {
        const float step = ActionGraphServicesSlot().Get().FrameTimeScale() * kSecondsPerFrame;
        // The turn is measured anew each step, so the share is taken of what is left. With 1
        // second to go and steps of 0.25 the shares are 1/4, 1/3, 1/2 and 1, which gives even
        // motion and follows a moving point.
        QuaternionSlerp(&part, identity, turn, remainingTime_ > 0.0f ? std::min(step / remainingTime_, 1.0f) : 1.0f);
        remainingTime_ -= step;
        done = remainingTime_ <= 0.0f;
        break;
      }
      case kFrames:
        // The same scheme by count: four frames take 1/4, 1/3, 1/2 and finally all of the
        // remaining turn.
        QuaternionSlerp(&part, identity, turn, 1.0f / static_cast<float>(remainingFrames_));
        done = --remainingFrames_ <= 0;
        break;
      case kDegreesPerFrame:
      case kRadiansPerFrame: {
        // rate_ is in degrees for mode 3 and in radians for mode 4: 90 degrees become about 1.57.
        const float most = mode_ == kDegreesPerFrame ? rate_ * kDegreesToRadians : rate_;
        const float angle = SafeAcos(turn.w);
        QuaternionRotateTowards(&part, identity, turn, most);
        done = -most < angle && angle < most;
        break;
      }
      default: break;
    }
    Apply(*instance, current, part);
    return done;
  }
  // Keeps only the turn about the constraint axis (optionally given in the instance's frame).
  Quaternion AboutConstraint(const Quaternion& turn, const Quaternion& current) const {
    Vector3 c = {Read<float>(data_, 44), Read<float>(data_, 48), Read<float>(data_, 52), 0.0f};
    if (Read<int32_t>(data_, 40) == 1) {
      Quaternion inverse;
      QuaternionConjugate(&inverse, current);
      c = QuaternionRotate(inverse, c);
    }
    if (c.IsNormalizable()) c.Normalize();
    const Vector3 r = QuaternionToRotationVector(turn);
    Quaternion kept;
    // Projects the rotation vector onto the axis: (0.2, 0, 0.5) about (0, 0, 1) keeps (0, 0, 0.5).
    // A zero axis leaves a zero vector and so no turn.
    kept.FromRotationVector(Times(c, Dot3(r, c)));
    return kept;
  }
  static void Apply(Instance& instance, const Quaternion& current, const Quaternion& turn) {
    Quaternion turned;
    // The turn was computed between world vectors, so it multiplies from the left, on top of the
    // current rotation.
    QuaternionMultiply(&turned, turn, current);
    Euler angles;
    angles.FromQuaternion(turned);
    instance.SetRotation(angles);
  }

  const uint8_t* data_;
  uint8_t mode_;
  AGInstanceRef ref_;
  float point_[3] = {};
  float axis_[3] = {};
  int32_t frames_ = 1;
  // Seconds in mode 1, the largest angle per frame in modes 3 and 4, and unused by the other two.
  float rate_ = 0.0f;
  float remainingTime_ = 0.0f;
  int32_t remainingFrames_ = 1;
};

namespace {

// Types 177 and 178 share the attach class, as 179 and 180 share the detach class. The type id
// only goes to the base class, so both numbers of a pair behave alike here.
const int32_t kTransformRegistered[] = {
    Add<AGInstanceAlignToPoint>(95),
    Add<Instance_GetClosestBone>(131),
    Add<AGInstanceGetPosNode>(120),     Add<AGInstancePosNode>(161),          Add<AGInstanceGetOffsetNode>(121),
    Add<AGInstanceGetAxisNode>(122),    Add<GetHeadingToOtherInstanceNode>(123), Add<AGInstanceCoordinatesNode>(104),
    Add<GetBBox>(119),                  Add<AGInstanceTeleportNode>(174),   Add<AGInstanceWarpAttachNode>(177),   Add<AGInstanceWarpAttachNode>(178),
    Add<AGInstanceWarpDetachNode>(179), Add<AGInstanceWarpDetachNode>(180),
};

}  // namespace

}  // namespace zyn::nodes
