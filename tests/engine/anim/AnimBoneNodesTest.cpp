// The bone and root-motion nodes: rotations and translations on bone sets and single bones,
// the temporary pose at weights below 1, the bone-set value, a bone's transform in its three
// spaces, and AnimTarget arriving where it is sent.

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <vector>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/nodes/bones/AnimBoneNodes.h"
#include "engine/anim/nodes/bones/AnimTargetNode.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"
#include "tests/engine/anim/PoseTestSupport.h"

namespace test {

/// A pose input adding its own pose (weighted, over the record's ranges) into the record's slot.
class PoseWriter final : public zyn::AnimPipelineNode {
 public:
  // The slot is reset at weight 1 and marked as holding a pose, so the writer has a whole pose to
  // give before a test changes any bone.
  PoseWriter(zyn::AnimGraph* graph, uint32_t bones) : AnimPipelineNode(graph, 1, 0, 0), pose(bones) {
    pose.slot.Reset(1.0f);
    pose.slot.SetHoldsPose(true);
  }
  void Evaluate(zyn::AnimInstanceContext*, const zyn::AnimEvaluateRecord& record) override {
    // Silent stands for an input that produces nothing: the record's slot is left as it was.
    if (silent || record.pose == nullptr) return;
    record.pose->Combine(pose.slot, nullptr, zyn::PoseSlot::kAdd, record.ranges, record.weight);
  }
  PlacedPose pose;
  bool silent = false;
};

/// A value input answering a fixed value.
class FixedInput final : public zyn::AnimPipelineNode {
 public:
  FixedInput(zyn::AnimGraph* graph, zyn::TypedValue value) : AnimPipelineNode(graph, 1, 0, 0), value(value) {}
  zyn::TypedValue* EvaluateValue(zyn::TypedValue* out, uint32_t, zyn::AnimInstanceContext*) override {
    *out = value;
    return out;
  }
  zyn::TypedValue value;
};

zyn::TypedValue Vec(float x, float y, float z) {
  zyn::TypedValue v;
  zyn::TypedValue::FromVector(&v, x, y, z);
  v.words[3] = 0;
  return v;
}

zyn::TypedValue Quat(const zyn::Quaternion& q) {
  zyn::TypedValue v;
  zyn::TypedValue::FromQuaternion(&v, q.x, q.y, q.z, q.w);
  return v;
}

// Gives the bone tests a graph, one output slot and the component the nodes query. Build all nodes
// first, then call Context, then Evaluate. The output slot is not cleared between evaluations, so
// results add up unless the test resets it.
class AnimBoneNodes : public ::testing::Test {
 protected:
  static constexpr uint32_t kBones = 5;
  AnimBoneNodes() : graph(nullptr, 0, false), output(kBones) {}
  ~AnimBoneNodes() override {
    if (ctx != nullptr) zyn::AnimInstanceContext::Destroy(ctx);
  }
  template <class T, class... Args>
  T* Make(Args&&... args) {
    return new (graph.Memory().Alloc(sizeof(T))) T(&graph, std::forward<Args>(args)...);
  }
  FixedInput* Link(zyn::IAnimGraphNode* node, uint32_t input, zyn::TypedValue value) {
    auto* fixed = Make<FixedInput>(value);
    const zyn::AnimNodeLink link = {fixed, 0};
    node->SetInputLink(nullptr, input, &link);
    return fixed;
  }
  PoseWriter* LinkPose(zyn::IAnimGraphNode* node) {
    auto* writer = Make<PoseWriter>(kBones);
    const zyn::AnimNodeLink link = {writer, 0};
    node->SetInputLink(nullptr, 0, &link);
    return writer;
  }
  /// Makes the context once every node is built.
  zyn::AnimInstanceContext* Context(zyn::Instance* owner = nullptr) {
    ctx = graph.CreateContext(owner, &component);
    return ctx;
  }
  void Evaluate(zyn::IAnimGraphNode* node, float weight, uint8_t flags = 0) {
    node->Evaluate(ctx, {nullptr, weight, &output.slot, static_cast<uint8_t>(kBones), flags});
  }
  zyn::AnimGraph graph;
  FakeComponent component;
  PlacedPose output;
  zyn::AnimInstanceContext* ctx = nullptr;
};

TEST_F(AnimBoneNodes, ApplyRotationTurnsEveryBoneOfTheSetWholeAndSkipsRangesOfWeightZero) {
  // A range is a weight with its first and last bone: 1 to 2 at 0.5, 3 to 3 at 0, then the end
  // mark. A weight above zero only selects here: at 0.5, bones 1 and 2 still turn the full 90
  // degrees.
  const zyn::BoneWeightRange set[] = {{0.5f, 1, 2}, {0.0f, 3, 3}, {1.0f, zyn::kBoneRangeEnd, 0}};
  component.boneSets[7] = set;
  const zyn::ApplyBoneData data = {{0.0f, 0.0f, 90.0f}, 0, -1, 0, 0};
  auto* node = Make<zyn::AnimApplyRotationNode>(&data);
  LinkPose(node);
  zyn::TypedValue setValue;
  setValue.kind = zyn::TypedValue::kBoneSet;
  setValue.byte = 7;
  Link(node, 2, setValue);
  Context();
  Evaluate(node, 1.0f);
  const zyn::AnimBoneTransform* bones = output.slot.Transforms();
  for (uint32_t i = 0; i < kBones; ++i) {
    const float expected = (i == 1 || i == 2) ? zyn::kHalfPi : 0.0f;
    EXPECT_NEAR(bones[i].rotation.z, expected, 1e-5f) << "bone " << i;
    EXPECT_NEAR(bones[i].rotation.x, 0.0f, 1e-6f);
  }
}

// Each case builds its own graph. Bone 2 turns by half of 90 degrees, 0.785 radians; -1, -300, 5
// and 200 turn nothing, but the pose still passes through at weight 0.5.
TEST_F(AnimBoneNodes, ApplyRotationOnOneBoneAtHalfWeightGoesThroughATemporaryPoseAndIgnoresBadBones) {
  struct Case {
    int16_t bone;
    int32_t turned;  // -1: none
  } cases[] = {{2, 2}, {-1, -1}, {-300, -1}, {5, -1}, {200, -1}};
  for (const Case& c : cases) {
    zyn::AnimGraph local(nullptr, 0, false);
    const zyn::ApplyBoneData data = {{90.0f, 0.0f, 0.0f}, 0, c.bone, 0, 0};
    auto* node = new (local.Memory().Alloc(sizeof(zyn::AnimApplyRotationNode))) zyn::AnimApplyRotationNode(&local, &data);
    auto* writer = new (local.Memory().Alloc(sizeof(PoseWriter))) PoseWriter(&local, kBones);
    const zyn::AnimNodeLink link = {writer, 0};
    node->SetInputLink(nullptr, 0, &link);
    zyn::AnimInstanceContext* context = local.CreateContext(nullptr, &component);
    PlacedPose out(kBones);
    // Cleared to weight 0, so whatever the slot holds afterwards came from this evaluation.
    out.slot.Reset(0.0f);
    node->Evaluate(context, {nullptr, 0.5f, &out.slot, static_cast<uint8_t>(kBones), 0});
    for (uint32_t i = 0; i < kBones; ++i) {
      const float expected = static_cast<int32_t>(i) == c.turned ? 0.5f * zyn::kHalfPi : 0.0f;
      EXPECT_NEAR(out.slot.Transforms()[i].rotation.x, expected, 1e-5f) << "bone " << c.bone << " at " << i;
      // A pose weighted both on its way into the temporary pose and on its way out would show
      // 0.25.
      EXPECT_FLOAT_EQ(out.slot.Transforms()[i].scale.x, 0.5f) << "weighted once";
    }
    zyn::AnimInstanceContext::Destroy(context);
  }
}

TEST_F(AnimBoneNodes, ApplyTranslationAddsAWeightedTranslationStraightOrThroughATemporaryPose) {
  // The linked input 1 takes the place of the 4 given here: the first result is half of 2 + 6, not
  // of 2 + 4.
  const zyn::ApplyBoneData data = {{4.0f, 0.0f, 0.0f}, 0, 1, 0, 0};
  auto* node = Make<zyn::AnimApplyTranslationNode>(&data);
  PoseWriter* writer = LinkPose(node);
  writer->pose.slot.Transforms()[1].translation = {2.0f, 0.0f, 0.0f, 0.0f};
  FixedInput* amount = Link(node, 1, Vec(6.0f, 0.0f, 0.0f));
  Context();
  Evaluate(node, 0.5f);  // straight: half of (2 + 6)
  EXPECT_FLOAT_EQ(output.slot.Transforms()[1].translation.x, 4.0f);
  EXPECT_FLOAT_EQ(output.slot.Transforms()[0].translation.x, 0.0f);
  // The output is not reset in between, so its 4 remains and the next result is 4 + 2 = 6.
  amount->value = Vec(2.0f, 0.0f, 0.0f);
  Evaluate(node, 0.5f);  // the slot holds a pose now: temporary, then half of (2 + 2) added
  EXPECT_FLOAT_EQ(output.slot.Transforms()[1].translation.x, 6.0f);
}

TEST_F(AnimBoneNodes, BoneSetAnswersItsNumberAsABoneSetValue) {
  const zyn::BoneSetData data = {9};
  auto* node = Make<zyn::AnimBoneSetNode>(&data);
  zyn::TypedValue value;
  node->EvaluateValue(&value, 0, Context());
  EXPECT_EQ(value.kind, zyn::TypedValue::kBoneSet);
  EXPECT_EQ(value.byte, 9);
}

// Runs one node per space over equal poses and compares its outputs with the slot's own functions,
// so the test covers which bone and which space the node picks, not the maths along the chain.
TEST_F(AnimBoneNodes, BoneTransformAnswersTheBoneInEachSpaceAndZeroWhenNothingWasEvaluated) {
  ChainSkeleton chain(kBones);
  component.skeleton = &chain.skeleton;
  zyn::Instance owner;
  owner.position = {10.0f, 20.0f, 30.0f, 0.0f};
  owner.rotation = {0.0f, 0.0f, zyn::kHalfPi, zyn::kEulerOrderDefault};
  // The last number picks the space: 0 is relative to the root, 1 is turned by the owner's
  // rotation but leaves out its position, 2 is the world with both.
  const zyn::BoneTransformData spaces[3] = {{3, 0, 0}, {3, 0, 1}, {3, 0, 2}};
  zyn::AnimBoneTransformNode* nodes[3];
  PoseWriter* writers[3];
  for (uint32_t s = 0; s < 3; ++s) {
    nodes[s] = Make<zyn::AnimBoneTransformNode>(&spaces[s]);
    writers[s] = LinkPose(nodes[s]);
    for (uint32_t i = 0; i < kBones; ++i) {
      // Each bone gets a different offset and a turn of its own, so a wrong bone or a skipped
      // parent changes the result.
      writers[s]->pose.slot.Transforms()[i].translation = {1.0f, 0.5f * static_cast<float>(i), 0.0f, 0.0f};
      writers[s]->pose.slot.Transforms()[i].rotation = {0.0f, 0.0f, 0.3f, 0.0f};
    }
  }
  const zyn::BoneTransformData none = {-4, 0, 0};
  auto* badBone = Make<zyn::AnimBoneTransformNode>(&none);
  LinkPose(badBone);
  Context(&owner);

  zyn::Vector3 rootPosition;
  zyn::Quaternion rootRotation;
  writers[0]->pose.slot.GetBoneInRootSpace(chain.skeleton, 3, &rootPosition, &rootRotation);
  zyn::Vector3 worldPosition;
  zyn::Quaternion worldRotation;
  writers[0]->pose.slot.GetBoneInWorldSpace(chain.skeleton, 3, owner.position, owner.GetRotationQuaternion(),
                                            &worldPosition, &worldRotation);
  const zyn::Vector3 turned = zyn::QuaternionRotate(owner.GetRotationQuaternion(), rootPosition);
  const zyn::Vector3 expected[3] = {rootPosition, turned, worldPosition};
  for (uint32_t s = 0; s < 3; ++s) {
    // Without the reset the weighted poses of the three rounds would add up. With it, bone 2 ends
    // at y = 0.5 x (0.5 x 2) = 0.5.
    output.slot.Reset(0.0f);
    // The weight of 0.5 scales the pose handed on but not the transform the node answers: the
    // expected positions are unweighted.
    Evaluate(nodes[s], 0.5f);
    zyn::TypedValue position, rotation, other;
    nodes[s]->EvaluateValue(&position, 1, ctx);
    nodes[s]->EvaluateValue(&rotation, 2, ctx);
    nodes[s]->EvaluateValue(&other, 0, ctx);
    EXPECT_EQ(position.kind, zyn::TypedValue::kVector);
    EXPECT_EQ(rotation.kind, zyn::TypedValue::kQuaternion);
    EXPECT_EQ(other.kind, zyn::TypedValue::kFloat);
    EXPECT_NEAR(position.floats[0], expected[s].x, 1e-4f) << "space " << s;
    EXPECT_NEAR(position.floats[1], expected[s].y, 1e-4f) << "space " << s;
    EXPECT_NEAR(position.floats[2], expected[s].z, 1e-4f) << "space " << s;
    if (s == 0) {
      EXPECT_NEAR(rotation.floats[3], rootRotation.w, 1e-5f);
    }
    if (s == 2) {
      EXPECT_NEAR(rotation.floats[2], worldRotation.z, 1e-5f);
    }
    // The pose passes on, weighted.
    EXPECT_FLOAT_EQ(output.slot.Transforms()[2].translation.y, 0.5f);
  }

  // This node has a transform from the loop above, so zero shows that an evaluation without a pose
  // clears it. The rotation is all zero too, not the identity.
  writers[0]->silent = true;
  Evaluate(nodes[0], 1.0f);
  zyn::TypedValue position, rotation;
  nodes[0]->EvaluateValue(&position, 1, ctx);
  nodes[0]->EvaluateValue(&rotation, 2, ctx);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rotation.floats[i], 0.0f) << "nothing evaluated: zero";
    if (i < 3) {
      EXPECT_EQ(position.floats[i], 0.0f);
    }
  }
  Evaluate(badBone, 1.0f);
  badBone->EvaluateValue(&position, 1, ctx);
  EXPECT_EQ(position.floats[0], 0.0f) << "a negative bone is ignored";
  for (auto* node : nodes) node->Deactivate(ctx);
}

// Closes the loop between node and owner: the node turns the way to its target into root motion,
// the fixture moves the owner by it, and the next evaluation starts from the new place. Target
// must be called before RunFrames, as it makes the context and activates the node.
class AnimTargetFixture : public AnimBoneNodes {
 protected:
  // Runs frames of 100 units: advance, evaluate, then move the owner by the pose's root motion.
  void RunFrames(zyn::AnimTargetNode* node, int frames) {
    for (int i = 0; i < frames; ++i) {
      zyn::AnimAdvanceRecord advance = {};
      advance.step = 100.0f;
      advance.weight = 1.0f;
      node->Advance(ctx, advance);
      // Root motion belongs to one frame; left in the slot, the last frame's would be added in and
      // applied again.
      output.slot.Reset(0.0f);
      Evaluate(node, 1.0f);
      MoveOwner();
    }
  }
  void MoveOwner() {
    const zyn::PoseBuffer* pose = output.slot.Buffer();
    // Taken before either change: the root translation is in the owner's space and must be turned
    // by the rotation the owner had before this frame's turn.
    const zyn::Quaternion r = owner.GetRotationQuaternion();
    const zyn::Vector3 step = zyn::QuaternionRotate(
        r, {pose->rootTranslation.x, pose->rootTranslation.y, pose->rootTranslation.z, 0.0f});
    owner.position = {owner.position.x + step.x, owner.position.y + step.y, owner.position.z + step.z, 0.0f};
    zyn::Quaternion turn;
    // Root rotation is read as a rotation vector, not as Euler angles, so it becomes a quaternion
    // before it is joined to the owner's.
    turn.FromRotationVector({pose->rootRotation.x, pose->rootRotation.y, pose->rootRotation.z, 0.0f});
    zyn::Quaternion next;
    zyn::QuaternionMultiply(&next, r, turn);
    owner.rotation.FromQuaternion(next);
  }
  zyn::AnimTargetNode* Target(float durationFrames) {
    auto* node = Make<zyn::AnimTargetNode>(&data);
    writer = LinkPose(node);
    Link(node, 1, Vec(1000.0f, -200.0f, 50.0f));
    zyn::Quaternion facing;
    facing.FromEuler({0.0f, 0.0f, zyn::kHalfPi, zyn::kEulerOrderDefault});
    Link(node, 2, Quat(facing));
    // The duration counts steps of 100 units, so 10 is used up after ten rounds of RunFrames.
    Link(node, 5, zyn::TypedValue::Float(durationFrames));
    reset = Link(node, 7, zyn::TypedValue::Bool(0));
    Context(&owner);
    node->Activate(ctx);
    return node;
  }
  zyn::AnimTargetData data = {0};
  zyn::Instance owner;
  PoseWriter* writer = nullptr;
  FixedInput* reset = nullptr;
};

TEST_F(AnimTargetFixture, ArrivesAtTheTargetWhenTheDurationHasElapsedThenLeavesTheRootMotionAlone) {
  zyn::AnimTargetNode* node = Target(10.0f);
  // A walk of 3 a frame that the alignment has to override: by itself it would move the owner only
  // 30 units in ten frames.
  writer->pose.slot.Buffer()->rootTranslation = {0.0f, -3.0f, 0.0f, 0.0f};  // walking forward
  RunFrames(node, 5);
  EXPECT_EQ(component.runningAlignments, 1);
  // Halfway in time the position is only bounded, so the test does not fix the curve of the
  // motion.
  EXPECT_GT(owner.position.x, 100.0f) << "on its way";
  EXPECT_LT(owner.position.x, 999.0f);
  RunFrames(node, 5);  // 1000 units
  EXPECT_NEAR(owner.position.x, 1000.0f, 0.01f);
  EXPECT_NEAR(owner.position.y, -200.0f, 0.01f);
  EXPECT_NEAR(owner.position.z, 50.0f, 0.01f);
  EXPECT_NEAR(owner.rotation.z, zyn::kHalfPi, 1e-3f);
  EXPECT_EQ(component.runningAlignments, 0);
  EXPECT_EQ(component.alignmentChanges, 1u);
  RunFrames(node, 1);  // done, neither kept: the animation's own root motion
  EXPECT_FLOAT_EQ(output.slot.Buffer()->rootTranslation.y, -3.0f);
  EXPECT_FLOAT_EQ(output.slot.Buffer()->rootTranslation.x, 0.0f);
  node->Deactivate(ctx);
  // Deactivating a node whose alignment has already finished must not report the end a second
  // time.
  EXPECT_EQ(component.alignmentChanges, 1u) << "ended once";
}

TEST_F(AnimTargetFixture, AHeldResetNeverCapturesAndADurationOfZeroArrivesAtOnce) {
  zyn::AnimTargetNode* node = Target(0.0f);
  // Set before the first frame, so no start is captured; even with a duration of 0, three frames
  // move nothing.
  reset->value = zyn::TypedValue::Bool(1);
  RunFrames(node, 3);
  EXPECT_EQ(component.runningAlignments, 0);
  EXPECT_FLOAT_EQ(owner.position.x, 0.0f) << "nothing aligned";
  reset->value = zyn::TypedValue::Bool(0);
  // Releasing the reset lets the node capture and, at a duration of 0, finish within the same
  // frame: one change is counted and none is left running.
  RunFrames(node, 1);
  EXPECT_NEAR(owner.position.x, 1000.0f, 0.01f) << "t = 1 at the first evaluation";
  EXPECT_EQ(component.runningAlignments, 0);
  EXPECT_EQ(component.alignmentChanges, 1u);
}

TEST_F(AnimTargetFixture, DeactivatingWhileAligningEndsTheAlignment) {
  zyn::AnimTargetNode* node = Target(10.0f);
  RunFrames(node, 2);
  EXPECT_EQ(component.runningAlignments, 1);
  // An alignment left open would stay counted as running in the component, so deactivation has to
  // end it, here after 200 of 1000 units.
  node->Deactivate(ctx);
  EXPECT_EQ(component.runningAlignments, 0);
  EXPECT_EQ(component.alignmentChanges, 1u);
}

}  // namespace test
