/*
 * Evaluates graph nodes that change or read single bones of their input's pose. Each node first
 * has its pose input evaluated into a work pose, then edits or reads bones there, and last adds
 * the work pose into the slot the caller gave. The two apply nodes take their amount and target
 * bones from linked inputs when there are any, else from the record. The transform node stores
 * what it read in a block of the instance context, and its value pins answer from that block
 * without evaluating the pose again.
 */
#include "engine/anim/nodes/bones/AnimBoneNodes.h"

#include <new>

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/pose/PoseSlot.h"
#include "engine/anim/nodes/poses/AnimWorkPose.h"
#include "engine/core/math/Euler.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

constexpr float kApplyRadiansPerDegree = 0.017453292f;
constexpr uint32_t kPoseInput = 0;
constexpr uint32_t kBoneSetInput = 2;

template <class Node, class Record>
void CreateBoneNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                    const uint32_t* keyField) {
  static const Record kNone = [] {
    Record none = {};
    if constexpr (requires { none.bone; }) none.bone = -1;  // no record: no bone
    return none;
  }();
  const auto* data = static_cast<const Record*>(NodeParameters(keyField));
  auto* node = new (memory->Alloc(sizeof(Node))) Node(graph, data != nullptr ? data : &kNone);
  AddNodeLinks(memory, links, node);
}

template <class Record>
const char* CheckBoneRecord(const void* parameters, const AnimDataExtent& extent) {
  return extent.Holds(parameters, sizeof(Record), alignof(Record)) ? nullptr
                                                                   : "a bone node's record lies outside the object data";
}

// The extent check comes first because reading the space field needs the whole record inside the
// data.
const char* CheckBoneTransformData(const void* parameters, const AnimDataExtent& extent) {
  if (const char* why = CheckBoneRecord<BoneTransformData>(parameters, extent)) return why;
  return static_cast<const BoneTransformData*>(parameters)->space <= BoneTransformData::kWorld
             ? nullptr
             : "a bonetransform node's space is not 0, 1 or 2";
}

// Both apply nodes use the same record layout, so they share one check.
const AnimNodeRegistrar kApplyRotationType(AnimApplyRotationNode::kTypeName,
                                           &CreateBoneNode<AnimApplyRotationNode, ApplyBoneData>,
                                           &CheckBoneRecord<ApplyBoneData>);
const AnimNodeRegistrar kApplyTranslationType(AnimApplyTranslationNode::kTypeName,
                                              &CreateBoneNode<AnimApplyTranslationNode, ApplyBoneData>,
                                              &CheckBoneRecord<ApplyBoneData>);
const AnimNodeRegistrar kBoneSetType(AnimBoneSetNode::kTypeName, &CreateBoneNode<AnimBoneSetNode, BoneSetData>,
                                     &CheckBoneRecord<BoneSetData>);
const AnimNodeRegistrar kBoneTransformType(AnimBoneTransformNode::kTypeName,
                                           &CreateBoneNode<AnimBoneTransformNode, BoneTransformData>,
                                           &CheckBoneTransformData);

// With 60 bones, 0 to 59 pass while -1 and 60 fail.
bool IsPoseBone(int32_t bone, const PoseSlot& pose) {
  return bone >= 0 && static_cast<uint32_t>(bone) < pose.BoneCount();
}

}  // namespace

void AnimApplyBoneNode::OnComponentFlagsChanged(AnimInstanceContext* ctx) {
  if (IsLinked(kPoseInput)) Inputs()[kPoseInput].node->OnComponentFlagsChanged(ctx);
}

Vector4 AnimApplyBoneNode::Amount(AnimInstanceContext* ctx) const {
  if (IsLinked(1)) return InputVector(ctx, 1);
  return Vector4{data_->values[0], data_->values[1], data_->values[2], 0.0f};
}

// With no pose input linked nothing is evaluated, and the record's slot stays as it was.
void AnimApplyBoneNode::EvaluatePose(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) const {
  if (IsLinked(kPoseInput)) Inputs()[kPoseInput].node->Evaluate(ctx, record);
}

template <class Fn>
void AnimApplyBoneNode::ForEachTargetBone(AnimInstanceContext* ctx, PoseSlot& pose, Fn fn) const {
  AnimBoneTransform* bones = pose.Transforms();
  if (bones == nullptr) return;
  // A linked bone set wins over the record's bone, even when none of its ranges has a weight above
  // 0.
  if (IsLinked(kBoneSetInput)) {
    const uint8_t number = InputValue(ctx, kBoneSetInput).byte;
    const BoneWeightRange* ranges = ctx->component != nullptr ? ctx->component->GetBoneRanges(number)
                                                              : kDefaultBoneRanges;
    // The range weight picks the bones; it does not scale what is applied to them.
    ForEachBoneRange(ranges, pose.BoneCount(), [&](float weight, uint32_t first, uint32_t end) {
      // Written as a negated comparison, so a weight that is not a number is skipped along with
      // zero and negative ones.
      if (!(weight > 0.0f)) return;
      // The end is exclusive: first 3 and end 6 reach bones 3, 4 and 5.
      for (uint32_t i = first; i < end; ++i) fn(bones[i]);
    });
    return;
  }
  if (IsPoseBone(data_->bone, pose)) fn(bones[data_->bone]);
}

void AnimApplyRotationNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  // Without a pose buffer there are no bones to turn, but the input still gets its evaluation with
  // the record unchanged.
  if (record.pose == nullptr || record.pose->Buffer() == nullptr) return EvaluatePose(ctx, record);
  // A temporary pose is needed when the slot already holds a pose, or the turn would also hit what
  // others put there. It is needed for any weight other than 1 too, since a turn cannot be
  // combined with a rotation that is already scaled.
  AnimWorkPose work(record, record.pose->HoldsPose() || record.weight != 1.0f);
  EvaluatePose(ctx, work.Record());
  const Vector4 degrees = Amount(ctx);
  const zyn::Euler angles = {degrees.x * kApplyRadiansPerDegree, degrees.y * kApplyRadiansPerDegree,
                             degrees.z * kApplyRadiansPerDegree, kEulerOrderDefault};
  Quaternion turn;
  turn.FromEuler(angles);
  // The stored rotation is a rotation vector in x, y and z. Two of these cannot be combined by
  // adding, so each goes to a quaternion, is multiplied with the turn on the left, and goes back.
  // The stored w is no part of the vector and is kept.
  ForEachTargetBone(ctx, work.Pose(), [&](AnimBoneTransform& bone) {
    Quaternion own;
    own.FromRotationVector({bone.rotation.x, bone.rotation.y, bone.rotation.z, 0.0f});
    Quaternion turned;
    QuaternionMultiply(&turned, turn, own);
    const Vector3 r = QuaternionToRotationVector(turned);
    bone.rotation = {r.x, r.y, r.z, bone.rotation.w};
  });
  work.AddInto(record);
}

void AnimApplyTranslationNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  if (record.pose == nullptr || record.pose->Buffer() == nullptr) return EvaluatePose(ctx, record);
  // Unlike a rotation, a translation can be scaled by the weight, so a partial weight alone does
  // not call for a temporary pose.
  AnimWorkPose work(record, record.pose->HoldsPose());
  EvaluatePose(ctx, work.Record());
  Vector4 t = Amount(ctx);
  // Poses are stored weighted: straight into the record's slot the translation is too.
  const float scale = work.IsTemporary() ? 1.0f : record.weight;
  // For a weight of 0.25 and t.x of 8, a bone in a temporary pose gains the full 8, and one in the
  // record's own slot gains 2.
  ForEachTargetBone(ctx, work.Pose(), [&](AnimBoneTransform& bone) {
    bone.translation.x += t.x * scale;
    bone.translation.y += t.y * scale;
    bone.translation.z += t.z * scale;
  });
  work.AddInto(record);
}

TypedValue* AnimBoneSetNode::EvaluateValue(TypedValue* out, uint32_t, AnimInstanceContext*) {
  *out = TypedValue{};
  // An apply node linked to this one reads the byte in ForEachTargetBone and looks up the
  // component's ranges with it.
  out->kind = TypedValue::kBoneSet;
  out->byte = data_->number;
  return out;
}

// The result lives in a block reserved per instance context, not in the node, so instances sharing
// the graph do not overwrite each other's bone.
AnimBoneTransformNode::AnimBoneTransformNode(AnimGraph* graph, const BoneTransformData* data)
    : AnimSharedInputNode(graph, 3, "BoneTransform"),
      data_(data),
      resultIndex_(graph->ReserveInstanceBlock(sizeof(Result), nullptr, nullptr, "BoneTransformResult")) {}

void AnimBoneTransformNode::Deactivate(AnimInstanceContext* ctx) {
  AnimSharedInputNode::Deactivate(ctx);
  ctx->ReleaseBlock(resultIndex_);
}

void AnimBoneTransformNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  AnimEvaluateRecord whole = record;
  whole.ranges = nullptr;  // the bone's chain must be in the pose whatever the record's ranges
  // Always a temporary pose: the bone must come from this input alone, at full weight, not mixed
  // with what the slot already holds.
  AnimWorkPose work(whole, true);
  if (IsLinked(kPoseInput)) Inputs()[kPoseInput].node->Evaluate(ctx, work.Record());
  auto* result = AnimBlock<Result>(ctx, resultIndex_);
  const PoseSlot& pose = work.Pose();
  const Skeleton* skeleton = ctx->component != nullptr ? ctx->component->GetSkeleton() : nullptr;
  // An empty pose answers zeros for both values; the rotation is then not the identity 0, 0, 0, 1.
  // With a pose but no skeleton, or a bone out of range, neither branch runs and the block keeps
  // its earlier result.
  if (!pose.HoldsPose()) {
    result->position = {0.0f, 0.0f, 0.0f, 0.0f};
    result->rotation = {0.0f, 0.0f, 0.0f, 0.0f};
  } else if (skeleton != nullptr && IsPoseBone(data_->bone, pose) &&
             static_cast<uint32_t>(data_->bone) < skeleton->GetBoneCount()) {
    const auto bone = static_cast<uint32_t>(data_->bone);
    const Instance* owner = ctx->owner;
    // Without an owner the turn is the identity and the origin zero, so the turned and world
    // spaces add nothing to the model space.
    const Quaternion turn = owner != nullptr ? owner->GetRotationQuaternion() : Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
    Vector3 position;
    Quaternion rotation;
    if (data_->space == BoneTransformData::kWorld) {
      const Vector3 origin = owner != nullptr ? owner->position : Vector3{0.0f, 0.0f, 0.0f, 0.0f};
      pose.GetBoneInWorldSpace(*skeleton, bone, origin, turn, &position, &rotation);
    } else {
      pose.GetBoneInRootSpace(*skeleton, bone, &position, &rotation);
      // The owner's turn is applied but not its position. For a bone at 1, 0, 0 and an owner
      // turned 180 degrees about z, kModel gives 1, 0, 0 and kModelTurned gives -1, 0, 0.
      if (data_->space == BoneTransformData::kModelTurned) {
        position = QuaternionRotate(turn, position);
        Quaternion turned;
        QuaternionMultiply(&turned, turn, rotation);
        rotation = turned;
      }
    }
    result->position = {position.x, position.y, position.z, 0.0f};
    result->rotation = {rotation.x, rotation.y, rotation.z, rotation.w};
  }
  // The caller's record is used here, not the copy without ranges, so its ranges still govern what
  // is passed on.
  work.AddInto(record);
}

TypedValue* AnimBoneTransformNode::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) {
  const auto* result = AnimBlock<Result>(ctx, resultIndex_);
  if (pin == 1) {
    TypedValue::FromVector(out, result->position.x, result->position.y, result->position.z);
    // FromVector is given three components, so the fourth word is cleared here.
    out->words[3] = 0;
    return out;
  }
  if (pin == 2) {
    const Vector4& q = result->rotation;
    TypedValue::FromQuaternion(out, q.x, q.y, q.z, q.w);
    return out;
  }
  return AnswerFloat(out, 0.0f);
}

}  // namespace zyn
