// The pose-modifying nodes: mirroring (twice, swap runs cut at the last bone, exempt bones,
// tables without their end), Mirror's transparency and double mirroring of earlier branches,
// Modifier's duration rules, OverlayPose's blend paths and bypass, PreviousPose, Sync.

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/nodes/poses/AnimMirrorNode.h"
#include "engine/anim/nodes/poses/AnimModifierNode.h"
#include "engine/anim/nodes/poses/AnimOverlayPoseNode.h"
#include "engine/anim/nodes/poses/AnimPreviousPoseNode.h"
#include "engine/anim/nodes/poses/AnimSyncNode.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/memory/MemorySystem.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"
#include "tests/engine/anim/PoseTestSupport.h"

namespace test {

/// A pose input: adds its pose (every float `value`), answers fixed times, records what it got.
class PoseSource final : public zyn::AnimPipelineNode {
 public:
  PoseSource(zyn::AnimGraph* graph, uint32_t bones, float value) : AnimPipelineNode(graph, 1, 0, 0), pose(bones) {
    Set(value);
  }
  // Fills rotation and translation with one number but keeps the scale at 1, so a test can read a
  // combined weight straight from the translation.
  void Set(float value) {
    for (uint32_t i = 0; i < pose.slot.BoneCount(); ++i) {
      zyn::AnimBoneTransform& b = pose.slot.Transforms()[i];
      b.rotation = {value, value, value, 0.0f};
      b.translation = {value, value, value, 0.0f};
      b.scale = {1.0f, 1.0f, 1.0f, 0.0f};
    }
    // The transforms are written directly into the slot, so the mark that it holds a pose has to
    // be set by hand.
    pose.slot.SetHoldsPose(true);
  }
  void Evaluate(zyn::AnimInstanceContext*, const zyn::AnimEvaluateRecord& record) override {
    // The record is kept before anything is done with it, so tests can inspect the flags, ranges
    // and weight a parent passed. Its pointers are kept as they are and point at the caller's
    // data.
    evaluated.push_back(record);
    if (record.pose != nullptr) record.pose->Combine(pose.slot, nullptr, zyn::PoseSlot::kAdd, record.ranges, record.weight);
  }
  void Advance(zyn::AnimInstanceContext*, const zyn::AnimAdvanceRecord& record) override { advanced.push_back(record); }
  void Start(zyn::AnimInstanceContext*, const zyn::AnimStartRecord&, float t) override { startedAt = t; }
  float GetTimeRemaining(zyn::AnimInstanceContext*, const zyn::AnimQueryRecord&) override { return remaining; }
  void GetPlaybackPosition(zyn::AnimInstanceContext*, const zyn::AnimQueryRecord&, float* p, float* d) override {
    *p = position;
    *d = duration;
  }
  uint8_t HandleRequest(zyn::AnimInstanceContext*, uint32_t, uint32_t, void*) override { return handles; }
  PlacedPose pose;
  std::vector<zyn::AnimEvaluateRecord> evaluated;
  std::vector<zyn::AnimAdvanceRecord> advanced;
  // -1 stands for not started, so a start at time 0 can be told apart.
  float startedAt = -1.0f;
  float remaining = 0.0f, position = 0.0f, duration = 0.0f;
  uint8_t handles = 1;
};

// Answers the same value on whichever pin is asked and counts its advances. The value is public so
// that a test can change it between two calls on the same graph.
class ValueSource final : public zyn::AnimPipelineNode {
 public:
  ValueSource(zyn::AnimGraph* graph, zyn::TypedValue value) : AnimPipelineNode(graph, 1, 0, 0), value(value) {}
  zyn::TypedValue* EvaluateValue(zyn::TypedValue* out, uint32_t, zyn::AnimInstanceContext*) override {
    *out = value;
    return out;
  }
  void Advance(zyn::AnimInstanceContext*, const zyn::AnimAdvanceRecord&) override { ++advances; }
  zyn::TypedValue value;
  int advances = 0;
};

class PoseModifiers : public ::testing::Test {
 protected:
  static constexpr uint32_t kBones = 5;
  // The output starts with zeros, so what a test reads afterwards is the sum of what the nodes
  // added.
  PoseModifiers() : graph(nullptr, 0, false), output(kBones) { output.slot.Reset(0.0f); }
  ~PoseModifiers() override {
    if (ctx != nullptr) zyn::AnimInstanceContext::Destroy(ctx);
  }
  template <class T, class... Args>
  T* Make(Args&&... args) {
    return new (graph.Memory().Alloc(sizeof(T))) T(&graph, std::forward<Args>(args)...);
  }
  // Links with a null context, so the link belongs to the graph and can be made before a context
  // exists. The source is returned so that the test can set it up and look at it later.
  template <class T>
  T* Link(zyn::IAnimGraphNode* node, uint32_t input, T* source) {
    const zyn::AnimNodeLink link = {source, 0};
    node->SetInputLink(nullptr, input, &link);
    return source;
  }
  PoseSource* LinkPose(zyn::IAnimGraphNode* node, uint32_t input, float value) {
    return Link(node, input, Make<PoseSource>(kBones, value));
  }
  ValueSource* LinkValue(zyn::IAnimGraphNode* node, uint32_t input, zyn::TypedValue value) {
    return Link(node, input, Make<ValueSource>(value));
  }
  zyn::AnimInstanceContext* Context() {
    ctx = graph.CreateContext(nullptr, &component);
    return ctx;
  }
  // Uses ctx, so Context() has to be called first. Repeated calls add to the same output unless
  // the test resets it.
  void Evaluate(zyn::IAnimGraphNode* node, float weight, const zyn::BoneWeightRange* ranges = nullptr) {
    node->Evaluate(ctx, {ranges, weight, &output.slot, static_cast<uint8_t>(kBones), 0});
  }
  zyn::AnimGraph graph;
  FakeComponent component;
  PlacedPose output;
  zyn::AnimInstanceContext* ctx = nullptr;
};

// A pose with distinct values and non-zero fourth words.
void FillDistinct(zyn::PoseSlot& slot) {
  // The whole part of rotation.x is the bone number, so a moved transform shows where it came
  // from. The fourth words are non-zero so that clearing them is visible.
  for (uint32_t i = 0; i < slot.BoneCount(); ++i) {
    const auto f = static_cast<float>(i);
    slot.Transforms()[i] = {{f + 0.1f, f + 0.2f, f + 0.3f, 7.0f}, {f + 1.1f, f + 1.2f, f + 1.3f, 8.0f},
                            {1.0f, 2.0f, 3.0f, 9.0f}};
  }
}

TEST(MirrorPose, MirroringTwiceRestoresThePoseExceptTheFourthWords) {
  ChainSkeleton chain(6);
  // One run of two: bones 1 and 2 change places with 4 and 5, and the triple of zeros ends the
  // table. In the exempt list bone 0 is the one entry and 255 the end.
  const uint8_t swaps[] = {1, 4, 2, 0, 0, 0};
  const uint8_t exempt[] = {0, 255};
  chain.skeleton.SetMirrorTables(swaps, exempt);
  PlacedPose pose(6), original(6);
  FillDistinct(pose.slot);
  FillDistinct(original.slot);
  // Bone 1 receives bone 4: rotation (4.1, 4.2) turns into (4.1, -4.2), and translation (5.1, 5.2)
  // into (-5.1, 5.2).
  zyn::MirrorPose(&pose.slot, &chain.skeleton);
  const zyn::AnimBoneTransform& one = pose.slot.Transforms()[1];  // bone 4's, mirrored
  EXPECT_FLOAT_EQ(one.rotation.x, 4.1f);
  EXPECT_FLOAT_EQ(one.rotation.y, -4.2f);
  EXPECT_FLOAT_EQ(one.translation.x, -5.1f);
  EXPECT_FLOAT_EQ(one.translation.y, 5.2f);
  EXPECT_EQ(one.rotation.w, 0.0f);
  EXPECT_FLOAT_EQ(pose.slot.Transforms()[0].rotation.y, 0.2f) << "exempt: keeps its values";
  EXPECT_FLOAT_EQ(pose.slot.Transforms()[0].translation.x, 1.1f);
  EXPECT_EQ(pose.slot.Transforms()[0].translation.w, 0.0f);
  // The second pass swaps the runs back and flips the same signs again. Copies and sign changes
  // lose no precision, so exact comparison is fine. The fourth words of rotation and translation
  // were cleared and can't come back.
  zyn::MirrorPose(&pose.slot, &chain.skeleton);
  for (uint32_t i = 0; i < 6; ++i) {
    const zyn::AnimBoneTransform& a = pose.slot.Transforms()[i];
    const zyn::AnimBoneTransform& b = original.slot.Transforms()[i];
    EXPECT_EQ(a.rotation.x, b.rotation.x) << i;
    EXPECT_EQ(a.rotation.z, b.rotation.z) << i;
    EXPECT_EQ(a.translation.x, b.translation.x) << i;
    EXPECT_EQ(a.scale.y, b.scale.y) << i;
    EXPECT_EQ(a.rotation.w, 0.0f);
    EXPECT_EQ(a.scale.w, 9.0f) << "scale untouched";
  }
}

TEST(MirrorPose, SwapRunsAreCutAtTheLastBoneOnEitherSideAndBonesPastTheEndAreSkipped) {
  struct Case {
    const char* what;
    uint8_t a, b, n;
    std::vector<uint32_t> from;  // bone i holds bone from[i]'s transform afterwards
  } cases[] = {
      {"second run past the end", 0, 3, 4, {3, 4, 2, 0, 1}},
      {"first run past the end", 3, 0, 4, {3, 4, 2, 0, 1}},
      {"run starting past the end", 1, 9, 2, {0, 1, 2, 3, 4}},
      {"exact", 0, 2, 2, {2, 3, 0, 1, 4}},
  };
  for (const Case& c : cases) {
    ChainSkeleton chain(5);
    const uint8_t swaps[] = {c.a, c.b, c.n, 0, 0, 0};
    const uint8_t exempt[] = {200, 255};  // past the bones: skipped
    chain.skeleton.SetMirrorTables(swaps, exempt);
    PlacedPose pose(5);
    FillDistinct(pose.slot);
    zyn::MirrorPose(&pose.slot, &chain.skeleton);
    // Mirroring keeps the sign of rotation.x, so this word alone identifies the source bone.
    for (uint32_t i = 0; i < 5; ++i)
      EXPECT_FLOAT_EQ(pose.slot.Transforms()[i].rotation.x, static_cast<float>(c.from[i]) + 0.1f) << c.what << " " << i;
  }
}

TEST(MirrorPose, TablesWithoutTheirEndStopAfter256Entries) {
  ChainSkeleton chain(5);
  // Exactly 256 triples and 256 exempt entries, none an end: reading one byte more would be
  // outside the blocks.
  auto* swaps = static_cast<uint8_t*>(zyn::GameHeap().Alloc(256 * 3, zyn::kMemMisc));
  auto* exempt = static_cast<uint8_t*>(zyn::GameHeap().Alloc(256, zyn::kMemMisc));
  // Every triple swaps bones 0 and 1, and an even number of swaps cancels out. Every exempt entry
  // names bone 2 and flips its signs back once, so 256 of them cancel too, leaving the one flip of
  // the mirroring itself: 2.2 becomes -2.2.
  for (uint32_t t = 0; t < 256; ++t) {
    swaps[3 * t] = 0;
    swaps[3 * t + 1] = 1;
    swaps[3 * t + 2] = 1;
    exempt[t] = 2;
  }
  chain.skeleton.SetMirrorTables(swaps, exempt);
  PlacedPose pose(5);
  FillDistinct(pose.slot);
  zyn::MirrorPose(&pose.slot, &chain.skeleton);
  EXPECT_FLOAT_EQ(pose.slot.Transforms()[0].rotation.x, 0.1f) << "256 swaps: back where it was";
  EXPECT_FLOAT_EQ(pose.slot.Transforms()[2].rotation.y, -2.2f) << "256 sign changes: mirrored";
  zyn::GameHeap().Free(exempt);
  zyn::GameHeap().Free(swaps);
}

TEST_F(PoseModifiers, AMirrorWithAFalseConditionIsTransparentAndWithATrueOneMirrorsOnlyItsSubtree) {
  auto* mirror = Make<zyn::AnimMirrorNode>();
  PoseSource* subtree = LinkPose(mirror, 0, 2.0f);
  ValueSource* condition = LinkValue(mirror, 1, zyn::TypedValue::Bool(0));
  auto* earlier = Make<PoseSource>(kBones, 1.0f);
  ChainSkeleton chain(kBones);
  component.skeleton = &chain.skeleton;
  Context();
  // The mirror is activated and advanced before it is evaluated, and the condition is given its
  // new value before the second advance. Each advance of the mirror advances the condition node
  // once, whether it is false or true.
  mirror->Activate(ctx);
  zyn::AnimAdvanceRecord advance = {};
  advance.step = 10.0f;
  mirror->Advance(ctx, advance);
  Evaluate(mirror, 1.0f);
  EXPECT_FLOAT_EQ(output.slot.Transforms()[1].rotation.y, 2.0f);
  EXPECT_EQ(subtree->evaluated.back().flags & zyn::AnimEvaluateRecord::kMirrored, 0);
  EXPECT_EQ(subtree->advanced.back().flags & zyn::AnimAdvanceRecord::kEventDispatch, 0);

  condition->value = zyn::TypedValue::Bool(1);
  mirror->Advance(ctx, advance);
  EXPECT_EQ(condition->advances, 2);
  EXPECT_NE(subtree->advanced.back().flags & zyn::AnimAdvanceRecord::kEventDispatch, 0);
  output.slot.Reset(0.0f);
  // Puts another branch's pose in the slot first. The mirror flips what is there, adds its subtree
  // and flips the whole: y goes 1, -1, -1 + 2 = 1, -1, while x, which keeps its sign, ends at 1 +
  // 2 = 3. Skipping the first flip would leave the earlier branch mirrored.
  earlier->Evaluate(ctx, {nullptr, 1.0f, &output.slot, static_cast<uint8_t>(kBones), 0});  // another branch first
  Evaluate(mirror, 1.0f);
  EXPECT_NE(subtree->evaluated.back().flags & zyn::AnimEvaluateRecord::kMirrored, 0);
  // 1 (kept as it was: mirrored twice) + 2 mirrored (y negated).
  EXPECT_FLOAT_EQ(output.slot.Transforms()[1].rotation.y, 1.0f - 2.0f);
  EXPECT_FLOAT_EQ(output.slot.Transforms()[1].rotation.x, 3.0f);
  EXPECT_FLOAT_EQ(output.slot.Transforms()[1].translation.x, 1.0f - 2.0f);
  mirror->Deactivate(ctx);
}

// The third field stays 0 in all records made here; the tests vary the mode, the rule and the
// rate.
zyn::ModifierData ModifierRecord(uint32_t mode, uint32_t rule, float rate = 1.0f) { return {mode, rule, 0, rate}; }

TEST_F(PoseModifiers, ModifierRulesScaleTheDurationAndTheSpeed) {
  struct Case {
    const char* what;
    uint32_t mode, rule;
    float value, rate;
    float duration;   // reported
    float position;   // reported, for the input at 600 of 1200
    float step;       // the input's step for 100
    float remaining;  // for the input's 300
  } cases[] = {
      {"rule 3, value 2: double speed, half the duration", 0, 3, 2.0f, 1.0f, 600.0f, 300.0f, 200.0f, 150.0f},
      {"mode 0: 1 x 3000", 0, 0, 1.0f, 1.0f, 3000.0f, 1500.0f, 40.0f, 750.0f},
      {"mode 1: 6 x 100, at least 1200", 1, 1, 6.0f, 1.0f, 1200.0f, 600.0f, 100.0f, 300.0f},
      {"mode 1: 6 x 100, at most 1200", 1, 2, 6.0f, 1.0f, 600.0f, 300.0f, 200.0f, 150.0f},
      {"mode 1: below one frame keeps speed 1", 1, 0, 0.5f, 2.0f, 50.0f, 25.0f, 200.0f, 150.0f},
      {"rule 3, value 0: natural duration, stopped", 0, 3, 0.0f, 1.0f, 1200.0f, 600.0f, 0.0f, zyn::kAnimTimeUnlimited},
  };
  for (const Case& c : cases) {
    // A graph per case keeps the links and per-instance state of one case out of the next. The
    // context is destroyed at the end of the loop body, before this graph leaves scope.
    zyn::AnimGraph local(nullptr, 0, false);
    const zyn::ModifierData data = ModifierRecord(c.mode, c.rule, c.rate);
    auto* node = new (local.Memory().Alloc(sizeof(zyn::AnimModifierNode))) zyn::AnimModifierNode(&local, &data);
    auto* input = new (local.Memory().Alloc(sizeof(PoseSource))) PoseSource(&local, kBones, 0.0f);
    auto* value = new (local.Memory().Alloc(sizeof(ValueSource))) ValueSource(&local, zyn::TypedValue::Float(c.value));
    const zyn::AnimNodeLink links[] = {{input, 0}, {value, 0}};
    node->SetInputLink(nullptr, 0, &links[0]);
    node->SetInputLink(nullptr, 1, &links[1]);
    input->position = 600.0f;
    input->duration = 1200.0f;
    input->remaining = 300.0f;
    zyn::AnimInstanceContext* context = local.CreateContext(nullptr, &component);
    float position = 0.0f, duration = 0.0f;
    node->GetPlaybackPosition(context, {0, 0, -1, 0}, &position, &duration);
    EXPECT_FLOAT_EQ(duration, c.duration) << c.what;
    EXPECT_FLOAT_EQ(position, c.position) << c.what;
    zyn::AnimAdvanceRecord advance = {};
    // In the row of 0.5 x 100 = 50 the speed would be 1200 / 50 = 24, but it stays 1 and just the
    // rate of 2 applies: the step is 200 and the time left 150. The reported position still
    // follows the duration, 600 / 1200 x 50 = 25.
    advance.step = 100.0f;
    node->Advance(context, advance);
    EXPECT_FLOAT_EQ(input->advanced.back().step, c.step) << c.what;
    EXPECT_EQ(value->advances, 1);
    EXPECT_FLOAT_EQ(node->GetTimeRemaining(context, {0, 0, -1, 0}), c.remaining) << c.what;
    // The start time is half the reported duration times the speed, with speed 0 counted as 1. For
    // the first row that is 600 x 0.5 x 2 = 600, for the row below one frame 50 x 0.5 x 2 = 50;
    // both start the input at 600.
    node->Start(context, {}, c.duration * 0.5f * (c.step / 100.0f > 0.0f ? c.step / 100.0f : 1.0f));
    EXPECT_FLOAT_EQ(input->startedAt, 600.0f) << c.what << ": half way in, half way into the input";
    zyn::AnimInstanceContext::Destroy(context);
  }
}

TEST_F(PoseModifiers, AModifierWithoutADurationDividesByNothingAndAnUnknownModeIsInert) {
  const zyn::ModifierData zero = ModifierRecord(1, 0);
  auto* node = Make<zyn::AnimModifierNode>(&zero);
  PoseSource* input = LinkPose(node, 0, 1.0f);
  LinkValue(node, 1, zyn::TypedValue::Float(0.0f));  // e = 0
  input->position = 50.0f;
  // Both the wanted and the natural duration are 0, so a plain ratio would divide 0 by 0. The node
  // reports position 0 of an unlimited length instead, and starts its input at 0 whatever time it
  // is given.
  input->duration = 0.0f;  // d = 0
  const zyn::ModifierData five = ModifierRecord(5, 0);
  auto* inert = Make<zyn::AnimModifierNode>(&five);
  // A mode the node doesn't know gives it no inputs. It then reports an unlimited position as well
  // as duration, unlike the node above, and leaves the output without a pose.
  EXPECT_EQ(inert->GetInputCount(), 0u);
  Context();
  float position = -1.0f, duration = 0.0f;
  node->GetPlaybackPosition(ctx, {0, 0, -1, 0}, &position, &duration);
  EXPECT_EQ(position, 0.0f);
  EXPECT_EQ(duration, zyn::kAnimTimeUnlimited);
  node->Start(ctx, {}, 300.0f);
  EXPECT_EQ(input->startedAt, 0.0f);
  EXPECT_EQ(inert->GetTimeRemaining(ctx, {0, 0, -1, 0}), zyn::kAnimTimeUnlimited);
  inert->GetPlaybackPosition(ctx, {0, 0, -1, 0}, &position, &duration);
  EXPECT_EQ(position, zyn::kAnimTimeUnlimited);
  EXPECT_EQ(duration, zyn::kAnimTimeUnlimited);
  Evaluate(inert, 1.0f);
  EXPECT_FALSE(output.slot.HoldsPose()) << "evaluates nothing";
}

TEST_F(PoseModifiers, AModifierInMode2HandsItsVectorDownUnlessTheRuleTurnsItOff) {
  const zyn::ModifierData pass = ModifierRecord(2, 0);
  const zyn::ModifierData off = ModifierRecord(2, 1);
  auto* passing = Make<zyn::AnimModifierNode>(&pass);
  auto* closed = Make<zyn::AnimModifierNode>(&off);
  PoseSource* a = LinkPose(passing, 0, 0.0f);
  PoseSource* b = LinkPose(closed, 0, 0.0f);
  zyn::TypedValue v;
  zyn::TypedValue::FromVector(&v, 1.0f, 2.0f, 3.0f);
  // FromVector leaves the fourth word as it was, so it is set here to keep the value fully
  // defined.
  v.words[3] = 0;
  LinkValue(passing, 1, v);
  LinkValue(closed, 1, v);
  Context();
  zyn::AnimAdvanceRecord advance = {};
  advance.step = 40.0f;
  // In mode 2 the second input is a vector and not a speed, so the step of 40 goes through
  // unscaled and the vector travels in the advance record. Under rule 1 that vector stays zero.
  passing->Advance(ctx, advance);
  closed->Advance(ctx, advance);
  EXPECT_EQ(a->advanced.back().vector[1], 2.0f);
  EXPECT_EQ(a->advanced.back().step, 40.0f);
  EXPECT_EQ(b->advanced.back().vector[1], 0.0f);
}

class OverlayFixture : public PoseModifiers {
 protected:
  // Builds the node with base, overlay, bone set and weight on inputs 0 to 3, and creates the
  // context, so a test calls it once. The node is handed the address of data, and later changes to
  // data take effect through it.
  zyn::AnimOverlayPoseNode* Overlay(float weight) {
    auto* node = Make<zyn::AnimOverlayPoseNode>(&data);
    base = LinkPose(node, 0, 1.0f);
    overlay = LinkPose(node, 1, 3.0f);
    zyn::TypedValue set;
    // The selector's value carries a set number, 4, and the component turns that number into the
    // list of ranges.
    set.kind = zyn::TypedValue::kBoneSet;
    set.byte = 4;
    selector = LinkValue(node, 2, set);
    overlayWeight = LinkValue(node, 3, zyn::TypedValue::Float(weight));
    component.boneSets[4] = upper;
    Context();
    return node;
  }
  // One range at full weight covering bones 2 to 3, both included, and then the end entry that
  // closes the list.
  const zyn::BoneWeightRange upper[2] = {{1.0f, 2, 3}, {1.0f, zyn::kBoneRangeEnd, 0}};
  const int8_t conditions[2] = {1, 3};
  zyn::OverlayPoseData data = {0, 0, 0, {0, 0}, {}};
  PoseSource* base = nullptr;
  PoseSource* overlay = nullptr;
  ValueSource* selector = nullptr;
  ValueSource* overlayWeight = nullptr;
};

TEST_F(OverlayFixture, BlendsTheOverlayOnItsBoneSetDirectlyOrThroughATemporaryPose) {
  zyn::AnimOverlayPoseNode* node = Overlay(0.5f);
  // At half weight the overlay moves bones 2 and 3 halfway from 1 to 3, giving 2. The others lie
  // outside the set and keep the base's 1.
  Evaluate(node, 1.0f);  // direct
  const float expected[kBones] = {1.0f, 1.0f, 2.0f, 2.0f, 1.0f};
  for (uint32_t i = 0; i < kBones; ++i) EXPECT_FLOAT_EQ(output.slot.Transforms()[i].translation.x, expected[i]) << i;
  EXPECT_NE(overlay->evaluated.back().flags & zyn::AnimEvaluateRecord::kFillUnanimated, 0) << "mode 0 fills";
  // Compares addresses: the overlay receives the component's own list.
  EXPECT_EQ(overlay->evaluated.back().ranges, upper);

  // The slot already holds 10 everywhere: the overlaid pose is added at weight 0.5.
  for (uint32_t i = 0; i < kBones; ++i) output.slot.Transforms()[i].translation.x = 10.0f;
  Evaluate(node, 0.5f);
  for (uint32_t i = 0; i < kBones; ++i)
    EXPECT_FLOAT_EQ(output.slot.Transforms()[i].translation.x, 10.0f + 0.5f * expected[i]) << i;
}

TEST_F(OverlayFixture, OverlayWeightZeroOrABypassShowsTheBaseOnly) {
  zyn::AnimOverlayPoseNode* node = Overlay(0.0f);
  Evaluate(node, 1.0f);
  for (uint32_t i = 0; i < kBones; ++i) EXPECT_FLOAT_EQ(output.slot.Transforms()[i].translation.x, 1.0f);
  EXPECT_TRUE(overlay->evaluated.empty());

  overlayWeight->value = zyn::TypedValue::Float(1.0f);
  data.bypass = 1;
  data.bypassCount = 2;
  data.conditions = conditions;
  // Sets the bit of condition 3 and leaves condition 1 false, so one true condition out of the
  // list is enough for the bypass.
  component.trueConditions = 1u << 3;
  output.slot.Reset(0.0f);
  Evaluate(node, 1.0f);
  EXPECT_FLOAT_EQ(output.slot.Transforms()[2].translation.x, 1.0f) << "bypassed";
  node->Advance(ctx, {});
  EXPECT_EQ(base->advanced.size(), 1u);
  EXPECT_TRUE(overlay->advanced.empty()) << "only the base advances while bypassed";
  // With no condition true the bypass ends, even though data.bypass is still set. The overlay
  // advances again, and at weight 1 it replaces the base on its bones.
  component.trueConditions = 0;
  node->Advance(ctx, {});
  EXPECT_EQ(overlay->advanced.size(), 1u);
  output.slot.Reset(0.0f);
  Evaluate(node, 1.0f);
  EXPECT_FLOAT_EQ(output.slot.Transforms()[2].translation.x, 3.0f) << "the whole overlay";
}

TEST_F(OverlayFixture, AnAddOverTheRecordsOwnRangesAddsTheOverlayDirectlyAndTimesAndRequests) {
  data.blendMode = zyn::PoseSlot::kAdd;
  zyn::AnimOverlayPoseNode* node = Overlay(0.5f);
  // The list passed here is the very one the bone set resolves to. The overlay can then be added
  // straight into the output at 1 x 0.5, without a pose in between: 1 + 0.5 x 3 = 2.5.
  Evaluate(node, 1.0f, upper);  // the set is the record's own list
  EXPECT_EQ(overlay->evaluated.back().pose, &output.slot);
  EXPECT_FLOAT_EQ(overlay->evaluated.back().weight, 0.5f);
  EXPECT_FLOAT_EQ(output.slot.Transforms()[2].translation.x, 1.0f + 1.5f);

  base->remaining = 400.0f;
  base->duration = 2000.0f;
  overlay->remaining = 300.0f;
  overlay->duration = 1000.0f;
  EXPECT_FLOAT_EQ(node->GetTimeRemaining(ctx, {1, 0, -1, 0}), 600.0f) << "synchronised: 300 / 1000 x 2000";
  EXPECT_FLOAT_EQ(node->GetTimeRemaining(ctx, {0, 0, -1, 0}), 300.0f) << "the smaller";
  // The base now declines, so the accepted result has to come from the overlay: one input that
  // takes the request is enough.
  base->handles = 0;
  EXPECT_EQ(node->HandleRequest(ctx, 5, 0, nullptr), 1);
}

TEST_F(PoseModifiers, PreviousPoseShowsTheLastFramesBonesAndTheRestPoseForBonesItDidNotBuild) {
  ChainSkeleton chain(3);
  component.skeleton = &chain.skeleton;
  alignas(16) zyn::Matrix frame[4];  // the instance's matrix, then three bones
  for (zyn::Matrix& m : frame) m.SetIdentity();
  // The places are absolute, not relative to the parent. Bone 1 at (1, 2, 0) under bone 0 at (1,
  // 0, 0) must therefore come out as (0, 2, 0) in the pose.
  const float places[3][3] = {{1, 0, 0}, {1, 2, 0}, {1, 2, 3}};
  for (int b = 0; b < 3; ++b)
    for (int k = 0; k < 3; ++k) frame[b + 1].m[3][k] = places[b][k];
  // The pointer skips the instance's matrix, so index 0 is the first bone.
  component.previousBones = frame + 1;
  component.previousBoneCount = 2;  // the bone after them was not built
  const zyn::PreviousPoseData data = {0};
  auto* node = Make<zyn::AnimPreviousPoseNode>(&data);
  Context();
  node->Activate(ctx);
  PlacedPose out(3);
  out.slot.Reset(0.0f);
  node->Evaluate(ctx, {nullptr, 1.0f, &out.slot, 3, 0});
  EXPECT_FLOAT_EQ(out.slot.Transforms()[0].translation.x, 1.0f);
  EXPECT_FLOAT_EQ(out.slot.Transforms()[1].translation.y, 2.0f);
  EXPECT_FLOAT_EQ(out.slot.Transforms()[1].translation.x, 0.0f);
  EXPECT_FLOAT_EQ(out.slot.Transforms()[2].translation.x, chain.segments[2].pivot[0]) << "rest pose";
  EXPECT_FLOAT_EQ(out.slot.Transforms()[2].translation.z, chain.segments[2].pivot[2]);

  // The next frame moved bone 0: each evaluation shows the frame before it.
  frame[1].m[3][0] = 4.0f;
  frame[2].m[3][0] = 4.0f;
  component.previousBoneCount = 0;  // nothing built: every bone at rest
  out.slot.Reset(0.0f);
  node->Evaluate(ctx, {nullptr, 1.0f, &out.slot, 3, 0});
  EXPECT_FLOAT_EQ(out.slot.Transforms()[0].translation.x, chain.segments[0].pivot[0]);
  component.previousBoneCount = 3;
  out.slot.Reset(0.0f);
  // At weight 0.5 bone 0 shows 4 x 0.5 = 2. Bone 2 is now counted as built: it lies 3 above its
  // parent in z, and half of that is 1.5.
  node->Evaluate(ctx, {nullptr, 0.5f, &out.slot, 3, 0});
  EXPECT_FLOAT_EQ(out.slot.Transforms()[0].translation.x, 2.0f) << "weighted";
  EXPECT_FLOAT_EQ(out.slot.Transforms()[2].translation.z, 1.5f);
  node->Deactivate(ctx);
}

TEST_F(PoseModifiers, SyncFollowsItsGroupAndWithoutOneIsTransparent) {
  const zyn::SyncNodeData data = {12};
  auto* node = Make<zyn::AnimSyncNode>(&data);
  PoseSource* input = LinkPose(node, 0, 1.0f);
  input->remaining = 77.0f;
  input->position = 5.0f;
  input->duration = 50.0f;
  Context();
  // Group 12 has no entry yet, so the node hands on its input's answer and the flags it was given.
  EXPECT_EQ(node->GetTimeRemaining(ctx, {0, 0, -1, 0}), 77.0f);
  zyn::AnimAdvanceRecord advance = {};
  advance.flags = zyn::AnimAdvanceRecord::kWrapped;
  node->Advance(ctx, advance);
  EXPECT_EQ(input->advanced.back().flags, zyn::AnimAdvanceRecord::kWrapped) << "unchanged";

  // An entry at 300 of 1000, phase 0.3, looping. From here on the group's times replace the
  // input's: 1000 - 300 = 700 left, and the input's own 77, 5 and 50 no longer show.
  component.syncGroups[12] = {300.0f, 1000.0f, 0.3f, zyn::SyncGroupEntry::kLooping};
  EXPECT_EQ(node->GetTimeRemaining(ctx, {0, 0, -1, 0}), 700.0f);
  float position = 0.0f, duration = 0.0f;
  node->GetPlaybackPosition(ctx, {0, 0, -1, 0}, &position, &duration);
  EXPECT_EQ(position, 300.0f);
  EXPECT_EQ(duration, 1000.0f);
  // The incoming wrapped flag is dropped and not merged. The input is told to jump to the group's
  // phase, with the looping flag taken from the entry.
  node->Advance(ctx, advance);
  EXPECT_EQ(input->advanced.back().flags, zyn::AnimAdvanceRecord::kJumpToPhase | zyn::AnimAdvanceRecord::kLooping);
  EXPECT_FLOAT_EQ(input->advanced.back().targetPhase, 0.3f);
}

}  // namespace test
