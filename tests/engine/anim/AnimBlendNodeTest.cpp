// The unsynchronised "Blend" node: weights from its type and parameter inputs, the dominant
// input, scaled steps, the remaining time and position it reports, and weighted evaluation.

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/nodes/poses/AnimBlendNode.h"
#include "engine/core/memory/MemorySystem.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"

namespace test {

/// A pose input that answers fixed times and remembers what it was handed.
class BlendProbe final : public zyn::AnimPipelineNode {
 public:
  BlendProbe(zyn::AnimGraph* graph, float remaining, float position, float duration)
      : AnimPipelineNode(graph, 1, 0, 0), remaining_(remaining), position_(position), duration_(duration) {}
  float GetTimeRemaining(zyn::AnimInstanceContext*, const zyn::AnimQueryRecord&) override { return remaining_; }
  void GetPlaybackPosition(zyn::AnimInstanceContext*, const zyn::AnimQueryRecord&, float* p, float* d) override {
    // Counts the calls, so a test can tell a cached answer from a fresh one.
    ++queries;
    *p = position_;
    *d = duration_;
  }
  // Keeps the latest record only; a probe that was not advanced still reads zero.
  void Advance(zyn::AnimInstanceContext*, const zyn::AnimAdvanceRecord& record) override { advanced = record; }
  void Evaluate(zyn::AnimInstanceContext*, const zyn::AnimEvaluateRecord& record) override {
    // One entry per call, so an empty list proves the input was skipped, not evaluated with weight
    // 0.
    evaluatedWeights.push_back(record.weight);
  }
  uint8_t HandleRequest(zyn::AnimInstanceContext*, uint32_t, uint32_t, void*) override { return 1; }
  zyn::AnimAdvanceRecord advanced = {};
  std::vector<float> evaluatedWeights;
  int queries = 0;

 private:
  float remaining_, position_, duration_;
};

/// A parameter input answering one float.
class BlendParameter final : public zyn::AnimPipelineNode {
 public:
  BlendParameter(zyn::AnimGraph* graph, float value) : AnimPipelineNode(graph, 1, 0, 0), value_(value) {}
  zyn::TypedValue* EvaluateValue(zyn::TypedValue* out, uint32_t, zyn::AnimInstanceContext*) override {
    *out = zyn::TypedValue::Float(value_);
    return out;
  }

 private:
  float value_;
};

// Builds a small blend in the graph's own memory and runs it through a context. A test must fill
// in data before it calls Blend, which constructs the node over it, and the context is made last,
// after all the nodes.
class AnimBlend : public ::testing::Test {
 protected:
  // The node is given only the address of blend and finds the flags by position, so neverDominant
  // has to follow it directly, one byte per pose.
  struct TwoPoseData {
    zyn::BlendData blend;
    uint8_t neverDominant[2];
  };
  AnimBlend() : graph(nullptr, 0, false) {}
  ~AnimBlend() override {
    // The destructor's body runs before the members go, so the context is destroyed while its
    // graph and component still exist.
    if (ctx != nullptr) zyn::AnimInstanceContext::Destroy(ctx);
  }
  template <class T, class... Args>
  T* Make(Args&&... args) {
    // The node lives in memory taken from the graph, so a test must not delete it.
    return new (graph.Memory().Alloc(sizeof(T))) T(&graph, std::forward<Args>(args)...);
  }
  // Type 0 (two poses, one parameter) over two probes: walk (input 0) and run (input 1).
  zyn::AnimBlendNode* Blend(float parameter, float walkLength = 3000.0f, float runLength = 2000.0f) {
    data.blend.type = 0;
    // A speed other than 1 shows where it is applied: steps are multiplied by it, times left are
    // divided.
    data.blend.speed = 2.0f;
    auto* node = Make<zyn::AnimBlendNode>(&data.blend);
    // Time left plus position gives the default length: 2800 + 200 = 3000 for walk and 1800 + 200
    // = 2000 for run.
    walk = Make<BlendProbe>(2800.0f, 200.0f, walkLength);
    run = Make<BlendProbe>(1800.0f, 200.0f, runLength);
    const zyn::AnimNodeLink links[] = {{walk, 0}, {run, 0}, {Make<BlendParameter>(parameter), 0}};
    for (uint32_t i = 0; i < 3; ++i) node->SetInputLink(nullptr, i, &links[i]);
    ctx = graph.CreateContext(nullptr, &component);
    return node;
  }
  zyn::AnimGraph graph;
  FakeComponent component;
  TwoPoseData data = {};
  BlendProbe* walk = nullptr;
  BlendProbe* run = nullptr;
  zyn::AnimInstanceContext* ctx = nullptr;
};

TEST_F(AnimBlend, WeightsFromTheParameterScaleTheInputsAndTheHeaviestIsDominant) {
  zyn::AnimBlendNode* node = Blend(0.25f);  // type 0: w0 = 0.25, w1 = 0.75
  EXPECT_EQ(node->GetInputCount(), 3u);
  node->Activate(ctx);
  zyn::AnimAdvanceRecord advance = {};
  advance.step = 100.0f;
  // The node's own weight multiplies each input's: 0.5 x 0.25 = 0.125 and 0.5 x 0.75 = 0.375. Only
  // the heavier input gets the dominant flag handed down.
  advance.weight = 0.5f;
  advance.updateSerial = 1;
  advance.flags = zyn::AnimAdvanceRecord::kDominant;
  node->Advance(ctx, advance);
  EXPECT_FLOAT_EQ(walk->advanced.step, 200.0f);  // step x speed
  EXPECT_FLOAT_EQ(walk->advanced.weight, 0.125f);
  EXPECT_FLOAT_EQ(run->advanced.weight, 0.375f);
  EXPECT_EQ(walk->advanced.flags & zyn::AnimAdvanceRecord::kDominant, 0);
  EXPECT_NE(run->advanced.flags & zyn::AnimAdvanceRecord::kDominant, 0);
  EXPECT_FLOAT_EQ(node->GetTimeRemaining(ctx, {0, 0, 1, 0}), 900.0f);  // the shortest, over the speed
  float position = 0.0f, duration = 0.0f;
  node->GetPlaybackPosition(ctx, {0, 0, 2, 0}, &position, &duration);
  node->GetPlaybackPosition(ctx, {0, 0, 2, 0}, &position, &duration);  // cached for the serial
  EXPECT_EQ(duration, 2000.0f);  // the heaviest input's
  // The two queries share serial 2, so run is asked once; walk, being lighter, is not asked at
  // all.
  EXPECT_EQ(run->queries, 1);
  EXPECT_EQ(walk->queries, 0);
  node->Evaluate(ctx, {nullptr, 0.5f, nullptr, 0, 0});
  EXPECT_EQ(walk->evaluatedWeights, (std::vector<float>{0.125f}));
  EXPECT_EQ(run->evaluatedWeights, (std::vector<float>{0.375f}));
  EXPECT_EQ(node->HandleRequest(ctx, 7, 0, nullptr), 2);
  node->Deactivate(ctx);
}

TEST_F(AnimBlend, ANeverDominantInputPassesTheFlagOnAndAZeroWeightIsNotEvaluated) {
  data.neverDominant[1] = 1;
  zyn::AnimBlendNode* node = Blend(1.0f);  // w0 = 1, w1 = 0
  node->Activate(ctx);
  zyn::AnimAdvanceRecord advance = {};
  advance.weight = 1.0f;
  advance.flags = zyn::AnimAdvanceRecord::kDominant;
  node->Advance(ctx, advance);
  EXPECT_NE(walk->advanced.flags & zyn::AnimAdvanceRecord::kDominant, 0);
  EXPECT_EQ(run->advanced.flags & zyn::AnimAdvanceRecord::kDominant, 0);
  node->Evaluate(ctx, {nullptr, 1.0f, nullptr, 0, 0});
  EXPECT_EQ(walk->evaluatedWeights.size(), 1u);
  EXPECT_TRUE(run->evaluatedWeights.empty());
  node->Evaluate(ctx, {nullptr, 0.000001f, nullptr, 0, 0});  // below the least weight: nothing
  EXPECT_EQ(walk->evaluatedWeights.size(), 1u);
  node->Deactivate(ctx);
}

// Both inputs are moved to a common phase. The step of 100 becomes 200 at speed 2, a phase of 200
// / 2250 = 0.0889, so walk steps 266.7 and run 177.8 along their own lengths. For the time left,
// walk gives 2800 x 2250 / 6000 = 1050 and run 1800 x 2250 / 4000 = 1012.5; the smaller is
// answered.
TEST_F(AnimBlend, ASynchronisedBlendStepsEachInputByItsShareOfTheBlendedDuration) {
  data.blend.synchronised = 1;
  data.blend.looping = 1;
  data.blend.syncGroup = 5;
  zyn::AnimBlendNode* node = Blend(0.25f);  // blended duration 0.25 x 3000 + 0.75 x 2000 = 2250
  node->Activate(ctx);
  zyn::AnimAdvanceRecord advance = {};
  advance.step = 100.0f;
  advance.weight = 1.0f;
  advance.updateSerial = 1;
  node->Advance(ctx, advance);
  const float phase = 200.0f / 2250.0f;
  EXPECT_FLOAT_EQ(walk->advanced.targetPhase, phase);
  EXPECT_FLOAT_EQ(walk->advanced.step, 3000.0f * 200.0f / 2250.0f);
  EXPECT_FLOAT_EQ(run->advanced.step, 2000.0f * 200.0f / 2250.0f);
  EXPECT_EQ(run->advanced.flags, zyn::AnimAdvanceRecord::kJumpToPhase | zyn::AnimAdvanceRecord::kLooping);
  const zyn::SyncGroupEntry& entry = component.syncGroups.at(5);
  EXPECT_FLOAT_EQ(entry.duration, 2250.0f);
  EXPECT_FLOAT_EQ(entry.phase, phase);
  // The shortest time left, each input's own time scaled to the blended duration.
  EXPECT_FLOAT_EQ(node->GetTimeRemaining(ctx, {1, 0, -1, 0}), 1800.0f * 2250.0f / (2000.0f * 2.0f));
  advance.step = 1200.0f;  // 200 + 2400 passes the end: a looping blend wraps to 0
  advance.updateSerial = 2;
  node->Advance(ctx, advance);
  // The overshoot is dropped: 200 + 2400 = 2600 is 350 past the end, yet the phase becomes exactly
  // 0.
  EXPECT_EQ(walk->advanced.targetPhase, 0.0f);
  EXPECT_NE(walk->advanced.flags & zyn::AnimAdvanceRecord::kWrapped, 0);
  node->Deactivate(ctx);
  EXPECT_EQ(component.syncGroups.count(5), 0u);  // the group goes with the node
}

// Both contexts share the node, so the phase must be kept per context; kept in the node, the
// second advance would disturb the first instance's position.
TEST_F(AnimBlend, TwoInstancesOfOneSynchronisedBlendKeepTheirOwnPhases) {
  data.blend.synchronised = 1;
  data.blend.looping = 1;
  zyn::AnimBlendNode* node = Blend(0.25f);  // blended duration 2250
  FakeComponent otherComponent;
  zyn::AnimInstanceContext* other = graph.CreateContext(nullptr, &otherComponent);
  node->Activate(ctx);
  node->Activate(other);
  zyn::AnimAdvanceRecord advance = {};
  advance.step = 100.0f;
  advance.weight = 1.0f;
  advance.updateSerial = 1;
  node->Advance(ctx, advance);
  advance.updateSerial = 1;
  advance.step = 300.0f;
  node->Advance(other, advance);  // the same serial in another instance still advances it
  float position = 0.0f, duration = 0.0f;
  node->GetPlaybackPosition(ctx, {1, 0, -1, 0}, &position, &duration);
  EXPECT_FLOAT_EQ(position, 200.0f);  // phase 200 / 2250 of the blended duration
  node->GetPlaybackPosition(other, {1, 0, -1, 0}, &position, &duration);
  EXPECT_FLOAT_EQ(position, 600.0f);
  node->Deactivate(other);
  node->Deactivate(ctx);
  // The fixture's destructor does not cover this second context, and it has to go before
  // otherComponent, which it was created with, leaves scope.
  zyn::AnimInstanceContext::Destroy(other);
}

// A blended duration of 0 cannot serve as a divisor, so no phase is made: the inputs get the plain
// step, 100 x 2 = 200, without the jump flag.
TEST_F(AnimBlend, ASynchronisedBlendOfZeroDurationStepsFreely) {
  data.blend.synchronised = 1;
  zyn::AnimBlendNode* node = Blend(0.25f, 0.0f, 0.0f);
  node->Activate(ctx);
  zyn::AnimAdvanceRecord advance = {};
  advance.step = 100.0f;
  advance.weight = 1.0f;
  node->Advance(ctx, advance);
  EXPECT_FLOAT_EQ(walk->advanced.step, 200.0f);
  EXPECT_EQ(walk->advanced.flags & zyn::AnimAdvanceRecord::kJumpToPhase, 0);
  EXPECT_EQ(node->GetTimeRemaining(ctx, {1, 0, -1, 0}), zyn::kAnimTimeUnlimited);  // no input has a duration
  node->Deactivate(ctx);
}

TEST_F(AnimBlend, WhileAConditionHoldsTheFallbackAloneRunsUnchanged) {
  const int8_t conditions[] = {3, 1};
  // The blend data refers to the ids through a Ptr32, so they sit on the game heap, and the test
  // frees them itself once the node is deactivated.
  auto* ids = static_cast<int8_t*>(zyn::GameHeap().Alloc(sizeof(conditions), zyn::kMemMisc));
  ids[0] = conditions[0];
  ids[1] = conditions[1];
  data.blend.bypass = 1;
  // The fallback is an input index: 1 is run, which a parameter of 1 would otherwise leave at
  // weight 0.
  data.blend.fallback = 1;
  data.blend.conditionCount = 2;
  data.blend.conditions = zyn::Ptr32<const int8_t>(ids);
  zyn::AnimBlendNode* node = Blend(1.0f);  // unbypassed, the run input has weight 0
  node->Activate(ctx);
  // Bit n stands for condition n. Of the listed 3 and 1 only 1 holds, so one true condition is
  // enough.
  component.trueConditions = 1u << 1;
  zyn::AnimAdvanceRecord advance = {};
  advance.step = 100.0f;
  advance.weight = 0.5f;
  node->Advance(ctx, advance);
  EXPECT_FLOAT_EQ(run->advanced.step, 100.0f);  // no speed, no weighting
  EXPECT_FLOAT_EQ(run->advanced.weight, 0.5f);
  EXPECT_EQ(walk->advanced.step, 0.0f);
  EXPECT_EQ(node->GetTimeRemaining(ctx, {0, 0, -1, 0}), 1800.0f);
  node->Evaluate(ctx, {nullptr, 0.5f, nullptr, 0, 0});
  EXPECT_EQ(run->evaluatedWeights, (std::vector<float>{0.5f}));
  component.trueConditions = 1u << 2;  // no listed condition: blended again
  // The conditions are read again here: with no Advance in between, this evaluation is already
  // blended, and walk gets 1 x 0.5.
  node->Evaluate(ctx, {nullptr, 0.5f, nullptr, 0, 0});
  EXPECT_EQ(walk->evaluatedWeights, (std::vector<float>{0.5f}));
  node->Deactivate(ctx);
  zyn::GameHeap().Free(ids);
}

}  // namespace test
