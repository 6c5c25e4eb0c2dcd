// Where a probe starts and ends: a base point (the instance, a bone, a segment, the carrier
// or the stored position) with its frame, an optional start offset, the previous hit, and
// an end offset in one of several frames.
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/shell/probes/ObjectFamilyInstances.h"

namespace zyn {

namespace {

// Start base kinds.
constexpr int16_t kBaseInstance = 0;
constexpr int16_t kBaseBone = 1;
constexpr int16_t kBaseSegment = 2;
constexpr int16_t kBaseProbeFrameLow = 3;
constexpr int16_t kBaseStoredVector = 4;
constexpr int16_t kBaseCarrier = 5;
// Offset kinds.
constexpr int16_t kOffsetBaseFrame = 1;
constexpr int16_t kOffsetWorld = 2;
constexpr int16_t kOffsetPlain = 3;
constexpr int16_t kOffsetBoneDirection = 4;
constexpr int16_t kOffsetCarrier = 5;
// The bone number that names the root.
constexpr int16_t kRootBone = -1;

// The fourth row holds the translation.
Vector3 Translation(const Matrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2], 0.0f}; }
Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }

Matrix WorldOf(const Instance& instance) {
  Matrix world;
  world.SetIdentity();
  instance.GetWorldMatrix(world);
  return world;
}

// The instance that carries this one through the attachment tree, else itself.
const Instance& CarrierOf(const Instance& instance) {
  const Instance* parent = HierarchyParentOf(&instance);
  return parent != nullptr ? *parent : instance;
}

// The bone's current matrix; the identity when the number names none.
Matrix BoneFrame(const Instance& instance, int16_t bone) {
  Matrix frame;
  frame.SetIdentity();
  TransformComponent* transform = TransformComponent::Of(&instance);
  if (transform == nullptr || transform->current == nullptr) return frame;
  // The root test has to precede the range check below, which would turn -1 into a huge unsigned
  // index.
  if (bone == kRootBone) return *transform->RootMatrix();
  if (bone < kRootBone || static_cast<uint32_t>(bone) >= transform->matrixCount) return frame;
  return transform->current[bone];
}

Matrix SegmentFrame(Instance& instance, int16_t segment) {
  Matrix frame;
  // Without a matrix for the segment, the identity puts the probe's start at the world origin
  // before offsets.
  if (!FindInstanceSegmentMatrix(&instance, kSegmentModel, segment, frame)) frame.SetIdentity();
  return frame;
}

// A frame looking along the direction from the instance's first to its second bone.
Matrix BoneDirectionFrame(const Instance& instance) {
  const TransformComponent* transform = TransformComponent::Of(&instance);
  // Needs two bones to have a direction; with fewer, or with both at the same place, the
  // instance's world matrix is used instead.
  if (transform == nullptr || transform->current == nullptr || transform->matrixCount < 2) return WorldOf(instance);
  const Vector3 from = Translation(transform->current[0]);
  const Vector3 to = Translation(transform->current[1]);
  Vector3 forward = {to.x - from.x, to.y - from.y, to.z - from.z, 0.0f};
  const float length = forward.Length();
  if (length == 0.0f) return WorldOf(instance);
  forward = {forward.x / length, forward.y / length, forward.z / length, 0.0f};
  Vector3 right = {forward.y, -forward.x, 0.0f, 0.0f};  // forward x (0, 0, 1)
  const float rightLength = right.Length();
  // A vertical bone direction leaves right with no length, so +x takes its place and the frame
  // stays valid.
  right = rightLength > 0.0f ? Vector3{right.x / rightLength, right.y / rightLength, 0.0f, 0.0f} : Vector3{1, 0, 0, 0};
  const Vector3 up = {right.y * forward.z - right.z * forward.y, right.z * forward.x - right.x * forward.z,
                      right.x * forward.y - right.y * forward.x, 0.0f};
  Matrix frame;
  frame.Build(right, forward, up, from);
  return frame;
}

}  // namespace

// Works in three steps: a base point with its frame, then the start offset or the previous hit,
// then the end offset added to the final start. With an instance at (10, 0, 2), a plain start
// offset (0, 0, 1) and a plain end offset (0, 0, -3), the probe runs from (10, 0, 3) to (10, 0,
// 0). The state is only read, and its hit and point are those of the last refresh.
void ObjectFamilyInstances::ComputePoints(const ProbeDefinition& definition, const ProbeState& state, Vector3& start,
                                          Vector3& end) const {
  Instance& instance = *owner;
  Matrix baseFrame;
  switch (definition.startBase) {
    case kBaseInstance: baseFrame = WorldOf(instance); start = instance.position; break;
    case kBaseBone: baseFrame = BoneFrame(instance, definition.boneOrSegment); start = Translation(baseFrame); break;
    case kBaseSegment: baseFrame = SegmentFrame(instance, definition.boneOrSegment); start = Translation(baseFrame); break;
    case kBaseCarrier: baseFrame = WorldOf(CarrierOf(instance)); start = CarrierOf(instance).position; break;
    // Takes in bases 3 and 4 as well as unknown numbers: they start at the position kept by
    // StorePosition, with the frame from SetFacing.
    default: baseFrame = probeFrame; start = storedPosition; break;
  }
  const Vector3 offset = {definition.startOffset[0], definition.startOffset[1], definition.startOffset[2], 0.0f};
  Vector3 startOffset = {};
  switch (definition.startOffsetKind) {
    case kOffsetBaseFrame: startOffset = TransformVector(offset, baseFrame); break;
    case kOffsetWorld: startOffset = TransformVector(offset, WorldOf(instance)); break;
    case kOffsetPlain: startOffset = offset; break;
    case kOffsetCarrier: startOffset = TransformVector(offset, WorldOf(CarrierOf(instance))); break;
    // Other kinds, the bone direction among them, leave the start offset at zero.
    default: break;
  }
  // A hit moves the next start to the point found, so successive refreshes can step along. After a
  // miss the probe goes back to its base point. The start offset counts from a previous hit only
  // when offsetPreviousHit is set.
  if (definition.fromPreviousHit != 0 && state.hit != 0) {
    start = definition.offsetPreviousHit != 0 ? Add(state.point, startOffset) : state.point;
  } else {
    start = Add(start, startOffset);
  }
  Vector3 endOffset = definition.EndOffset();
  // The stored vector replaces the definition's end offset and is used as it is, in world axes.
  // Navigation rays with the same base keep their own end offset.
  const bool storedEnd = definition.kind != ProbeDefinition::kNavigationRay && definition.startBase == kBaseStoredVector;
  if (storedEnd) {
    endOffset = storedVector;
  } else {
    switch (definition.EndOffsetKind()) {
      case kOffsetBaseFrame:
        // Bases 3 and 4 turn the offset by the probe frame, and those up to the segment by their
        // own frame. A higher base, such as the carrier, adds it unturned.
        if (definition.startBase >= kBaseProbeFrameLow && definition.startBase <= kBaseStoredVector) {
          endOffset = TransformVector(endOffset, probeFrame);
        } else if (definition.startBase <= kBaseSegment) {
          endOffset = TransformVector(endOffset, baseFrame);
        }
        break;
      case kOffsetWorld: endOffset = TransformVector(endOffset, WorldOf(instance)); break;
      case kOffsetPlain: break;
      case kOffsetBoneDirection: endOffset = TransformVector(endOffset, BoneDirectionFrame(instance)); break;
      case kOffsetCarrier: endOffset = TransformVector(endOffset, WorldOf(CarrierOf(instance))); break;
      // An unknown kind makes the end equal to the start, which gives a probe of no length.
      default: endOffset = {}; break;
    }
  }
  // Added to the final start, so a probe that goes on from a previous hit keeps its full reach
  // from there.
  end = Add(start, endOffset);
}

}  // namespace zyn
