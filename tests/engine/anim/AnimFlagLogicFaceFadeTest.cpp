// FlagLogic's truth table and the face-fade node: passing its pose through without a face
// layer, the neutral layer at full weight with no fade time, and fading in and out as face
// animations start and stop.

#include <gtest/gtest.h>

#include <deque>
#include <new>

#include "engine/anim/graph/clips/AnimFacePlayer.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/nodes/poses/AnimFaceFadeNode.h"
#include "engine/anim/nodes/values/AnimFlagLogicNode.h"
#include "engine/instance/FrameTimeScale.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"
#include "tests/engine/anim/PoseTestSupport.h"

namespace test {

// Hands out one fixed value and counts how often it is asked, so a test can tell an input that was
// evaluated from one whose result merely had no effect.
class TruthSource final : public zyn::AnimPipelineNode {
 public:
  TruthSource(zyn::AnimGraph* graph, zyn::TypedValue value) : AnimPipelineNode(graph, 1, 0, 0), value(value) {}
  zyn::TypedValue* EvaluateValue(zyn::TypedValue* out, uint32_t, zyn::AnimInstanceContext*) override {
    ++reads;
    *out = value;
    return out;
  }
  zyn::TypedValue value;
  int reads = 0;
};

// Each row builds a node for one operation, links the inputs the row gives a truth for, and
// compares output 0. An unlinked input counts as false: {0, 1, -1} gives false, while the
// one-input operation 4 turns its missing input into true.
TEST(AnimFlagLogic, TruthTable) {
  struct Case {
    int32_t op;
    int a, b;  // -1 unlinked, else the truth
    bool expected;
    uint32_t inputs;
  } cases[] = {
      {0, 1, 1, true, 2},   {0, 1, 0, false, 2},  {0, 1, -1, false, 2}, {1, 0, 1, true, 2},  {1, -1, -1, false, 2},
      {2, 1, 1, false, 2},  {2, 1, 0, true, 2},   {3, 0, 0, true, 2},   {3, 0, 1, false, 2}, {4, -1, -1, true, 1},
      {4, 1, -1, false, 1}, {5, -1, -1, false, 0}, {-1, -1, -1, false, 0},
  };
  for (const Case& c : cases) {
    // A fresh graph for each row keeps one row's nodes and links out of the next row's context.
    zyn::AnimGraph graph(nullptr, 0, false);
    const zyn::FlagLogicData data = {c.op};
    auto* node = new (graph.Memory().Alloc(sizeof(zyn::AnimFlagLogicNode))) zyn::AnimFlagLogicNode(&graph, &data);
    EXPECT_EQ(node->GetInputCount(), c.inputs) << "op " << c.op;
    const int truths[2] = {c.a, c.b};
    // The row's input count bounds the loop, so a truth given for an input the node does not have
    // is not linked: {4, 1, -1} links only input 0.
    for (uint32_t i = 0; i < c.inputs; ++i) {
      if (truths[i] < 0) continue;
      // A float input counts by its first component.
      auto* source = new (graph.Memory().Alloc(sizeof(TruthSource)))
          TruthSource(&graph, zyn::TypedValue::Float(static_cast<float>(truths[i]) * 2.5f));
      const zyn::AnimNodeLink link = {source, 0};
      node->SetInputLink(nullptr, i, &link);
    }
    // Created once the node and its sources stand in the graph, since a context is laid out from
    // the blocks reserved by then.
    zyn::AnimInstanceContext* ctx = graph.CreateContext(nullptr, nullptr);
    zyn::TypedValue out;
    node->EvaluateValue(&out, 0, ctx);
    EXPECT_EQ(out.kind, zyn::TypedValue::kBool);
    EXPECT_EQ(out.ToBool(), c.expected) << "op " << c.op << " a " << c.a << " b " << c.b;
    // The same `out` is used again: in the rows expecting true it still holds true here, so a node
    // that left it alone for output 1 would fail the next check.
    node->EvaluateValue(&out, 1, ctx);
    EXPECT_FALSE(out.ToBool()) << "output 1";
    zyn::AnimInstanceContext::Destroy(ctx);
  }
}

/// A pose input adding 2 into every translation float.
class TwoPose final : public zyn::AnimPipelineNode {
 public:
  TwoPose(zyn::AnimGraph* graph, uint32_t bones) : AnimPipelineNode(graph, 1, 0, 0), pose(bones) {
    pose.slot.Reset(1.0f);
    for (uint32_t i = 0; i < bones; ++i) pose.slot.Transforms()[i].translation = {2.0f, 2.0f, 2.0f, 0.0f};
    pose.slot.SetHoldsPose(true);
  }
  void Evaluate(zyn::AnimInstanceContext*, const zyn::AnimEvaluateRecord& record) override {
    // Scaled by the record's weight, so at weight 0.5 an empty slot ends with translation 2 x 0.5
    // = 1 and scale 1 x 0.5 = 0.5.
    record.pose->Combine(pose.slot, nullptr, zyn::PoseSlot::kAdd, record.ranges, record.weight);
  }
  PlacedPose pose;
};

/// A face layer whose player plays while `playing` is set and applies translation y + 1.
struct ScriptedFace {
  static bool Playing(const zyn::AnimFacePlayer& player) { return static_cast<ScriptedFace*>(player.user)->playing; }
  // Always adds the full 1, whatever the fade. The node does the weighting, so the part of the
  // result above 2 in the fade test is the layer's weight itself.
  static void Apply(const zyn::AnimFacePlayer&, zyn::PoseSlot& pose) {
    for (uint32_t i = 0; i < pose.BoneCount(); ++i) pose.Transforms()[i].translation.y += 1.0f;
  }
  ScriptedFace() {
    player.isPlaying = &Playing;
    player.apply = &Apply;
    player.user = this;
    player.fadeInOnStart = 1;
    player.fadeOutOnStop = 1;
  }
  zyn::AnimFacePlayer player;
  bool playing = false;
};

// Builds a face-fade node over a pose input of translation 2 and a value input, and reads one
// number back per frame. The tests point `component.face` at a player, or leave it unset for the
// case without a face layer.
class AnimFaceFade : public ::testing::Test {
 protected:
  static constexpr uint32_t kBones = 3;
  AnimFaceFade() : graph(nullptr, 0, false), output(kBones) {}
  // Runs before the members are destroyed, so the context goes while its graph and component still
  // exist.
  ~AnimFaceFade() override {
    if (ctx != nullptr) zyn::AnimInstanceContext::Destroy(ctx);
  }
  // A new node (with its own record); contexts are made after the blocks are reserved.
  zyn::AnimFaceFadeNode* Node(float fadeFrames) {
    // The old context was laid out before the coming nodes reserve their blocks, so it cannot
    // serve them and is replaced below.
    if (ctx != nullptr) zyn::AnimInstanceContext::Destroy(ctx);
    // A deque keeps its elements in place when it grows at the end, so the records handed to
    // earlier nodes stay at their addresses.
    records.push_back({fadeFrames});
    const zyn::FaceFadeData& data = records.back();
    auto* node = new (graph.Memory().Alloc(sizeof(zyn::AnimFaceFadeNode))) zyn::AnimFaceFadeNode(&graph, &data);
    auto* input = new (graph.Memory().Alloc(sizeof(TwoPose))) TwoPose(&graph, kBones);
    // Points at the newest node's source only; after a second call the reads of the first one are
    // no longer seen through `value`.
    value = new (graph.Memory().Alloc(sizeof(TruthSource))) TruthSource(&graph, zyn::TypedValue::Float(1.0f));
    const zyn::AnimNodeLink links[] = {{input, 0}, {value, 0}};
    node->SetInputLink(nullptr, 0, &links[0]);
    node->SetInputLink(nullptr, 1, &links[1]);
    ctx = graph.CreateContext(nullptr, &component);
    return node;
  }
  // Evaluates into an empty slot and answers bone 0's translation y.
  float Frame(zyn::AnimFaceFadeNode* node, float weight = 1.0f) {
    // Emptied each time, so the answer is this frame's contribution alone and not a sum over
    // frames.
    output.slot.Reset(0.0f);
    node->Evaluate(ctx, {nullptr, weight, &output.slot, static_cast<uint8_t>(kBones), 0});
    return output.slot.Transforms()[0].translation.y;
  }
  zyn::AnimGraph graph;
  FakeComponent component;
  std::deque<zyn::FaceFadeData> records;
  PlacedPose output;
  TruthSource* value = nullptr;
  zyn::AnimInstanceContext* ctx = nullptr;
};

TEST_F(AnimFaceFade, WithoutAFaceLayerThePoseIsPassedOnUnchanged) {
  zyn::AnimFaceFadeNode* node = Node(0.0f);
  EXPECT_FLOAT_EQ(Frame(node, 0.5f), 1.0f);
  EXPECT_FLOAT_EQ(output.slot.Transforms()[1].scale.x, 0.5f);
  EXPECT_EQ(value->reads, 1) << "the value input is evaluated all the same";
}

TEST_F(AnimFaceFade, WithTheEmptyHooksAndNoFadeTimeANeutralLayerIsAddedAtTheRecordsWeight) {
  zyn::AnimFacePlayer player;  // nothing plays, nothing is applied
  component.face = &player;
  zyn::AnimFaceFadeNode* node = Node(0.0f);
  // The pose gives 2 x 0.5 = 1, and the neutral layer moves nothing, so only the scale below shows
  // that it was added.
  EXPECT_FLOAT_EQ(Frame(node, 0.5f), 1.0f);
  EXPECT_FLOAT_EQ(output.slot.Transforms()[1].scale.x, 1.0f) << "0.5 + the neutral layer's 0.5";
  EXPECT_FLOAT_EQ(player.weight, 0.5f);

  zyn::AnimFaceFadeNode* fading = Node(10.0f);
  output.slot.Reset(0.0f);
  EXPECT_FLOAT_EQ(Frame(fading, 1.0f), 2.0f);
  EXPECT_FLOAT_EQ(output.slot.Transforms()[1].scale.x, 1.0f) << "a positive fade time: the layer stays at 0";
}

TEST_F(AnimFaceFade, AStartingFaceAnimationFadesInAndAStoppingOneFadesOut) {
  // The expected steps hold only at a time scale of 1, where a fade of 4 frames moves the weight
  // by 1/4 per evaluation.
  ASSERT_FLOAT_EQ(zyn::GetFrameTimeScale().Get(), 1.0f);
  ScriptedFace face;
  component.face = &face.player;
  zyn::AnimFaceFadeNode* node = Node(4.0f);  // a quarter per frame
  EXPECT_FLOAT_EQ(Frame(node), 2.0f);
  // A change of the playing state is noticed during the next evaluation, which flips `idle` but
  // keeps the weight; the first quarter follows one frame later.
  face.playing = true;
  EXPECT_FLOAT_EQ(Frame(node), 2.0f) << "the start does not move the weight";
  EXPECT_FALSE(face.player.idle);
  EXPECT_FLOAT_EQ(Frame(node), 2.25f);
  EXPECT_FLOAT_EQ(face.player.weight, 0.25f);
  // From 0.25 the weight goes 0.5, 0.75, 1 and then has two frames to spare, so a missing upper
  // limit would show in the next check.
  for (int i = 0; i < 5; ++i) Frame(node);
  EXPECT_FLOAT_EQ(Frame(node), 3.0f) << "held at 1";
  face.playing = false;
  EXPECT_FLOAT_EQ(Frame(node), 3.0f);
  EXPECT_TRUE(face.player.idle);
  // The animation has stopped, yet 2 + 0.75 shows that its pose is still applied while the layer
  // fades out.
  EXPECT_FLOAT_EQ(Frame(node), 2.75f);
  // Cleared during the fade-out, which still runs down to 0: only the next start is affected by
  // this flag.
  face.player.fadeInOnStart = 0;
  for (int i = 0; i < 5; ++i) Frame(node);
  EXPECT_FLOAT_EQ(Frame(node), 2.0f) << "held at 0";
  face.playing = true;
  Frame(node);
  EXPECT_FLOAT_EQ(Frame(node), 2.0f) << "without fade-in on start the weight stays";
}

}  // namespace test
