// The ragdoll nodes over a recording physics fake: the start, the joint-limit and strength
// blends (their numbers at 10 of 20 and 5 of 10 frames), stopping, the pose of the bodies, the
// ground ray only at full weight, and the driven node's follow fade, dead zone and root joint.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <new>
#include <vector>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/nodes/bones/AnimRagdollNodes.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"
#include "tests/engine/anim/PoseTestSupport.h"

namespace test {

// Joint handles in the fake are plain pointers to these records, so whatever a node sets can be
// read back directly by a test. With the defaults, a saved strength of 2 times a base of 10 gives
// the 20 that the strength checks expect.
struct FakeJoint {
  int32_t type = 5;
  // Two lower and upper pairs: x and y for one axis, z and w for the next. Widening therefore
  // lowers x and z and raises y.
  zyn::Vector4 limits = {-0.5f, 0.5f, -0.25f, 0.25f};
  float strength = 2.0f;
  float base = 10.0f;
  float maxVelocity = 3.0f;
  zyn::AnimJointMotors motors = {};
  float mass = 1.5f;
  std::vector<zyn::Vector4> limitsSet;
};

/// One instance's ragdoll of three bodies in a chain, with recording joints.
class FakeRagdollPhysics final : public zyn::AnimRagdollServices {
 public:
  FakeRagdollPhysics() {
    for (int i = 0; i < 3; ++i) {
      // Body i sits at height 1 + i, unturned, drives bone i and has body i - 1 as parent, so body
      // 0 has parent -1 and is the root. The joint handles point into this object's own array, so
      // a copied fake would still refer to the joints of the first one.
      zyn::AnimRagdollBone bone = {{0.0f, 0.0f, 1.0f + i, 0.0f}, {0, 0, 0, 1}, i - 1, i, &joints[i], {}};
      bones.push_back(bone);
    }
  }
  // Index 2 is the one index with a definition; it matches what RunningDefinition and
  // DefinitionIndex answer, so a node comparing them sees the same ragdoll.
  const void* GetRagdollDefinition(zyn::Instance*, uint32_t index) override { return index == 2 ? &definition : nullptr; }
  bool HasRagdoll(zyn::Instance* instance) override { return running && Mine(instance); }
  int32_t RunningDefinition(zyn::Instance*) override { return running ? 2 : -1; }
  int32_t DefinitionIndex(zyn::Instance*, const void* d) override { return d == &definition ? 2 : 5; }
  bool RemovesFirst(const void*) override { return false; }
  bool StartRagdoll(zyn::Instance* instance, const void*) override {
    // Counted before the ownership test, so refused attempts are included in starts.
    ++starts;
    if (!Mine(instance)) return false;
    // A start while startable is false also clears running, so the answer and the state agree.
    running = startable;
    return startable;
  }
  void StopRagdoll(zyn::Instance*) override {
    ++stops;
    running = false;
  }
  void RemoveFromPhysicsWorld(zyn::Instance*) override {}
  // Zero while nothing runs or for an instance that may not have the ragdoll. Bone and
  // SetBoneJoint do no range check, so callers must stay below this count.
  uint32_t BoneCount(zyn::Instance* instance) override {
    return running && Mine(instance) ? static_cast<uint32_t>(bones.size()) : 0;
  }
  /// Only this instance may have the ragdoll (null: any).
  bool Mine(zyn::Instance* instance) const { return only == nullptr || instance == only; }
  zyn::Instance* only = nullptr;
  zyn::AnimRagdollBone Bone(zyn::Instance*, uint32_t i) override { return bones[i]; }
  void SetBoneJoint(zyn::Instance*, uint32_t i, zyn::AnimRagdollJoint joint) override { bones[i].joint = joint; }
  bool FollowsRoot(zyn::Instance*) override { return follows; }
  bool PlacesAllBones(zyn::Instance*) override { return allBones; }
  uint8_t FirstBodyFlags(zyn::Instance*) override { return 0; }
  int32_t JointType(zyn::AnimRagdollJoint j) override { return Of(j).type; }
  zyn::Vector4 GetLimits(zyn::AnimRagdollJoint j) override { return Of(j).limits; }
  void SetLimits(zyn::AnimRagdollJoint j, const zyn::Vector4& l) override {
    Of(j).limits = l;
    Of(j).limitsSet.push_back(l);
  }
  float GetStrength(zyn::AnimRagdollJoint j) override { return Of(j).strength; }
  void SetStrengths(zyn::AnimRagdollJoint j, float s) override { Of(j).strength = s; }
  float BaseStrength(zyn::AnimRagdollJoint j) override { return Of(j).base; }
  float MaxVelocity(zyn::AnimRagdollJoint j) override { return Of(j).maxVelocity; }
  zyn::AnimJointMotors GetMotors(zyn::AnimRagdollJoint j) override { return Of(j).motors; }
  void SetMotors(zyn::AnimRagdollJoint j, const zyn::AnimJointMotors& m) override { Of(j).motors = m; }
  void GetAxes(zyn::AnimRagdollJoint, zyn::Vector3* a, zyn::Vector3* b) override {
    *a = {1, 0, 0, 0};
    *b = {0, 1, 0, 0};
  }
  float AxisMass(zyn::AnimRagdollJoint j, const zyn::Vector3&) override { return Of(j).mass; }
  bool FirstBodyOrientation(zyn::AnimRagdollJoint, zyn::Quaternion* q) override {
    *q = {0, 0, 0, 1};
    return true;
  }
  // A single joint stands behind the pool, so freeJoints is meant to be 0 or 1; a test sets it to
  // 0 to play an exhausted pool, which answers null.
  zyn::AnimRagdollJoint AllocJoint() override {
    if (freeJoints == 0) return nullptr;
    --freeJoints;
    return &rootJoint;
  }
  void FreeJoint(zyn::AnimRagdollJoint j) override {
    ++freeJoints;
    // Keeps the handle as well as the count, so a test can tell which joint came back and that it
    // came back once.
    freed.push_back(j);
  }
  void AnchorToWorld(zyn::AnimRagdollJoint, zyn::Instance*, const zyn::Vector3&) override { ++anchors; }
  // Records only the heights of both ends and reports no hit, leaving the output point unwritten.
  // The caller must then place the root without ground.
  bool GroundRay(zyn::Instance*, const zyn::Vector3& from, const zyn::Vector3& to, zyn::Vector3*) override {
    rays.push_back({from.z, to.z});
    return false;
  }
  void SendInstanceMessage(zyn::Instance*, uint32_t message) override { messages.push_back(message); }
  // One list holds both directions: switching bit b on stores b, switching it off stores 100 + b.
  // This stays unambiguous while bit numbers are below 100.
  void SetProxyMaskBit(zyn::Instance*, uint32_t bit, bool on) override { maskBits.push_back(on ? bit : 100 + bit); }
  void ApplyExternalForces(zyn::Instance*, const zyn::Vector3&) override { ++pushes; }

  // The handle is cast without a null check, so joint calls need a handle that came from joints or
  // from AllocJoint.
  FakeJoint& Of(zyn::AnimRagdollJoint j) { return *static_cast<FakeJoint*>(j); }
  FakeJoint joints[3];
  FakeJoint rootJoint;
  std::vector<zyn::AnimRagdollBone> bones;
  int definition = 0;
  bool running = false;
  bool startable = true;
  bool follows = false;
  bool allBones = false;
  int starts = 0, stops = 0, anchors = 0, pushes = 0;
  int freeJoints = 1;
  std::vector<zyn::AnimRagdollJoint> freed;
  std::vector<uint32_t> messages;
  std::vector<uint32_t> maskBits;
  std::vector<std::pair<float, float>> rays;
};

/// A value answering a pointer (the definition) or a float.
class RagdollInput final : public zyn::AnimPipelineNode {
 public:
  RagdollInput(zyn::AnimGraph* graph, zyn::TypedValue value) : AnimPipelineNode(graph, 1, 0, 0), value(value) {}
  // Answers the same value whatever output is asked for. It is read at each call, so a test can
  // change the value between frames.
  zyn::TypedValue* EvaluateValue(zyn::TypedValue* out, uint32_t, zyn::AnimInstanceContext*) override {
    *out = value;
    return out;
  }
  void Evaluate(zyn::AnimInstanceContext*, const zyn::AnimEvaluateRecord& record) override {
    // Without a pose the node adds nothing, which lets the same class serve inputs that only carry
    // a value.
    if (pose == nullptr || record.pose == nullptr) return;
    record.pose->Combine(*pose, nullptr, zyn::PoseSlot::kAdd, record.ranges, record.weight);
  }
  zyn::TypedValue value;
  const zyn::PoseSlot* pose = nullptr;
};

// Puts the fake in the service slot and runs one node in one context. A test makes its node, calls
// Begin to link the definition and activate, then steps time with Frames and reads the results
// from physics. The destructor body destroys the context while the graph, skeleton and services
// members still exist.
class AnimRagdoll : public ::testing::Test {
 protected:
  static constexpr uint32_t kBones = 4;
  AnimRagdoll() : graph(nullptr, 0, false), chain(kBones), use(zyn::AnimRagdollServicesSlot(), physics) {
    component.skeleton = &chain.skeleton;
  }
  ~AnimRagdoll() override {
    if (ctx != nullptr) zyn::AnimInstanceContext::Destroy(ctx);
  }
  template <class T, class... Args>
  T* Make(Args&&... args) {
    // Nodes are built in the graph's own memory and take the graph as first argument. Nothing in
    // the fixture deletes them, so they must not be freed by a test.
    return new (graph.Memory().Alloc(sizeof(T))) T(&graph, std::forward<Args>(args)...);
  }
  // The source is returned so that a test can give it a pose or change its value after linking.
  RagdollInput* Link(zyn::IAnimGraphNode* node, uint32_t input, zyn::TypedValue value) {
    auto* source = Make<RagdollInput>(value);
    const zyn::AnimNodeLink link = {source, 0};
    node->SetInputLink(nullptr, input, &link);
    return source;
  }
  void Begin(zyn::IAnimGraphNode* node) {
    Link(node, 0, zyn::TypedValue::Pointer(&physics.definition));
    // Call Begin once per test: a second call would overwrite ctx, and the destructor destroys
    // only the context stored last.
    ctx = graph.CreateContext(&owner, &component);
    node->Activate(ctx);
  }
  // Advances the fixture's own context at full weight. The first frame after activation starts the
  // ragdoll, and blends count from the frame after it, so reaching blend frame 10 takes 11 frames.
  void Frames(zyn::IAnimGraphNode* node, int frames) {
    for (int i = 0; i < frames; ++i) {
      zyn::AnimAdvanceRecord record = {};
      record.step = 100.0f;
      record.weight = 1.0f;
      node->Advance(ctx, record);
    }
  }
  zyn::AnimGraph graph;
  ChainSkeleton chain;
  FakeRagdollPhysics physics;
  // Declared after physics, so it is destroyed first and the slot never outlives the fake it was
  // given.
  zyn::ScopedService<zyn::AnimRagdollServices> use;
  FakeComponent component;
  zyn::Instance owner;
  zyn::AnimInstanceContext* ctx = nullptr;
};

TEST_F(AnimRagdoll, RagdollDataAnswersTheDefinitionAsAPointer) {
  // The 2 is the index for which the fake has a definition; another index would answer null.
  const zyn::RagdollDataNodeData two = {2};
  auto* node = Make<zyn::AnimRagdollDataNode>(&two);
  ctx = graph.CreateContext(&owner, &component);
  zyn::TypedValue value;
  node->EvaluateValue(&value, 0, ctx);
  EXPECT_EQ(value.kind, zyn::TypedValue::kPointer);
  EXPECT_EQ(value.pointer, &physics.definition);
}

TEST_F(AnimRagdoll, LimitsStartWidenedAndStrengthsWeakenedAndBothBlendBack) {
  // The frame counts below hold only at a time scale of 1, so the test stops here if something
  // else changed it.
  ASSERT_FLOAT_EQ(zyn::GetFrameTimeScale().Get(), 1.0f);
  physics.joints[1].type = 19;  // cone twist: its axis 0 turns through acos
  // The acos of 2 is not a number, and would spoil every later limit. Clamped to 1 first, it gives
  // an angle of 0, which the checks below rely on.
  physics.joints[1].limits = {2.0f, 0.5f, -0.25f, 0.25f};  // a lower limit past acos's domain
  // The first value is the flags, here without the stop flag. The last three are 20 frames of
  // limit blend, a starting strength fraction of 0.2 and 10 frames of strength blend.
  const zyn::RagdollNodeData data = {0, 0, {}, 20.0f, 0.2f, 10.0f};
  auto* node = Make<zyn::AnimRagdollNode>(&data);
  Begin(node);
  Frames(node, 1);  // starts
  EXPECT_EQ(physics.starts, 1);
  EXPECT_EQ(physics.messages, (std::vector<uint32_t>{zyn::kEvActionBecomeRagdoll}));
  EXPECT_EQ(physics.maskBits, (std::vector<uint32_t>{zyn::kRagdollProxyMaskBit}));
  Frames(node, 5);
  // Halfway through the 10 frames the fraction is 0.2 + 0.8 x 0.5 = 0.6, so the strength is 2 x
  // 0.6 x 10 = 12.
  EXPECT_NEAR(physics.joints[0].strength, 2.0f * 0.6f * 10.0f, 1e-4f) << "0.6 of the saved strength x base";
  Frames(node, 5);  // 10 of 20 frames
  const zyn::Vector4 widened = physics.joints[0].limits;
  // At half of the limit blend about 0.74 of widening is left: -0.5 becomes about -1.24, and the
  // upper limit moves the same distance the other way.
  EXPECT_NEAR(widened.x, -0.5f - 0.74f, 0.002f);
  EXPECT_NEAR(widened.y, 0.5f + 0.74f, 0.002f);
  EXPECT_NEAR(widened.z, -0.25f - 0.74f, 0.002f);
  // The blend runs on the angle, not on its cosine: angle 0 plus the remaining 0.7417649 gives a
  // limit of about 0.737.
  EXPECT_NEAR(physics.joints[1].limits.x, std::cos(0.0f * 0.5f + 0.7417649f), 1e-4f) << "acos clamped: 0";
  // While the blend runs, the cone twist's second value is 0 and not the 0.5 it began with.
  EXPECT_EQ(physics.joints[1].limits.y, 0.0f);
  EXPECT_FLOAT_EQ(physics.joints[0].strength, 20.0f) << "the strength blend is over";
  // That makes 21 frames after the start, one past the end of the 20-frame limit blend.
  Frames(node, 11);
  EXPECT_FLOAT_EQ(physics.joints[0].limits.x, -0.5f) << "saved limits back";
  // The cone twist's axis 0 ends at cos(acos(lower)): its lower limit outside acos's domain
  // reads as acos 0, so it ends at 1.
  EXPECT_FLOAT_EQ(physics.joints[1].limits.x, 1.0f);
  node->Deactivate(ctx);
  EXPECT_TRUE(physics.running) << "no stop flag: the ragdoll keeps running";
}

TEST_F(AnimRagdoll, DeactivatingWithTheStopFlagStopsItAndWithoutFinishesTheBlends) {
  const zyn::RagdollNodeData stop = {1, 0, {}, 20.0f, 0.2f, 10.0f};
  auto* node = Make<zyn::AnimRagdollNode>(&stop);
  Begin(node);
  // One starting frame and two blend frames, so the stop comes while both blends are still
  // running.
  Frames(node, 3);
  node->Deactivate(ctx);
  EXPECT_EQ(physics.stops, 1);
  EXPECT_EQ(physics.messages.back(), zyn::kEvActionLeaveRagdoll);
  // The offset of 100 marks the bit as switched off, undoing what the start switched on.
  EXPECT_EQ(physics.maskBits.back(), 100 + zyn::kRagdollProxyMaskBit);
}

TEST_F(AnimRagdoll, DeactivatingWithoutTheStopFlagEndsBothBlendsAtOnce) {
  const zyn::RagdollNodeData keep = {0, 0, {}, 20.0f, 0.2f, 10.0f};
  auto* node = Make<zyn::AnimRagdollNode>(&keep);
  Begin(node);
  Frames(node, 3);
  // Makes sure the limits are still widened, since otherwise the checks after deactivation would
  // prove nothing.
  EXPECT_NE(physics.joints[0].limits.x, -0.5f);
  node->Deactivate(ctx);
  EXPECT_EQ(physics.stops, 0);
  EXPECT_FLOAT_EQ(physics.joints[0].limits.x, -0.5f);
  EXPECT_FLOAT_EQ(physics.joints[0].strength, 20.0f);
}

TEST_F(AnimRagdoll, WithoutARagdollTheStoredPoseShowsAndWithOneTheBodiesMakeThePose) {
  // Both blends last 0 frames and the strength fraction is 1, so only the pose is under test.
  const zyn::RagdollNodeData data = {0, 0, {}, 0.0f, 1.0f, 0.0f};
  auto* node = Make<zyn::AnimRagdollNode>(&data);
  // The start is refused, so the node has no bodies to read during the first evaluation.
  physics.startable = false;
  Begin(node);
  Frames(node, 1);
  PlacedPose out(kBones);
  out.slot.Reset(0.0f);
  node->Evaluate(ctx, {nullptr, 1.0f, &out.slot, static_cast<uint8_t>(kBones), 0});
  EXPECT_FLOAT_EQ(out.slot.Transforms()[2].translation.x, chain.segments[2].pivot[0]) << "rest pose stands in";

  physics.startable = true;
  // Body 1 turned a quarter about Z, body 2 with it: bone 2 relative to its parent is not turned.
  const float s = std::sqrt(0.5f);
  // The quaternion (0, 0, s, s) has a half angle of 45 degrees, so it is a quarter turn.
  physics.bones[1].orientation = {0, 0, s, s};
  physics.bones[2].orientation = {0, 0, s, s};
  // The node tries again on a later frame after a refused start, which is why one more frame is
  // enough here.
  Frames(node, 1);
  ASSERT_TRUE(physics.running);
  out.slot.Reset(0.0f);
  node->Evaluate(ctx, {nullptr, 0.5f, &out.slot, static_cast<uint8_t>(kBones), 0});
  // Rotations in the slot are angles scaled by weight: a quarter turn at weight 0.5 gives about
  // 0.785. Bone 2 stays at 0 because its body turned together with its parent's.
  EXPECT_NEAR(out.slot.Transforms()[1].rotation.z, 0.5f * zyn::kHalfPi, 1e-5f);
  EXPECT_NEAR(out.slot.Transforms()[2].rotation.z, 0.0f, 1e-5f);
  // Bone 3 has no body, so its translation comes from the skeleton, also at half weight.
  EXPECT_FLOAT_EQ(out.slot.Transforms()[3].translation.z, 0.5f * chain.segments[3].pivot[2]);

  physics.follows = true;
  out.slot.Reset(0.0f);
  node->Evaluate(ctx, {nullptr, 0.5f, &out.slot, static_cast<uint8_t>(kBones), 0});
  EXPECT_TRUE(physics.rays.empty()) << "no ground ray below full weight";
  EXPECT_FLOAT_EQ(out.slot.Buffer()->rootTranslation.x, 0.0f);
  EXPECT_FLOAT_EQ(out.slot.Buffer()->rootTranslation.z, 0.0f);
  out.slot.Reset(0.0f);
  node->Evaluate(ctx, {nullptr, 1.0f, &out.slot, static_cast<uint8_t>(kBones), 0});
  ASSERT_EQ(physics.rays.size(), 1u);
  EXPECT_FLOAT_EQ(physics.rays[0].first, 1.0f);
  // The ray starts at the root body's height of 1 and reaches down 1.15 times the root bone's
  // pivot height.
  EXPECT_FLOAT_EQ(physics.rays[0].second, 1.0f - 1.15f * chain.segments[0].pivot[2]);
  // No hit: the root is the root body less the root bone's pivot.
  EXPECT_NEAR(out.slot.Buffer()->rootTranslation.z, 1.0f - chain.segments[0].pivot[2], 1e-5f);
  node->Deactivate(ctx);
}

TEST_F(AnimRagdoll, FollowingPlacesEachBoneAtItsBodysJointPointInItsParentsFrame) {
  const zyn::RagdollNodeData data = {0, 0, {}, 0.0f, 1.0f, 0.0f};
  auto* node = Make<zyn::AnimRagdollNode>(&data);
  Begin(node);
  Frames(node, 1);
  physics.follows = true;
  // Only body 1 gets an offset, so its joint point differs from its centre and a mix-up of the two
  // would show.
  physics.bones[1].localOffset = {0.0f, 0.0f, 0.5f, 0.0f};
  const float* pivot0 = chain.segments[0].pivot;
  // The root (bone 0's frame): the root body (0, 0, 1) less bone 0's pivot, heading unturned.
  const zyn::Vector3 root = {-pivot0[0], -pivot0[1], 1.0f - pivot0[2], 0.0f};
  // The bodies are unturned, so the offset can be subtracted directly: body 1 at height 2 less 0.5
  // gives 1.5.
  const zyn::Vector3 joint = {0.0f, 0.0f, 2.0f - 0.5f, 0.0f};  // body 1 less its offset
  struct Case {
    bool allBones;
    zyn::Vector3 expected;  // bone 1's translation
  } cases[] = {
      {false, {chain.segments[1].pivot[0], chain.segments[1].pivot[1], chain.segments[1].pivot[2], 0.0f}},
      {true, {joint.x - root.x, joint.y - root.y, joint.z - root.z, 0.0f}},
  };
  for (const Case& c : cases) {
    physics.allBones = c.allBones;
    PlacedPose out(kBones);
    out.slot.Reset(0.0f);
    node->Evaluate(ctx, {nullptr, 1.0f, &out.slot, static_cast<uint8_t>(kBones), 0});
    const zyn::Vector4& t = out.slot.Transforms()[1].translation;
    EXPECT_NEAR(t.x, c.expected.x, 1e-4f) << c.allBones;
    EXPECT_NEAR(t.y, c.expected.y, 1e-4f) << c.allBones;
    EXPECT_NEAR(t.z, c.expected.z, 1e-4f) << c.allBones;
    if (c.allBones) {
      // Bone 2's parent frame passes through bone 1 as just placed: body 2's point (0, 0, 3)
      // seen from (0, 0, 1.5).
      const zyn::Vector4& two = out.slot.Transforms()[2].translation;
      EXPECT_NEAR(two.x, 0.0f, 1e-4f);
      EXPECT_NEAR(two.y, 0.0f, 1e-4f);
      EXPECT_NEAR(two.z, 1.5f, 1e-4f);
    }
  }
  node->Deactivate(ctx);
}

TEST_F(AnimRagdoll, TwoInstancesKeepTheirOwnSavedLimitsAndStrengths) {
  const zyn::RagdollNodeData data = {0, 0, {}, 20.0f, 0.2f, 10.0f};
  auto* node = Make<zyn::AnimRagdollNode>(&data);
  Link(node, 0, zyn::TypedValue::Pointer(&physics.definition));
  zyn::Instance other;
  // StartRagdoll and BoneCount then refuse the other instance, so one node holds a started and an
  // unstarted state side by side.
  physics.only = &owner;  // only the first instance gets a ragdoll
  ctx = graph.CreateContext(&owner, &component);
  zyn::AnimInstanceContext* second = graph.CreateContext(&other, &component);
  node->Activate(ctx);
  node->Activate(second);
  Frames(node, 1);
  zyn::AnimAdvanceRecord record = {};
  // Frames advances only ctx, so the second context is stepped by hand.
  record.step = 100.0f;
  node->Advance(second, record);
  EXPECT_EQ(node->InstanceState(ctx)->savedCount, 3u);
  EXPECT_EQ(node->InstanceState(second)->savedCount, 0u);
  Frames(node, 1);
  node->Deactivate(second);  // nothing of the first instance's blend is finished by it
  // Only one blend frame has passed, so the limit is far below -1. Had the second instance's
  // deactivation finished this blend, it would read -0.5.
  EXPECT_LT(physics.joints[0].limits.x, -1.0f) << "still widened";
  // Brings the first instance to blend frame 10 of 20, the same halfway value as with a single
  // instance.
  Frames(node, 9);
  EXPECT_NEAR(physics.joints[0].limits.x, -0.5f - 0.74f, 0.002f);
  node->Deactivate(ctx);
  // The fixture's destructor knows only ctx, so the test destroys this one itself.
  zyn::AnimInstanceContext::Destroy(second);
}

// Adds what the driven node needs: a pose to follow on input 1 and a dead zone in degrees on input
// 4. The links are made before Begin activates the node.
class DrivenRagdollFixture : public AnimRagdoll {
 protected:
  zyn::AnimDrivenRagdollNode* Driven(float rootStrength) {
    // Set before the node is constructed from data, so the node sees the strength from the
    // beginning.
    data.rootJointStrength = rootStrength;
    auto* node = Make<zyn::AnimDrivenRagdollNode>(&data);
    followed.slot.Reset(1.0f);
    followed.slot.SetHoldsPose(true);
    Link(node, 1, zyn::TypedValue::Float(0.0f))->pose = &followed.slot;
    deadZone = Link(node, 4, zyn::TypedValue::Float(0.0f));
    Begin(node);
    return node;
  }
  zyn::DrivenRagdollNodeData data = {0, 0, {}, 0.0f, 0.0f, 0, 1.0f, 0.0f};
  PlacedPose followed{kBones};
  RagdollInput* deadZone = nullptr;
};

TEST_F(DrivenRagdollFixture, TheFollowedPoseFadesInOverTenFrames) {
  zyn::AnimDrivenRagdollNode* node = Driven(0.0f);
  Frames(node, 1);  // starts the ragdoll and the following
  EXPECT_FLOAT_EQ(node->DrivenState(ctx)->followBlend, 0.0f);
  EXPECT_EQ(node->DrivenState(ctx)->rootJoint, nullptr) << "root-joint strength 0: none";
  // Each frame after the first adds 0.1, so five frames give 0.5 and ten give 1.
  Frames(node, 5);
  EXPECT_FLOAT_EQ(node->DrivenState(ctx)->followBlend, 0.5f);
  Frames(node, 5);
  EXPECT_FLOAT_EQ(node->DrivenState(ctx)->followBlend, 1.0f);
  node->Deactivate(ctx);
}

TEST_F(DrivenRagdollFixture, AnErrorInsideTheDeadZoneDrivesAtZeroVelocityButStaysEnabled) {
  zyn::AnimDrivenRagdollNode* node = Driven(0.0f);
  deadZone->value = zyn::TypedValue::Float(30.0f);  // degrees
  const float s = std::sin(0.1f), c = std::cos(0.1f);
  // The quaternion holds half angles, so 0.1 stands for a turn of 0.2 rad, about 11.5 degrees:
  // inside a dead zone of 30 degrees and outside one of 5.
  physics.bones[2].orientation = {0, 0, s, c};  // 0.2 rad from its parent: inside 30 degrees
  // One starting frame and ten fade frames, so the motors are checked with the following at full
  // blend.
  Frames(node, 11);
  PlacedPose out(kBones);
  out.slot.Reset(0.0f);
  node->Evaluate(ctx, {nullptr, 1.0f, &out.slot, static_cast<uint8_t>(kBones), 0});
  const zyn::AnimJointMotors& inside = physics.joints[2].motors;
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(inside.enabled[a], 1);
    EXPECT_EQ(inside.velocity[a], 0.0f);
    // In numbers 10 x 0.1 x 1.5 = 1.5: the motor holds with strength even though its target
    // velocity is 0.
    EXPECT_FLOAT_EQ(inside.strength[a], 10.0f * 0.1f * 1.5f) << "base x strength gain x mass";
  }
  deadZone->value = zyn::TypedValue::Float(5.0f);
  Frames(node, 1);
  node->Evaluate(ctx, {nullptr, 1.0f, &out.slot, static_cast<uint8_t>(kBones), 0});
  // Only the part beyond the dead zone drives: 0.2 - 0.0873 = 0.1127 rad, times 3 and 0.8, gives
  // about -0.27. The minus sign turns the joint back against the error.
  const float expected = 3.0f * -(0.2f - 5.0f * 0.017453292f) * 0.8f;
  EXPECT_NEAR(physics.joints[2].motors.velocity[2], expected, 1e-4f) << "max velocity x -(angle - dead zone) x gain";
  physics.joints[2].type = 3;
  node->Evaluate(ctx, {nullptr, 1.0f, &out.slot, static_cast<uint8_t>(kBones), 0});
  EXPECT_EQ(physics.joints[2].motors.enabled[0], 0) << "another joint type: motors off";
  node->Deactivate(ctx);
  EXPECT_EQ(physics.joints[2].motors.enabled[0], 0) << "the saved motors come back";
}

TEST_F(DrivenRagdollFixture, ARootJointIsTakenWhenOneIsFreeAndAlwaysGivenBack) {
  zyn::AnimDrivenRagdollNode* node = Driven(2.0f);
  Frames(node, 1);
  EXPECT_EQ(node->DrivenState(ctx)->rootJoint, &physics.rootJoint);
  // The node puts the new joint on the root bone through SetBoneJoint, in place of the joint set
  // up by the fake.
  EXPECT_EQ(physics.bones[0].joint, &physics.rootJoint);
  EXPECT_EQ(physics.anchors, 1);
  EXPECT_FLOAT_EQ(physics.rootJoint.motors.strength[0], 10.0f * 2.0f) << "base x the first bone's strength";
  // Clearing the flag directly bypasses StopRagdoll, and BoneCount is now 0. Giving the joint back
  // must therefore not depend on finding a running ragdoll.
  physics.running = false;  // the ragdoll stopped elsewhere: the joint still goes back
  node->Deactivate(ctx);
  EXPECT_EQ(physics.freed, (std::vector<zyn::AnimRagdollJoint>{&physics.rootJoint}));

  // The release above raised the count to 1 again, so it is cleared to make AllocJoint answer null
  // on the second activation.
  physics.freeJoints = 0;  // none free: no root joint, nothing used unchecked
  physics.running = false;
  node->Activate(ctx);
  Frames(node, 1);
  EXPECT_EQ(node->DrivenState(ctx)->rootJoint, nullptr);
  node->Deactivate(ctx);
}

}  // namespace test
