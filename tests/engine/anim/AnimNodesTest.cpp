// The graph's building blocks: the bump allocator, the block pools and lazy per-instance
// blocks, typed values, and the base node kinds.

#include <gtest/gtest.h>

#include <new>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/AnimGraphData.h"
#include "engine/anim/graph/AnimInputNode.h"
#include "engine/anim/graph/AnimInterpNode.h"
#include "engine/anim/graph/AnimNodeBlockPools.h"
#include "engine/anim/graph/AnimPoseNode.h"
#include "engine/anim/graph/states/AnimTransientStateNode.h"
#include "engine/anim/graph/pose/PoseSlot.h"
#include "engine/anim/nodes/poses/AnimClipQueryNodes.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"
#include "tests/engine/anim/PoseTestSupport.h"

namespace test {
namespace {

// Traced as offsets from a: 12 bytes round up to 16, so b is at 16 and ends at 24. The half words
// take 24 and 26 and end at 28. The next pointer-aligned request starts at 32, which is 6 past h2.
TEST(AnimGraphAllocator, BumpsWithinBlocksAndGivesLargeRequestsABlockOfTheirOwn) {
  zyn::AnimGraphAllocator memory;
  EXPECT_EQ(memory.BlockCount(), 0u);
  auto* a = static_cast<uint8_t*>(memory.Alloc(12));
  auto* b = static_cast<uint8_t*>(memory.Alloc(8));
  EXPECT_EQ(memory.BlockCount(), 1u);
  EXPECT_EQ(b - a, 16);  // rounded up to the pointer alignment
  auto* h = static_cast<uint8_t*>(memory.AllocHalfWords(2));
  auto* h2 = static_cast<uint8_t*>(memory.AllocHalfWords(2));
  EXPECT_EQ(h2 - h, 2);
  void* large = memory.Alloc(5000);  // never split: a block of its own
  // Writing the full 5000 bytes makes the test use the whole request, so a block that was too
  // short would be overrun here.
  memset(large, 0xAB, 5000);
  EXPECT_EQ(memory.BlockCount(), 2u);
  auto* c = static_cast<uint8_t*>(memory.Alloc(8));  // the current block keeps its room
  EXPECT_EQ(c - h2, 6);
  memory.Alloc(4090);  // no longer fits: a new block
  EXPECT_EQ(memory.BlockCount(), 3u);
  memory.FreeAll();
  EXPECT_EQ(memory.BlockCount(), 0u);
}

TEST(AnimNodeBlockPools, SizesMapToTheirClasses) {
  // The rows sit on both sides of the class borders: 16 stays in its class while 17 moves up to
  // 32. There is no class of 64, so 64 goes to 80, and 96 goes to 128 in the same way.
  const std::pair<uint32_t, uint32_t> rows[] = {{1, 16},  {16, 16},  {17, 32},   {48, 48},   {64, 80},
                                                {80, 80}, {96, 128}, {128, 128}, {129, 192}, {256, 256}};
  for (const auto& row : rows) EXPECT_EQ(zyn::AnimNodeBlockPools::ClassSize(row.first), row.second) << row.first;
}

TEST(AnimNodeBlockPoolsDeathTest, ABlockBeyondTheLargestPoolIsFatalNamingTheNode) {
  zyn::AnimGraph graph(nullptr, 0, false);
  // 257 is one byte beyond the largest class, 256. The node name is passed along so that the fatal
  // message can say which node asked, and the death test matches that name in the output.
  EXPECT_DEATH(graph.ReserveInstanceBlock(257, nullptr, nullptr, "HugeNode"), "HugeNode");
}

// Init and Release callbacks that count their calls. Init writes 32 bytes, so it may only be
// paired with a block of at least that size; the 0x5A pattern tells an initialised block from a
// zeroed one.
struct Counted {
  static int inits;
  static int releases;
  static void Init(void* block) {
    ++inits;
    memset(block, 0x5A, 32);
  }
  static void Release(void*) { ++releases; }
};
int Counted::inits = 0;
int Counted::releases = 0;

TEST(AnimInstanceContext, BlocksAppearOnFirstUseAndGoBackOnRelease) {
  // The counters are static and outlive a test, so they are cleared before use.
  Counted::inits = Counted::releases = 0;
  zyn::AnimGraph graph(nullptr, 0, false);
  const uint32_t plain = graph.ReserveInstanceBlock(20, nullptr, nullptr, "plain");
  const uint32_t counted = graph.ReserveInstanceBlock(32, &Counted::Init, &Counted::Release, "counted");
  // A request for 20 bytes is laid out as its class size, 32. That is why the loop below may read
  // 32 bytes and expects them all to be zero.
  EXPECT_EQ(graph.Layout()[plain].size, 32u);
  zyn::AnimInstanceContext* ctx = graph.CreateContext(nullptr, nullptr);
  // PeekBlock looks without creating, while GetBlock creates on first use and then returns the
  // same address.
  EXPECT_EQ(ctx->PeekBlock(plain), nullptr);
  auto* zeroed = static_cast<uint8_t*>(ctx->GetBlock(plain));
  for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(zeroed[i], 0);
  EXPECT_EQ(ctx->GetBlock(plain), zeroed);
  EXPECT_EQ(static_cast<uint8_t*>(ctx->GetBlock(counted))[3], 0x5A);
  EXPECT_EQ(Counted::inits, 1);
  ctx->ReleaseBlock(counted);
  EXPECT_EQ(Counted::releases, 1);
  EXPECT_EQ(ctx->PeekBlock(counted), nullptr);
  // Makes the block anew after its release, so Destroy has one to release and the count goes from
  // 1 to 2. The plain block has no Release callback and adds nothing.
  ctx->GetBlock(counted);
  zyn::AnimInstanceContext::Destroy(ctx);  // releases the rest
  EXPECT_EQ(Counted::releases, 2);
}

TEST(TypedValue, Conversions) {
  const uint32_t vectorWords[4] = {0x40000000, 0x40400000, 0x40800000, 0x3F800000};  // 2, 3, 4, 1
  struct Row {
    zyn::TypedValue value;
    float asFloat;
    zyn::Vector4 asVector;
    zyn::Vector4 asQuaternion;
    bool asBool;
  };
  // What the rows show: a scalar fills x, and its quaternion gets w = 1. Kind 2 drops the fourth
  // word, giving w = 0 although the word holds 1, while kind 8 keeps it. Kinds 4 and 0 have no
  // numeric reading here and give zero, false and the identity quaternion whatever their words
  // hold.
  const Row rows[] = {
      {zyn::TypedValue::Float(2.5f), 2.5f, {2.5f, 0, 0, 0}, {2.5f, 0, 0, 1}, true},
      {zyn::TypedValue::Make(2, vectorWords), 2.0f, {2, 3, 4, 0}, {2, 3, 4, 0}, true},
      {zyn::TypedValue::Bool(1), 1.0f, {1, 0, 0, 0}, {1, 0, 0, 1}, true},
      {zyn::TypedValue::Make(8, vectorWords), 2.0f, {2, 3, 4, 1}, {2, 3, 4, 1}, true},
      {zyn::TypedValue::Make(4, vectorWords), 0.0f, {0, 0, 0, 0}, {0, 0, 0, 1}, false},
      {zyn::TypedValue::Make(0, vectorWords), 0.0f, {0, 0, 0, 0}, {0, 0, 0, 1}, false},
      {zyn::TypedValue::Float(0.0f), 0.0f, {0, 0, 0, 0}, {0, 0, 0, 1}, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.value.ToFloat(), row.asFloat) << row.value.kind;
    const zyn::Vector4 v = row.value.ToVector();
    const zyn::Vector4 q = row.value.ToQuaternion();
    EXPECT_TRUE(v.x == row.asVector.x && v.y == row.asVector.y && v.z == row.asVector.z && v.w == row.asVector.w)
        << row.value.kind;
    EXPECT_TRUE(q.x == row.asQuaternion.x && q.y == row.asQuaternion.y && q.z == row.asQuaternion.z &&
                q.w == row.asQuaternion.w)
        << row.value.kind;
    EXPECT_EQ(row.value.ToBool(), row.asBool) << row.value.kind;
  }
  // Make has put 1.0 into the fourth word, so the check below can tell a word left alone from one
  // that was cleared.
  zyn::TypedValue made = zyn::TypedValue::Make(1, vectorWords);
  zyn::TypedValue::FromVector(&made, 7, 8, 9);  // the fourth word is left as it was
  EXPECT_EQ(made.kind, zyn::TypedValue::kVector);
  EXPECT_EQ(made.floats[3], 1.0f);
  int target = 0;
  EXPECT_EQ(zyn::TypedValue::Pointer(&target).pointer, &target);
}

/// A node answering fixed times and lengths.
class TimedNode final : public RecorderNode {
 public:
  TimedNode(zyn::AnimGraph* graph, float remaining, float position, float length)
      : RecorderNode(graph, "timed", 1, 0), remaining_(remaining), position_(position), length_(length) {}
  // Also notes which side of a blend the query was made for, so a test can see what a parent
  // passed down.
  float GetTimeRemaining(zyn::AnimInstanceContext*, const zyn::AnimQueryRecord& record) override {
    lastOutgoing = record.outgoingSide;
    return remaining_;
  }
  void GetPlaybackPosition(zyn::AnimInstanceContext*, const zyn::AnimQueryRecord&, float* p, float* l) override {
    *p = position_;
    *l = length_;
  }
  uint8_t lastOutgoing = 0;

 private:
  float remaining_, position_, length_;
};

class AnimNodes : public ::testing::Test {
 protected:
  // The call list is shared between tests, so it is cleared on both ends: nothing recorded earlier
  // is seen here and nothing recorded here is left behind.
  AnimNodes() : graph(nullptr, 0, false) { RecordedCalls().clear(); }
  // The body runs before the members are destroyed, so the context goes while its graph and
  // component still exist.
  ~AnimNodes() override {
    if (ctx != nullptr) zyn::AnimInstanceContext::Destroy(ctx);
    RecordedCalls().clear();
  }
  template <class T, class... Args>
  T* Make(Args&&... args) {
    // Nodes are placed in the graph's own memory and no test deletes them. A node made here must
    // not be used after its graph is gone.
    return new (graph.Memory().Alloc(sizeof(T))) T(&graph, std::forward<Args>(args)...);
  }
  zyn::AnimInstanceContext* Context() {
    // Only the latest context is remembered and destroyed by the fixture, so a test calls this
    // once. Further contexts come from graph.CreateContext, and the test destroys them itself.
    ctx = graph.CreateContext(nullptr, &component);
    return ctx;
  }
  zyn::AnimGraph graph;
  FakeComponent component;
  zyn::AnimInstanceContext* ctx = nullptr;
  const zyn::AnimQueryRecord query = {0, 0, 1, 0};
};

TEST_F(AnimNodes, PipelineAnswersWithoutInputsAndKeepsTheFirstOfEqualLengths) {
  auto* pipeline = Make<RecorderNode>("p", 1, 3);
  zyn::AnimInstanceContext* c = Context();
  float position = -1.0f, length = -1.0f;
  EXPECT_EQ(pipeline->GetTimeRemaining(c, query), zyn::kAnimTimeUnlimited);
  pipeline->GetPlaybackPosition(c, query, &position, &length);
  EXPECT_EQ(position, 0.0f);
  EXPECT_EQ(length, 0.0f);
  const zyn::AnimNodeLink first = {Make<TimedNode>(30.0f, 1.0f, 5.0f), 0};
  const zyn::AnimNodeLink second = {Make<TimedNode>(20.0f, 2.0f, 5.0f), 0};
  pipeline->SetInputLink(nullptr, 0, &first);
  // Input 1 stays unlinked, so the pipeline has to step over a gap. The smaller remaining time,
  // 20, wins; both lengths are 5, so the position comes from the earlier input, 1 and not 2.
  pipeline->SetInputLink(nullptr, 2, &second);
  EXPECT_EQ(pipeline->GetTimeRemaining(c, query), 20.0f);
  pipeline->GetPlaybackPosition(c, query, &position, &length);
  EXPECT_EQ(position, 1.0f);
  EXPECT_EQ(length, 5.0f);
}

TEST_F(AnimNodes, InputNodesYieldDefaultsOrNamedValuesBySourceMode) {
  const packer::AnimValueDeclSource source = FloatDecl(101, 6.0f, 55);
  zyn::AnimValueDecl unbound = {};
  unbound.kind = 1;
  memcpy(unbound.defaultPayload, source.payload.data(), 16);
  zyn::AnimValueDecl bound = unbound;
  bound.boundName = 55;
  auto* unboundNode = Make<zyn::AnimInputNode>(&unbound);
  auto* boundNode = Make<zyn::AnimInputNode>(&bound);
  component.values.push_back({55, zyn::TypedValue::Float(9.0f)});
  FakeComponent other;
  other.values.push_back({55, zyn::TypedValue::Float(11.0f)});
  zyn::AnimInstanceContext* c = Context();
  zyn::TypedValue value;
  // No name is bound, so the declared default 6 is used even though the component holds a value.
  EXPECT_EQ(unboundNode->EvaluateValue(&value, 0, c)->floats[0], 6.0f);
  struct Row {
    uint32_t mode;
    zyn::AnimComponentAccess* sourceComponent;
    float expected;
  };
  // Modes 0 and 2 read the instance's own component, 9. Mode 1 reads the source component, 11, and
  // falls back to the default 6 when there is none. Mode 3 gives the default even with a source
  // present.
  const Row rows[] = {
      {0, nullptr, 9.0f}, {2, nullptr, 9.0f}, {1, nullptr, 6.0f}, {1, &other, 11.0f}, {3, &other, 6.0f}};
  for (const Row& row : rows) {
    component.sourceOverride = zyn::AnimSourceOverrideData{0, 0, 0, row.mode, 0, 0};
    component.source = row.sourceComponent;
    EXPECT_EQ(boundNode->EvaluateValue(&value, 0, c)->floats[0], row.expected) << "mode " << row.mode;
  }
  EXPECT_EQ(component.lastKind, 1);
  EXPECT_EQ(boundNode->GetValueKind(), 1);
}

TEST_F(AnimNodes, ASwitchNodeDeactivatedBeforeUseMakesNoBlockAndPerInstanceLinksWin) {
  zyn::AnimValueDecl pose = {};
  pose.kind = 0;
  auto* input = Make<zyn::AnimOpDataSwitchNode>(&pose);
  auto* shared = Make<TimedNode>(40.0f, 0.0f, 0.0f);
  auto* own = Make<TimedNode>(10.0f, 0.0f, 0.0f);
  const zyn::AnimNodeLink sharedLink = {shared, 0};
  input->SetInputLink(nullptr, 0, &sharedLink);
  zyn::AnimInstanceContext* c = Context();
  // Deactivating a node that has stored nothing must not create its block merely to clear it,
  // which the peek below confirms.
  input->Deactivate(c);
  EXPECT_EQ(c->PeekBlock(input->BlockIndex()), nullptr);
  EXPECT_EQ(input->GetTimeRemaining(c, query), 40.0f);
  const zyn::AnimNodeLink ownLink = {own, 0};
  // Given a context, the link is stored for that instance and wins over the one set with a null
  // context. The shared link stays in place, as reading it back with a null context shows.
  input->SetInputLink(c, 0, &ownLink);
  EXPECT_EQ(input->GetTimeRemaining(c, query), 10.0f);
  EXPECT_EQ(input->GetInputLink(nullptr, 0)->node, shared);
  // The per-instance link lives in the block, so it goes away together with the block.
  input->Deactivate(c);
  EXPECT_EQ(c->PeekBlock(input->BlockIndex()), nullptr);
}

TEST_F(AnimNodes, ASwitchNodeRunsItsInstanceNodeInTheOverrideContextAndCanBeSuppressed) {
  zyn::AnimValueDecl pose = {};
  auto* input = Make<zyn::AnimOpDataSwitchNode>(&pose);
  auto* hosted = Make<RecorderNode>("hosted", 1, 0);
  zyn::AnimInstanceContext* c = Context();
  zyn::AnimInstanceContext* other = graph.CreateContext(nullptr, nullptr);
  const zyn::AnimNodeLink link = {hosted, 0};
  input->SetInputLink(c, 0, &link);
  input->SetOverrideContext(c, other);
  // Suppression holds back Activate and Deactivate, so the call list stays empty and the block
  // with its link and override survives. Evaluate is still passed on, as the single recorded call
  // shows.
  input->SetSuppress(c, 1);
  RecordedCalls().clear();
  input->Activate(c);
  input->Deactivate(c);  // suppressed too: the block stays
  EXPECT_TRUE(RecordedCalls().empty());
  EXPECT_NE(c->PeekBlock(input->BlockIndex()), nullptr);
  PlacedPose out(2);
  out.slot.Reset(0.0f);
  input->Evaluate(c, {nullptr, 1.0f, &out.slot, 2, 0});
  ASSERT_EQ(RecordedCalls().size(), 1u);
  EXPECT_EQ(RecordedCalls()[0], "hosted:Evaluate");
  input->SetSuppress(c, 0);
  // With suppression lifted, the same call reaches the hosted node and then releases the block.
  input->Deactivate(c);
  EXPECT_EQ(RecordedCalls().back(), "hosted:Deactivate");
  EXPECT_EQ(c->PeekBlock(input->BlockIndex()), nullptr);
  RecordedCalls().clear();
  // This second context is unknown to the fixture, so it is destroyed here, before the graph goes.
  zyn::AnimInstanceContext::Destroy(other);
}

TEST(AnimBlendCurve, IndicesOutsideTheCurveUseItsEnds) {
  uint8_t curve[20];
  // Sample i holds 10 x i, so the last one, 19, is 190. A position is scaled by 19: 0.5 gives 9.5,
  // between 90 and 100, hence 95. Positions of 1 and above give 190, negative ones give sample 0,
  // and without a curve the position itself is the weight.
  for (uint8_t i = 0; i < 20; ++i) curve[i] = static_cast<uint8_t>(10 * i);
  EXPECT_FLOAT_EQ(zyn::AnimBlendCurveWeight(1.0f, curve), 190.0f / 255.0f);
  EXPECT_FLOAT_EQ(zyn::AnimBlendCurveWeight(2.0f, curve), 190.0f / 255.0f);
  EXPECT_FLOAT_EQ(zyn::AnimBlendCurveWeight(-0.2f, curve), 0.0f);
  EXPECT_FLOAT_EQ(zyn::AnimBlendCurveWeight(0.5f, curve), 95.0f / 255.0f);  // halfway between samples 9 and 10
  EXPECT_FLOAT_EQ(zyn::AnimBlendCurveWeight(0.25f, nullptr), 0.25f);
}

TEST_F(AnimNodes, TheBlenderFinishesWithinOneUnitOfTheEndAndBlendsItsInputs) {
  auto* blender = Make<zyn::AnimInterpNode>();
  auto* from = Make<TimedNode>(500.0f, 0.0f, 0.0f);
  auto* to = Make<TimedNode>(800.0f, 3.0f, 9.0f);
  zyn::AnimInstanceContext* c = Context();
  EXPECT_FALSE(blender->IsBlending(c));
  const zyn::AnimNodeLink fromLink = {from, 0};
  const zyn::AnimNodeLink toLink = {to, 0};
  blender->SetInputLink(c, 0, &fromLink);
  blender->SetInputLink(c, 1, &toLink);
  // The blend lasts 2 seconds, which is 200 time units. That is less than the 500 and 800 its
  // inputs have left, so 200 is what the blender reports.
  const zyn::AnimBlendParams params = {0, 0, 0.0f, 2.0f, nullptr, 0};
  blender->StartBlend(c, nullptr, params);
  EXPECT_TRUE(blender->IsBlending(c));
  EXPECT_EQ(blender->GetTimeRemaining(c, query), 200.0f);
  // The blender asks the input it is leaving with the outgoing flag set and the one it is going to
  // without it.
  EXPECT_EQ(from->lastOutgoing, 1);
  EXPECT_EQ(to->lastOutgoing, 0);
  // 199.5 of 200 units leaves half a unit. A remainder that small counts as finished, so the blend
  // ends in this step and the component is notified.
  zyn::AnimAdvanceRecord step = {199.5f, 0, 0.0f, 1.0f, 1, 0};
  blender->Advance(c, step);
  EXPECT_FALSE(blender->IsBlending(c));
  EXPECT_EQ(component.notifications.back(), zyn::kAnimNotifyBlendFinished);
}

TEST_F(AnimNodes, TheBlenderEvaluatesFromThenToAndSkipsTinyWeights) {
  auto* blender = Make<zyn::AnimInterpNode>();
  auto* from = Make<RecorderNode>("from", 1, 1);
  auto* to = Make<RecorderNode>("to", 1, 1);
  zyn::AnimInstanceContext* c = Context();
  const zyn::AnimNodeLink fromLink = {from, 0};
  const zyn::AnimNodeLink toLink = {to, 0};
  blender->SetInputLink(c, 0, &fromLink);
  blender->SetInputLink(c, 1, &toLink);
  blender->StartBlend(c, nullptr, {0, 0, 0.0f, 1.0f, nullptr, 0});
  blender->Advance(c, {25.0f, 0, 0.0f, 1.0f, 1, 0});  // a quarter of 100 units
  PlacedPose pose(4);
  pose.slot.Reset(0.0f);
  RecordedCalls().clear();
  // Order matters for the recorded calls: the input being left is evaluated before the one being
  // entered. Neither recorder writes a pose, so the result mixes two neutral poses: 0.75 x 1 +
  // 0.25 x 1 = 1.
  blender->Evaluate(c, {nullptr, 1.0f, &pose.slot, 4, 0});
  ASSERT_EQ(RecordedCalls().size(), 2u);
  EXPECT_EQ(RecordedCalls()[0], "from:Evaluate");
  EXPECT_EQ(RecordedCalls()[1], "to:Evaluate");
  // Both inputs left their neutral poses: the blend of two neutral poses is neutral.
  EXPECT_FLOAT_EQ(pose.slot.Transforms()[2].scale.x, 1.0f);
  RecordedCalls().clear();
  blender->Evaluate(c, {nullptr, 0.000005f, &pose.slot, 4, 0});  // below the least weight: nothing
  EXPECT_TRUE(RecordedCalls().empty());
}

TEST_F(AnimNodes, APoseNodeWithoutInputKeepsAddingItsLastPose) {
  auto* poseNode = Make<zyn::AnimPoseNode>();
  auto* constant = Make<TimedNode>(1.0f, 0.0f, 0.0f);  // evaluates nothing: the neutral pose stays
  zyn::AnimInstanceContext* c = Context();
  const zyn::AnimNodeLink input = {constant, 0};
  poseNode->SetInputLink(c, 0, &input);
  PlacedPose out(3);
  out.slot.Reset(0.0f);
  // The input is evaluated into a pose the node keeps, and that pose is added to the output at the
  // record's weight. The output starts at 0, so the scale becomes 0.5; the second evaluation, with
  // no input, adds another 0.5.
  poseNode->Evaluate(c, {nullptr, 0.5f, &out.slot, 3, 0});
  EXPECT_FLOAT_EQ(out.slot.Transforms()[1].scale.y, 0.5f);  // neutral pose (scale 1) x 0.5
  const zyn::AnimNodeLink none = {nullptr, 0};
  poseNode->SetInputLink(c, 0, &none);
  poseNode->Evaluate(c, {nullptr, 0.5f, &out.slot, 3, 0});
  EXPECT_FLOAT_EQ(out.slot.Transforms()[1].scale.y, 1.0f);  // the held pose added again
  poseNode->Advance(c, {1.0f, 0, 0.0f, 1.0f, 1, 0});
  EXPECT_EQ(component.transformsChanged, 0u);  // no input: nothing marked
  // Deactivating gives up the buffer of the kept pose, so the last pose can't be added after this.
  poseNode->Deactivate(c);
  EXPECT_EQ(poseNode->InstanceBlock(c)->pose.Buffer(), nullptr);
}

TEST_F(AnimNodes, ATransientStateAddsTheRestPose) {
  ChainSkeleton chain(3);
  // The rest pose comes from the component's skeleton, so it has to be set before the node is
  // evaluated.
  component.skeleton = &chain.skeleton;
  auto* transient = Make<zyn::AnimTransientStateNode>(nullptr);
  zyn::AnimInstanceContext* c = Context();
  PlacedPose out(3);
  out.slot.Reset(0.0f);
  transient->Evaluate(c, {nullptr, 1.0f, &out.slot, 3, 0});
  EXPECT_FLOAT_EQ(out.slot.Transforms()[2].translation.x, chain.segments[2].pivot[0]);
  EXPECT_TRUE(transient->IsTransientStateNode());
  float position = -1.0f, length = 0.0f;
  // A state of this kind has no clip: it stands at 0 of an unlimited length.
  transient->GetPlaybackPosition(c, query, &position, &length);
  EXPECT_EQ(position, 0.0f);
  EXPECT_EQ(length, zyn::kAnimTimeUnlimited);
}


TEST_F(AnimNodes, ClipQueryNodesReportTheirInputsClipInSeconds) {
  auto* info = Make<zyn::AnimAnimInfoNode>();
  auto* duration = Make<zyn::AnimDurationNode>();
  EXPECT_EQ(info->GetInputCount(), 1u);
  EXPECT_EQ(info->GetOutputCount(), 3u);
  EXPECT_EQ(duration->GetOutputCount(), 2u);
  // The clip stands at 150 of 400 units, and 100 units make a second: 1.5 and 4.0. The time left,
  // 2.5, comes from those two numbers, (400 - 150) / 100, and not from the clip's own remaining
  // time, which is 0 here.
  const zyn::AnimNodeLink clip = {Make<TimedNode>(0.0f, 150.0f, 400.0f), 0};
  info->SetInputLink(nullptr, 0, &clip);
  duration->SetInputLink(nullptr, 0, &clip);
  zyn::AnimInstanceContext* c = Context();
  zyn::TypedValue value;
  const float infoValues[] = {1.5f, 4.0f, 2.5f, 0.0f};  // position, duration, time left, no such pin
  // Pin 3 is one past the last output and still writes a float, 0, so a stale value is not left in
  // the result.
  for (uint32_t pin = 0; pin < 4; ++pin) {
    EXPECT_FLOAT_EQ(info->EvaluateValue(&value, pin, c)->ToFloat(), infoValues[pin]) << pin;
    EXPECT_EQ(value.kind, zyn::TypedValue::kFloat);
  }
  EXPECT_EQ(duration->EvaluateValue(&value, 0, c)->ToFloat(), 0.0f);
  EXPECT_FLOAT_EQ(duration->EvaluateValue(&value, 1, c)->ToFloat(), 4.0f);
  auto* unlinked = Make<zyn::AnimAnimInfoNode>();
  // Without an input the duration is 0 rather than unlimited.
  EXPECT_EQ(unlinked->EvaluateValue(&value, 1, c)->ToFloat(), 0.0f);
}

TEST_F(AnimNodes, ClipQueryNodesActivateOnceAndPassEachSerialsAdvanceOnce) {
  auto* info = Make<zyn::AnimAnimInfoNode>();
  const zyn::AnimNodeLink clip = {Make<RecorderNode>("clip", 1, 0), 0};
  info->SetInputLink(nullptr, 0, &clip);
  zyn::AnimInstanceContext* c = Context();
  zyn::AnimInstanceContext* other = graph.CreateContext(nullptr, &component);
  zyn::AnimAdvanceRecord advance = {};
  info->Activate(c);
  info->Activate(c);
  // The first advance passes even though its serial is 0, so a zeroed serial must not be taken as
  // already seen. The next call has the same serial and is dropped.
  info->Advance(c, advance);  // serial 0 is a serial like any other
  info->Advance(c, advance);
  advance.updateSerial = 1;
  info->Advance(c, advance);
  info->Advance(other, advance);  // another instance keeps its own serial
  info->Deactivate(c);
  info->Deactivate(c);  // released: nothing more to pass on
  info->Activate(c);
  // Eight calls for the first instance and one for the second leave six entries: one Activate,
  // serials 0 and 1, serial 1 of the other instance, one Deactivate and the new Activate.
  EXPECT_EQ(RecordedCalls(), (std::vector<std::string>{"clip:Activate", "clip:Advance", "clip:Advance", "clip:Advance",
                                                       "clip:Deactivate", "clip:Activate"}));
  // Comes after the comparison, so whatever it records doesn't count. The other context is then
  // destroyed by hand while the graph still exists.
  info->Deactivate(other);
  zyn::AnimInstanceContext::Destroy(other);
}

}  // namespace
}  // namespace test
