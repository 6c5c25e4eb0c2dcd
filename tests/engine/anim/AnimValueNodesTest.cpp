// The value nodes: each a table of inputs and answers, the generator's end rules over time,
// the shared-input node's once-only forwarding and the wind in world and instance space.

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <vector>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/nodes/values/AnimScalarGeneratorNode.h"
#include "engine/anim/nodes/values/AnimScalarNodes.h"
#include "engine/anim/nodes/values/AnimVectorNodes.h"
#include "engine/anim/nodes/values/AnimGameClock.h"
#include "engine/anim/nodes/values/DampenScalarNode.h"
#include "engine/anim/nodes/values/RandomValueNode.h"
#include "engine/anim/nodes/poses/OldAnimationPlayers.h"
#include "engine/anim/nodes/poses/OldAnimationSystemNode.h"
#include "engine/anim/graph/pose/PoseSlot.h"
#include "engine/anim/nodes/values/InAirTimeToTargetNode.h"
#include "engine/anim/nodes/bones/AnimCameraVsBoneYawOffsetNode.h"
#include "engine/anim/nodes/bones/AnimCameraView.h"
#include "engine/core/random/Random.h"
#include "engine/anim/nodes/bones/WindService.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"

namespace test {

/// A value input answering a fixed typed value, counting activations and advances.
class FixedValue final : public zyn::AnimPipelineNode {
 public:
  // The stored value is public and changeable: tests write to it between two evaluations to see
  // whether a node reads its input again or keeps what it read before.
  FixedValue(zyn::AnimGraph* graph, zyn::TypedValue value) : AnimPipelineNode(graph, 1, 0, 0), value(value) {}
  // Pin and context are ignored, so the answer is the same for every pin and every instance, and
  // evaluation itself isn't counted.
  zyn::TypedValue* EvaluateValue(zyn::TypedValue* out, uint32_t, zyn::AnimInstanceContext*) override {
    *out = value;
    return out;
  }
  void Activate(zyn::AnimInstanceContext*) override { ++activations; }
  void Deactivate(zyn::AnimInstanceContext*) override { ++deactivations; }
  void Advance(zyn::AnimInstanceContext*, const zyn::AnimAdvanceRecord&) override { ++advances; }
  zyn::TypedValue value;
  int activations = 0;
  int deactivations = 0;
  int advances = 0;
};

// FromVector is given three components only, so the fourth word is set here. That way the value
// doesn't depend on what FromVector leaves there.
zyn::TypedValue VectorValue(float x, float y, float z) {
  zyn::TypedValue v;
  zyn::TypedValue::FromVector(&v, x, y, z);
  v.words[3] = 0;
  return v;
}

// Shared fixture: one graph, one component and the list of contexts made from them. A case builds
// its nodes with Make and Link, then makes a context, then evaluates or advances. The destructor
// body drops the contexts before the members are destroyed, so the graph and component are still
// alive when each context goes.
class AnimValueNodes : public ::testing::Test {
 protected:
  AnimValueNodes() : graph(nullptr, 0, false) {}
  ~AnimValueNodes() override { DropContexts(); }
  template <class T, class... Args>
  T* Make(Args&&... args) {
    // The node is built in place in memory from the graph's allocator, with the graph as its first
    // constructor argument. Nothing in the fixture deletes a node, so a test must not delete one
    // either.
    return new (graph.Memory().Alloc(sizeof(T))) T(&graph, std::forward<Args>(args)...);
  }
  // Feeds pin 0 of a new FixedValue into the given input. The returned node lets a test change the
  // input later or read its counters. It makes a node too, so it belongs before NewContext like
  // any other Make.
  FixedValue* Link(zyn::IAnimGraphNode* node, uint32_t input, zyn::TypedValue value) {
    auto* fixed = Make<FixedValue>(value);
    const zyn::AnimNodeLink link = {fixed, 0};
    node->SetInputLink(nullptr, input, &link);
    return fixed;
  }
  // Contexts hold the graph's block layout: make them after the nodes, and drop them
  // before the next case's nodes reserve their blocks.
  zyn::AnimInstanceContext* NewContext(zyn::Instance* owner = nullptr) {
    // Each context is recorded here, so it is destroyed even when a failed ASSERT leaves the test
    // early. All contexts share the one fake component, and the owner may be null.
    contexts.push_back(graph.CreateContext(owner, &component));
    return contexts.back();
  }
  // Clearing the list after destroying its contexts makes a second call harmless: a case that
  // drops them itself leaves nothing for the fixture's destructor to destroy twice.
  void DropContexts() {
    for (zyn::AnimInstanceContext* ctx : contexts) zyn::AnimInstanceContext::Destroy(ctx);
    contexts.clear();
  }
  // Evaluates one pin without advancing time. The pointer that EvaluateValue returns is ignored,
  // so a node passes only if it writes its answer into the buffer it was given.
  static zyn::TypedValue Value(zyn::IAnimGraphNode* node, zyn::AnimInstanceContext* ctx, uint32_t pin = 0) {
    zyn::TypedValue out;
    node->EvaluateValue(&out, pin, ctx);
    return out;
  }
  // Everything but the step and the serial stays zero, the weight included. A node that skips its
  // update at weight 0 needs a record filled in by the test, as the old animation system's test
  // does.
  static void Advance(zyn::IAnimGraphNode* node, zyn::AnimInstanceContext* ctx, float step, uint32_t serial = 0) {
    zyn::AnimAdvanceRecord record = {};
    record.step = step;
    record.updateSerial = serial;
    node->Advance(ctx, record);
  }
  zyn::AnimGraph graph;
  FakeComponent component;
  std::vector<zyn::AnimInstanceContext*> contexts;
};

// A rising line from 0 to 1 over the period.
zyn::ScalarGeneratorData Ramp(uint32_t rule, int32_t periodFrames) {
  // Zeroing the record leaves readEveryAdvance at 0, so linked inputs are read once unless a test
  // sets the flag.
  zyn::ScalarGeneratorData data = {};
  // The divisor makes sample 19 exactly 1. On such a straight line, interpolating between samples
  // gives the phase fraction itself: half way, at position 9.5, lies between 9/19 and 10/19 and
  // gives 0.5.
  for (uint32_t i = 0; i < zyn::ScalarGeneratorData::kSamples; ++i) data.curve[i] = static_cast<float>(i) / 19.0f;
  data.endRule = rule;
  data.lower = 10.0f;
  data.upper = 20.0f;
  data.periodFrames = periodFrames;
  return data;
}

// Each case starts near the end of the period and steps over it. The second, small step is what
// tells the rules apart where the phase alone can't: ping-pong reaches 9500 both after a turn and
// after a step of 0, and only the next step shows whether it runs down to 9400 or up to 9600.
TEST_F(AnimValueNodes, ScalarGeneratorEndRulesMoveThePhaseAsTheyShould) {
  struct Case {
    uint32_t rule;
    float start;
    float step;
    float phase;      // after the step
    float nextPhase;  // after a further step of 100
  } cases[] = {
      {zyn::ScalarGeneratorData::kHold, 9500.0f, 1000.0f, 10000.0f, 10000.0f},
      {zyn::ScalarGeneratorData::kWrap, 9500.0f, 1000.0f, 500.0f, 600.0f},
      {zyn::ScalarGeneratorData::kWrap, 9500.0f, 35000.0f, 4500.0f, 4600.0f},  // several periods: in range
      {zyn::ScalarGeneratorData::kPingPong, 9500.0f, 1000.0f, 9500.0f, 9400.0f},  // turned
      {zyn::ScalarGeneratorData::kPingPong, 9500.0f, 0.0f, 9500.0f, 9600.0f},
  };
  for (const Case& c : cases) {
    // Traced for 9500 + 1000 = 10500: hold stops at 10000, wrap takes off one period and gives
    // 500, ping-pong reflects to 20000 - 10500 = 9500. With a step of 35000 the sum is 44500, and
    // wrap has to take off four periods to reach 4500.
    const zyn::ScalarGeneratorData data = Ramp(c.rule, 100);  // period 100 frames = 10000 units
    auto* node = Make<zyn::AnimScalarGeneratorNode>(&data);
    zyn::AnimInstanceContext* ctx = NewContext();
    node->Activate(ctx);
    // Start comes after Activate, because the phase it sets lives in the per-context state, which
    // is gone again after Deactivate.
    node->Start(ctx, {}, c.start);
    // The ramp answers lower + (upper - lower) x phase / period.
    Advance(node, ctx, c.step);
    // With lower 10, upper 20 and a period of 10000, the formula shrinks to 10 + phase / 1000, so
    // phase 500 reads 10.5.
    EXPECT_FLOAT_EQ(Value(node, ctx).ToFloat(), 10.0f + c.phase / 1000.0f) << "rule " << c.rule << " step " << c.step;
    Advance(node, ctx, 100.0f);
    EXPECT_FLOAT_EQ(Value(node, ctx).ToFloat(), 10.0f + c.nextPhase / 1000.0f) << "rule " << c.rule;
    node->Deactivate(ctx);
    // The node under test was made last, so its state is looked for in the context's last block.
    // The check relies on no other node being made between this one and the context.
    const uint32_t last = ctx->BlockCount() - 1;
    EXPECT_EQ(ctx->PeekBlock(last), nullptr) << "state released";
    DropContexts();
  }
}

// Two contexts run the same node, which shows that phase and direction are kept per instance. Only
// the first is started and advanced, so the second must still read the lower bound at the end.
TEST_F(AnimValueNodes, ScalarGeneratorPingPongTurnsAtBothEndsAndSamplesBetweenLowerAndUpper) {
  const zyn::ScalarGeneratorData data = Ramp(zyn::ScalarGeneratorData::kPingPong, 1);  // period 100 units
  auto* node = Make<zyn::AnimScalarGeneratorNode>(&data);
  zyn::AnimInstanceContext* ctx = NewContext();
  zyn::AnimInstanceContext* other = NewContext();
  node->Activate(ctx);
  node->Activate(other);
  node->Start(ctx, {}, 95.0f);
  Advance(node, ctx, 10.0f);  // 105 -> 95 going down
  EXPECT_FLOAT_EQ(Value(node, ctx).ToFloat(), 10.0f + 10.0f * 0.95f);
  // Nine steps of 10 take the phase from 95 down to 5, which reads 10 + 10 x 0.05 = 10.5.
  for (int i = 0; i < 9; ++i) Advance(node, ctx, 10.0f);  // down to 5
  EXPECT_FLOAT_EQ(Value(node, ctx).ToFloat(), 10.5f);
  Advance(node, ctx, 10.0f);  // -5 turns back up to 5
  // This step separates a real turn from a clamp or a sign slip: the phase must go from 5 up to
  // 15, which reads 11.5.
  Advance(node, ctx, 10.0f);
  EXPECT_FLOAT_EQ(Value(node, ctx).ToFloat(), 11.5f) << "going up again";
  EXPECT_FLOAT_EQ(Value(node, other).ToFloat(), 10.0f) << "the other instance is still at phase 0";
  // Pin 0 carries the generator's value; another pin answers 0.
  EXPECT_FLOAT_EQ(Value(node, ctx, 1).ToFloat(), 0.0f);
}

// Inputs 0, 1 and 2 stand for the lower bound, the upper bound and the period. An input that isn't
// linked leaves the record's value in force.
TEST_F(AnimValueNodes, ScalarGeneratorReadsItsInputsOnceOrEveryAdvanceAndPeriodZeroSamplesTheFirstPoint) {
  zyn::ScalarGeneratorData data = Ramp(zyn::ScalarGeneratorData::kHold, 0);
  // With a period of 0 there is no phase fraction to form, so the node answers from curve[0].
  // Setting it to 0.5 makes that visible, since the ramp's own first sample is 0 and would just
  // give the lower bound.
  data.curve[0] = 0.5f;
  auto* once = Make<zyn::AnimScalarGeneratorNode>(&data);
  FixedValue* lower = Link(once, 0, zyn::TypedValue::Float(0.0f));
  Link(once, 1, zyn::TypedValue::Float(4.0f));
  zyn::AnimInstanceContext* ctx = NewContext();
  once->Activate(ctx);
  EXPECT_EQ(lower->activations, 1);
  EXPECT_FLOAT_EQ(Value(once, ctx).ToFloat(), 10.0f + 10.0f * 0.5f) << "record outputs until the first advance";
  // The first advance is what reads the linked inputs: 0 + (4 - 0) x 0.5 = 2 replaces the 15 that
  // came from the record's 10 and 20.
  Advance(once, ctx, 50.0f);
  EXPECT_FLOAT_EQ(Value(once, ctx).ToFloat(), 2.0f) << "period 0: curve[0] between the inputs' 0 and 4";
  lower->value = zyn::TypedValue::Float(2.0f);
  Advance(once, ctx, 50.0f);
  EXPECT_FLOAT_EQ(Value(once, ctx).ToFloat(), 2.0f) << "read once only";
  // The input is still advanced each time although its value is no longer read, so nodes behind it
  // keep moving.
  EXPECT_EQ(lower->advances, 2);

  // The node sees this change without being rebuilt, so it reads the caller's record through the
  // pointer. The record must therefore outlive the node's use. The next advance gives 2 + (4 - 2)
  // x 0.5 = 3.
  data.readEveryAdvance = 1;
  Advance(once, ctx, 50.0f);
  EXPECT_FLOAT_EQ(Value(once, ctx).ToFloat(), 3.0f) << "read again";

  // A linked period (frames, as a float) replaces the record's.
  DropContexts();
  zyn::ScalarGeneratorData timed = Ramp(zyn::ScalarGeneratorData::kHold, 0);
  auto* node = Make<zyn::AnimScalarGeneratorNode>(&timed);
  // The period of 2 frames is 200 units, so a step of 100 is half way: 10 + 10 x 0.5 = 15.
  Link(node, 2, zyn::TypedValue::Float(2.0f));  // 200 units
  zyn::AnimInstanceContext* second = NewContext();
  node->Activate(second);
  Advance(node, second, 100.0f);
  EXPECT_FLOAT_EQ(Value(node, second).ToFloat(), 15.0f);
}

// Operations 0 to 5 are blend, add, subtract, multiply, divide and heading; operation 6 has no
// inputs and answers 0. The input count depends on the operation, and the third input exists for
// the blend alone: 2 + (6 - 2) x 0.25 = 3.
TEST_F(AnimValueNodes, ScalarCombineOperationsAsATable) {
  struct Case {
    uint32_t op;
    bool linkA, linkB;
    float a, b, h;
    float expected;
    uint32_t inputs;
  } cases[] = {
      {0, true, true, 2.0f, 6.0f, 0.25f, 3.0f, 3},
      {1, true, true, 2.0f, 6.0f, 0.0f, 8.0f, 2},
      {1, false, false, 0.0f, 0.0f, 0.0f, 7.0f + 9.0f, 2},  // the record's defaults
      {2, true, false, 2.0f, 0.0f, 0.0f, 2.0f - 9.0f, 2},
      {3, true, true, 2.0f, 6.0f, 0.0f, 12.0f, 2},
      {4, true, true, 3.0f, 6.0f, 0.0f, 0.5f, 2},
      {4, true, true, 3.0f, 0.0f, 0.0f, 3.0f, 2},  // B = 0 answers A
      {5, true, true, 1.0f, 0.0f, 0.0f, 0.25f, 2},  // heading of +X: a quarter turn
      {5, true, true, 0.0f, -1.0f, 0.0f, 0.0f, 2},  // heading of -Y: none
      {6, true, true, 1.0f, 1.0f, 0.0f, 0.0f, 0},
  };
  for (const Case& c : cases) {
    // The 7 and 9 stand in for A and B when those inputs aren't linked, as in 2 - 9 = -7 for the
    // case that links A alone.
    const zyn::ScalarCombineData data = {c.op, 0, 7.0f, 9.0f};
    auto* node = Make<zyn::AnimScalarCombineNode>(&data);
    EXPECT_EQ(node->GetInputCount(), c.inputs) << "op " << c.op;
    // The count is tested first because operation 6 has no inputs to link.
    if (c.inputs > 0 && c.linkA) Link(node, 0, zyn::TypedValue::Float(c.a));
    if (c.inputs > 0 && c.linkB) Link(node, 1, zyn::TypedValue::Float(c.b));
    if (c.inputs > 2) Link(node, 2, zyn::TypedValue::Float(c.h));
    zyn::AnimInstanceContext* ctx = NewContext();
    EXPECT_NEAR(Value(node, ctx).ToFloat(), c.expected, 1e-6f) << "op " << c.op << " a " << c.a << " b " << c.b;
    EXPECT_EQ(Value(node, ctx, 1).ToFloat(), 0.0f);
    DropContexts();
  }
}

// The x range 0 to 99 makes x the sample position itself, so 49.5 falls between samples 49 and 50
// and gives 0.5, or 15 in output terms. Inputs outside the range take the nearer end, and a NaN
// takes the output minimum.
TEST_F(AnimValueNodes, ScalarCurveSamplesScalesAndClamps) {
  zyn::ScalarCurveData data = {};
  for (uint32_t i = 0; i < zyn::ScalarCurveData::kSamples; ++i) data.curve[i] = static_cast<float>(i) / 99.0f;
  // Unclamped, this sample would give 10 + 10 x 1.5 = 25; the case x = 99 expects 20. The case x =
  // 98 lands exactly on the sample before it and isn't affected.
  data.curve[99] = 1.5f;  // past the output range: clamped
  data.xMin = 0.0f;
  data.xMax = 99.0f;
  data.outputMin = 10.0f;
  data.outputMax = 20.0f;
  struct Case {
    float x;
    float expected;
  } cases[] = {{-5.0f, 10.0f}, {0.0f, 10.0f}, {49.5f, 15.0f}, {98.0f, 10.0f + 10.0f * 98.0f / 99.0f},
               {99.0f, 20.0f}, {500.0f, 20.0f}, {NAN, 10.0f}};
  for (const Case& c : cases) {
    auto* node = Make<zyn::AnimScalarCurveNode>(&data);
    Link(node, 0, zyn::TypedValue::Float(c.x));
    // Pin 3 is asked on purpose: this node answers the same on a pin other than 0, unlike the
    // generator and combine nodes.
    EXPECT_NEAR(Value(node, NewContext(), 3).ToFloat(), c.expected, 1e-5f) << "x " << c.x;
    DropContexts();
  }
  // With equal ends the position in the range would be a division by zero, so this case has its
  // own answer and x plays no part.
  data.xMax = data.xMin;  // no range: the output minimum whatever x is
  auto* flat = Make<zyn::AnimScalarCurveNode>(&data);
  Link(flat, 0, zyn::TypedValue::Float(1000.0f));
  EXPECT_EQ(Value(flat, NewContext()).ToFloat(), 10.0f);
}

// Input 2 of the switch picks input 0 when true and input 1 when false. The answer is a float
// whatever the chosen input holds, so a vector (4, 5, 6) comes out as its first component, 4.
TEST_F(AnimValueNodes, ScalarSwitchAndScalarToVector) {
  auto* choose = Make<zyn::AnimScalarSwitchNode>();
  Link(choose, 0, zyn::TypedValue::Float(3.0f));
  Link(choose, 1, VectorValue(4.0f, 5.0f, 6.0f));
  FixedValue* condition = Link(choose, 2, zyn::TypedValue::Bool(1));
  zyn::AnimInstanceContext* ctx = NewContext();
  EXPECT_EQ(Value(choose, ctx).ToFloat(), 3.0f);
  // The condition may be of another kind than bool: a float of 0 counts as false.
  condition->value = zyn::TypedValue::Float(0.0f);
  const zyn::TypedValue picked = Value(choose, ctx);
  EXPECT_EQ(picked.kind, zyn::TypedValue::kFloat);
  EXPECT_EQ(picked.ToFloat(), 4.0f);

  DropContexts();
  const zyn::ScalarToVectorData defaults = {{1.0f, 2.0f, 3.0f}};
  auto* make = Make<zyn::AnimScalarToVectorNode>(&defaults);
  // Only y is linked, so x and z must come from the record, and the fourth component must be 0.
  Link(make, 1, zyn::TypedValue::Float(-8.0f));
  ctx = NewContext();
  const zyn::TypedValue v = Value(make, ctx);
  EXPECT_EQ(v.kind, zyn::TypedValue::kVector);
  EXPECT_EQ(v.floats[0], 1.0f);
  EXPECT_EQ(v.floats[1], -8.0f);
  EXPECT_EQ(v.floats[2], 3.0f);
  EXPECT_EQ(v.floats[3], 0.0f);
  // A pin other than 0 answers a float, not a vector, so the kind changes as well as the value.
  EXPECT_EQ(Value(make, ctx, 1).kind, zyn::TypedValue::kFloat);
}

// The heading is the offset minus the vector's angle from +X in degrees, brought back into one
// turn: -170 - 90 = -260 becomes 100. For a vector along -X the answer must be +180, not -180.
TEST_F(AnimValueNodes, VectorHeadingMagnitudeAndSubtract) {
  struct Case {
    float offset;
    float x, y;
    float expected;
  } headings[] = {
      {0.0f, 1.0f, 0.0f, 0.0f},     {0.0f, 0.0f, 1.0f, -90.0f}, {90.0f, 0.0f, 1.0f, 0.0f},
      {0.0f, -1.0f, 0.0f, 180.0f},  {30.0f, 0.0f, 0.0f, 30.0f},  // a zero vector: angle 0
      {-170.0f, 0.0f, 1.0f, 100.0f},  // -260 wraps round
  };
  for (const Case& c : headings) {
    const zyn::VectorHeadingData data = {c.offset};
    auto* node = Make<zyn::AnimVectorHeadingNode>(&data);
    Link(node, 0, VectorValue(c.x, c.y, 0.0f));
    EXPECT_NEAR(Value(node, NewContext()).ToFloat(), c.expected, 1e-4f) << c.offset << " " << c.x << " " << c.y;
    DropContexts();
  }
  auto* length = Make<zyn::AnimVectorMagnitudeNode>();
  Link(length, 0, VectorValue(3.0f, 4.0f, 12.0f));
  // The length takes in all three components: sqrt(9 + 16 + 144) = 13. With x and y alone it would
  // be 5.
  EXPECT_FLOAT_EQ(Value(length, NewContext(), 5).ToFloat(), 13.0f);
  DropContexts();

  auto* subtract = Make<zyn::AnimVectorSubtractNode>();
  Link(subtract, 0, VectorValue(3.0f, 4.0f, 12.0f));
  // A float used as a vector fills x alone, so the subtraction changes x from 3 to 2 and leaves z
  // at 12.
  Link(subtract, 1, zyn::TypedValue::Float(1.0f));  // (1, 0, 0, 0)
  const zyn::TypedValue d = Value(subtract, NewContext());
  EXPECT_EQ(d.kind, zyn::TypedValue::kVector);
  EXPECT_EQ(d.floats[0], 2.0f);
  EXPECT_EQ(d.floats[2], 12.0f);
}

// The node may feed several consumers, so it counts activations per instance and passes on just
// the first. Advances are told apart by the update serial: 7, 7, 8 reach the input twice.
TEST_F(AnimValueNodes, VectorToScalarPicksAComponentAndForwardsToItsInputOnce) {
  auto* split = Make<zyn::AnimVectorToScalarNode>();
  FixedValue* input = Link(split, 0, VectorValue(3.0f, 4.0f, 5.0f));
  zyn::AnimInstanceContext* ctx = NewContext();
  zyn::AnimInstanceContext* other = NewContext();
  split->Activate(ctx);
  split->Activate(ctx);  // a second consumer
  split->Activate(other);
  EXPECT_EQ(input->activations, 2) << "once per instance";
  Advance(split, ctx, 10.0f, 7);
  Advance(split, ctx, 10.0f, 7);
  Advance(split, ctx, 10.0f, 8);
  EXPECT_EQ(input->advances, 2) << "once per update serial";
  const float expected[] = {3.0f, 4.0f, 5.0f, 0.0f};
  for (uint32_t pin = 0; pin < 4; ++pin) EXPECT_EQ(Value(split, ctx, pin).ToFloat(), expected[pin]) << pin;
  // The input sees one deactivation for the two calls, matching the single activation it got for
  // this instance. The other instance keeps its own count and is closed separately below.
  split->Deactivate(ctx);
  split->Deactivate(ctx);
  EXPECT_EQ(input->deactivations, 1);
  split->Deactivate(other);
}

/// Wind blowing along +X everywhere.
class SteadyWind final : public zyn::WindService {
 public:
  // The pointer is recorded before answering, and it may be null for a context without an owner.
  // The list borrows the instances and must not be read after they are gone.
  zyn::Vector3 WindAtInstance(const zyn::Instance* instance) override {
    asked.push_back(instance);
    return zyn::Vector3{2.0f, 0.0f, 0.0f, 0.0f};
  }
  std::vector<const zyn::Instance*> asked;
};

// Under a quarter turn about Z, the world wind (2, 0, 0) lies along the instance's Y axis. The
// test takes the size of Y alone and settles the direction by rotating the result back to world
// space.
TEST_F(AnimValueNodes, WindIsAskedAtTheInstanceAndTurnedIntoItsFrameWhenLocal) {
  SteadyWind wind;
  // Declared after the fake service, so this scope ends before the fake is destroyed. The other
  // tests that install a fake keep the same order.
  zyn::ScopedService<zyn::WindService> use(zyn::WindServiceSlot(), wind);
  zyn::Instance owner;
  owner.rotation = {0.0f, 0.0f, zyn::kHalfPi, zyn::kEulerOrderDefault};  // a quarter turn about Z
  const zyn::WindNodeData world = {0};
  const zyn::WindNodeData local = {1};
  auto* worldWind = Make<zyn::AnimWindNode>(&world);
  auto* localWind = Make<zyn::AnimWindNode>(&local);
  zyn::AnimInstanceContext* ctx = NewContext(&owner);
  const zyn::TypedValue w = Value(worldWind, ctx);
  EXPECT_EQ(w.kind, zyn::TypedValue::kVector);
  EXPECT_FLOAT_EQ(w.floats[0], 2.0f);
  const zyn::TypedValue l = Value(localWind, ctx);
  const zyn::Vector3 back = zyn::QuaternionRotate(owner.GetRotationQuaternion(), {l.floats[0], l.floats[1], l.floats[2], 0.0f});
  EXPECT_NEAR(back.x, 2.0f, 1e-5f) << "turning the local wind by the instance's rotation gives the world wind";
  EXPECT_NEAR(back.y, 0.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(l.floats[1]), 2.0f, 1e-5f);
  // Each node asks once per evaluation and passes the owner, including the local one, which turns
  // the wind only afterwards.
  EXPECT_EQ(wind.asked, (std::vector<const zyn::Instance*>{&owner, &owner}));
  // No owner: the wind at no instance, in world space.
  EXPECT_FLOAT_EQ(Value(localWind, NewContext()).floats[0], 2.0f);
}

}  // namespace test

namespace test {

// The game clock, stepped by the test.
struct AnimSteppedClock final : zyn::AnimGameClock {
  // Time stands still until a test adds to this, which lets the tests check that nodes act on
  // clock movement and not on the number of calls.
  uint32_t now = 1000;
  uint32_t Milliseconds() override { return now; }
};

// The smoothing runs in evaluation, driven by the clock, with no Advance call at all. Input 0 is
// the target and input 1 the largest change per frame; the range -180 to 180 is closed into a
// circle.
TEST_F(AnimValueNodes, DampenScalarTakesTheShortWayRoundAWrappedRange) {
  AnimSteppedClock clock;
  zyn::ScopedService<zyn::AnimGameClock> use(zyn::AnimGameClockSlot(), clock);
  const zyn::DampenScalarData range = {1, {}, -180.0f, 180.0f};
  auto* node = Make<zyn::DampenScalarNode>(&range);
  test::FixedValue* target = Link(node, 0, zyn::TypedValue::Float(170.0f));
  Link(node, 1, zyn::TypedValue::Float(5.0f));   // at most 5 a frame
  zyn::AnimInstanceContext* ctx = NewContext();
  node->Activate(ctx);
  // The first evaluation after activation takes the target as it is, with no approach from 0.
  EXPECT_FLOAT_EQ(Value(node, ctx).ToFloat(), 170.0f);
  target->value = zyn::TypedValue::Float(-170.0f);
  EXPECT_FLOAT_EQ(Value(node, ctx).ToFloat(), 170.0f) << "the clock has not moved";
  // 100 ms are three frames at 30 a second, so the limit is 3 x 5 = 15. From 170 that gives 185,
  // which wraps to -175.
  clock.now += 100;   // three frames: at most 15
  EXPECT_FLOAT_EQ(Value(node, ctx).ToFloat(), -175.0f) << "across 180, not back through 0";
  clock.now += 100;
  // The limit is 15 again but only 5 are left, so the value stops on the target and doesn't
  // overshoot.
  EXPECT_FLOAT_EQ(Value(node, ctx).ToFloat(), -170.0f);
  node->Deactivate(ctx);
}

// The base is the share of the distance kept per frame: with 0.5, one frame covers half of 10 and
// gives 5. A base of 0 goes straight to the target, subject to the speed limit. A base of 1 would
// never arrive, so it is held to 0.99 and covers 1 of 100.
TEST(DampenScalarStep, SmoothsLimitsAndNeverLoopsOnAnEmptyRange) {
  struct Case {
    const char* name;
    zyn::DampenScalarData data;
    float output, smoothed, target, speed, base, frames;
    float expected;
  };
  const Case cases[] = {
      {"half way by base 0.5", {0, {}, 0.0f, 0.0f}, 0.0f, 0.0f, 10.0f, 100.0f, 0.5f, 1.0f, 5.0f},
      {"a speed limit", {0, {}, 0.0f, 0.0f}, 0.0f, 0.0f, 10.0f, 2.0f, 0.0f, 1.0f, 2.0f},
      {"damping at most 0.99", {0, {}, 0.0f, 0.0f}, 0.0f, 0.0f, 100.0f, 1000.0f, 1.0f, 1.0f, 1.0f},
      {"a target past the range comes in", {1, {}, 0.0f, 10.0f}, 5.0f, 5.0f, 23.0f, 100.0f, 0.0f, 1.0f, 3.0f},
      {"a range of 0 does not wrap", {1, {}, 4.0f, 4.0f}, 0.0f, 0.0f, 9.0f, 100.0f, 0.0f, 1.0f, 9.0f},
  };
  for (const Case& c : cases) {
    // A fresh state per case, since Step takes it by pointer and a case must not start from the
    // last one's result. In the wrapping case the target 23 in a range of 0 to 10 becomes 3.
    zyn::DampenScalarNode::State state = {0, c.output, c.smoothed};
    EXPECT_NEAR(zyn::DampenScalarNode::Step(c.data, &state, c.target, c.speed, c.base, c.frames), c.expected, 1e-4f)
        << c.name;
  }
}

// Whole-number mode cuts both bounds down and includes both ends: 2.7 and 5.2 give 2, 3, 4 and 5,
// hence the modulus of 4. The global generator is saved first and restored at the end, so later
// tests see an undisturbed sequence.
TEST(RandomValueDraw, WholeNumbersFloatsAndAnEmptyRange) {
  const zyn::Random saved = zyn::GlobalRandom();
  // Drawing from a copy predicts the next number without moving the global generator that Draw
  // uses.
  zyn::Random copy = saved;
  const float expected = 2.0f + static_cast<float>(copy.Next() % 4);
  EXPECT_FLOAT_EQ(zyn::RandomValueNode::Draw(2.7f, 5.2f, true), expected) << "2 + (next mod 4)";
  const uint32_t high = zyn::GlobalRandom().high;
  // From 5 to 2 the count is 2 - 5 + 1 = -2. Returning early also avoids a modulus by zero or by a
  // negative number.
  EXPECT_FLOAT_EQ(zyn::RandomValueNode::Draw(5.0f, 2.0f, true), 5.0f) << "a count below 1: the minimum";
  EXPECT_EQ(zyn::GlobalRandom().high, high) << "nothing drawn";
  const float f = zyn::RandomValueNode::Draw(1.0f, 2.0f, false);
  EXPECT_GE(f, 1.0f);
  EXPECT_LE(f, 2.0f);
  zyn::GlobalRandom() = saved;
}

// Inputs 0 and 1 are the bounds and input 2 asks for whole numbers. With 1001 possible results, a
// wrongly repeated draw would match the first one only rarely.
TEST_F(AnimValueNodes, RandomValueDrawsOncePerActivation) {
  AnimSteppedClock clock;
  zyn::ScopedService<zyn::AnimGameClock> use(zyn::AnimGameClockSlot(), clock);
  const zyn::Random saved = zyn::GlobalRandom();
  auto* node = Make<zyn::RandomValueNode>();
  Link(node, 0, zyn::TypedValue::Float(0.0f));
  Link(node, 1, zyn::TypedValue::Float(1000.0f));
  Link(node, 2, zyn::TypedValue::Bool(true));
  zyn::AnimInstanceContext* ctx = NewContext();
  node->Activate(ctx);
  const float first = Value(node, ctx).ToFloat();
  Advance(node, ctx, 100.0f);
  EXPECT_EQ(Value(node, ctx).ToFloat(), first);
  EXPECT_EQ(Value(node, ctx, 1).ToFloat(), 0.0f);
  node->Deactivate(ctx);
  zyn::GlobalRandom() = saved;
}


// A layered player that counts what it is asked and evaluates every bone to a turn of 1 about x
// and a root motion of 2 along x.
struct CountingOldPlayers final : zyn::OldAnimationPlayers {
  uint32_t attached = 0;
  std::vector<float> advances;
  bool has = true;
  // The attempt is counted whether or not the owner has a player.
  bool Attach(zyn::Instance*) override { return ++attached, has; }
  void Advance(zyn::Instance*, float frameTime) override { advances.push_back(frameTime); }
  bool Evaluate(zyn::Instance*, zyn::AnimBoneTransform* bones, uint32_t count, zyn::Vector4* translation,
                zyn::Vector4* rotation) override {
    // Bones, translation and rotation stay untouched on failure, so the caller must go by the
    // result and not by the buffers.
    if (!has) return false;
    for (uint32_t b = 0; b < count; ++b) bones[b] = {{1.0f, 0, 0, 0}, {0, 0, 0, 0}, {1.0f, 1.0f, 1.0f, 0}};
    *translation = {2.0f, 0, 0, 0};
    *rotation = {0, 0, 0, 0};
    return true;
  }
};

// Three things hold back an update: a clock that hasn't moved since activation or the last update,
// a weight of 0, and, for the pose, an owner without a player. Each is tried with the other
// conditions met, so a failure points to one cause.
TEST_F(AnimValueNodes, OldAnimationSystemUpdatesOncePerTickAndAddsThePlayersPose) {
  AnimSteppedClock clock;
  CountingOldPlayers players;
  zyn::ScopedService<zyn::AnimGameClock> useClock(zyn::AnimGameClockSlot(), clock);
  zyn::ScopedService<zyn::OldAnimationPlayers> usePlayers(zyn::OldAnimationPlayersSlot(), players);
  auto* node = Make<zyn::OldAnimationSystemNode>();
  EXPECT_EQ(node->GetInputCount(), 0u);
  zyn::AnimInstanceContext* ctx = NewContext();
  node->Activate(ctx);
  EXPECT_EQ(players.attached, 1u);

  // Filled in by hand because the fixture's Advance leaves the weight at 0, which would suppress
  // the update under test.
  zyn::AnimAdvanceRecord advance = {};
  advance.step = 50.0f;
  advance.weight = 1.0f;
  node->Advance(ctx, advance);
  EXPECT_TRUE(players.advances.empty()) << "the clock has not moved since activation";
  clock.now += 16;
  node->Advance(ctx, advance);
  node->Advance(ctx, advance);
  ASSERT_EQ(players.advances.size(), 1u) << "once per clock tick";
  EXPECT_FLOAT_EQ(players.advances[0], 0.5f) << "graph steps are frames x 100";
  clock.now += 16;
  // The clock has just moved, so the weight is the only thing left that can stop this update.
  advance.weight = 0.0f;
  node->Advance(ctx, advance);
  EXPECT_EQ(players.advances.size(), 1u) << "no weight: no update";

  constexpr uint32_t kBones = 4;
  // The pose works in this memory and doesn't own it. The array is declared first so that it
  // outlives the pose, and it needs the alignment of PoseBuffer.
  alignas(zyn::PoseBuffer) uint8_t memory[zyn::PoseSlot::ExternalSize(kBones)];
  zyn::PoseSlot pose;
  pose.PlaceExternal(kBones, memory);
  pose.Reset(0.0f);
  pose.SetHoldsPose(true);
  zyn::AnimEvaluateRecord evaluate = {nullptr, 0.5f, &pose, kBones, 0};
  // The player's rotation is scaled by the weight and added to what the pose holds: 0 + 1 x 0.5 =
  // 0.5. A further unwanted add would show as 1 in the checks below.
  node->Evaluate(ctx, evaluate);
  for (uint32_t b = 0; b < kBones; ++b) EXPECT_FLOAT_EQ(pose.Transforms()[b].rotation.x, 0.5f) << b;

  players.has = false;   // an owner without a player adds nothing
  node->Evaluate(ctx, evaluate);
  EXPECT_FLOAT_EQ(pose.Transforms()[1].rotation.x, 0.5f);
  evaluate.weight = 0.0f;
  players.has = true;
  node->Evaluate(ctx, evaluate);
  EXPECT_FLOAT_EQ(pose.Transforms()[1].rotation.x, 0.5f) << "no weight: nothing added";
  pose.Release();
  node->Deactivate(ctx);
}

// Worked times: 10 across at speed 5 takes 2; falling 5 under gravity 10 takes sqrt(2 x 5 / 10) =
// 1; jumping at 10 and landing level takes 2 x 10 / 10 = 2. A target too high to reach uses the
// size of the height, sqrt(2 x 10 / 10). The fall of 2000 would take 20 and is cut to 3.
TEST(InAirTimeToTargetTime, RunsFallsAndJumpsTakeTheirTime) {
  struct Case {
    const char* name;
    float vx, vz, gravity, targetX, targetZ;
    float expected;
  };
  const Case cases[] = {
      {"running across", 5.0f, 0.0f, -10.0f, 10.0f, 0.0f, 2.0f},
      {"falling 5", 0.0f, 0.0f, -10.0f, 0.0f, -5.0f, 1.0f},
      {"up and back down", 0.0f, 10.0f, -10.0f, 0.0f, 0.0f, 2.0f},
      {"out of reach above", 0.0f, 0.0f, -10.0f, 0.0f, 10.0f, std::sqrt(2.0f)},
      {"no gravity: the minimum", 0.0f, 0.0f, 0.0f, 0.0f, -5.0f, 0.25f},
      {"clamped to the maximum", 0.5f, 0.0f, -10.0f, 0.0f, -2000.0f, 3.0f},
  };
  const zyn::InAirTimeToTargetData range = {0.25f, 3.0f};
  for (const Case& c : cases) {
    zyn::AnimPlayerJumpState s = {};
    s.velocity = {c.vx, 0.0f, c.vz, 0.0f};
    s.gravity = c.gravity;
    s.hasTarget = true;
    s.target = {c.targetX, 0.0f, c.targetZ, 0.0f};
    // The start position is the origin, so the target coordinates in the table are the distances
    // themselves.
    EXPECT_NEAR(zyn::InAirTimeToTargetNode::JumpTime(s, {0.0f, 0.0f, 0.0f, 0.0f}, range), c.expected, 1e-4f) << c.name;
  }
}

// One player record, counting what the node asks of it.
struct AnimFakeJumps final : zyn::AnimPlayerJumps {
  zyn::AnimPlayerJumpState state = {};
  int finds = 0;
  // Starts at a value outside the node's range of 0 to 10, so a time that was never stored can't
  // pass for a real one.
  float stored = -1.0f;
  bool Find(zyn::Instance*, zyn::AnimPlayerJumpState* out) override {
    ++finds;
    *out = state;
    return true;
  }
  void StoreInAirTime(zyn::Instance*, float time) override { stored = time; }
};

// The node has three sources: no player record gives 0, a player owned here has its time computed
// and stored, and a player owned elsewhere gives the stored time. Activating again between the
// parts is needed, since the answer is kept for the whole activation.
TEST_F(AnimValueNodes, InAirTimeIsComputedOncePerActivationOrTakenFromTheOwner) {
  const zyn::InAirTimeToTargetData range = {0.0f, 10.0f};
  auto* node = Make<zyn::InAirTimeToTargetNode>(&range);
  zyn::AnimInstanceContext* ctx = NewContext();
  node->Activate(ctx);
  EXPECT_EQ(Value(node, ctx).ToFloat(), 0.0f) << "no player record";
  node->Deactivate(ctx);

  AnimFakeJumps jumps;
  zyn::ScopedService<zyn::AnimPlayerJumps> use(zyn::AnimPlayerJumpsSlot(), jumps);
  jumps.state.hasTarget = true;
  jumps.state.ownedHere = true;
  jumps.state.gravity = -10.0f;
  jumps.state.target = {0.0f, 0.0f, -5.0f, 0.0f};
  node->Activate(ctx);
  EXPECT_FLOAT_EQ(Value(node, ctx).ToFloat(), 1.0f);
  EXPECT_FLOAT_EQ(Value(node, ctx).ToFloat(), 1.0f);
  // Two evaluations but one lookup: the second answer comes from the kept value.
  EXPECT_EQ(jumps.finds, 1) << "once per activation";
  EXPECT_FLOAT_EQ(jumps.stored, 1.0f) << "stored for the other peers";
  node->Deactivate(ctx);

  jumps.state.ownedHere = false;
  // Differs from the 1 that the same jump would compute, which proves the stored time was taken.
  jumps.state.storedInAirTime = 0.75f;
  node->Activate(ctx);
  EXPECT_FLOAT_EQ(Value(node, ctx).ToFloat(), 0.75f) << "another peer's player";
  node->Deactivate(ctx);
}


// The unit is half turns, so a quarter turn reads 0.5. An identity bone faces -y, and a camera
// along +x is on the positive side.
TEST(CameraVsBoneYawOffset, HalfTurnsBetweenTheCameraAndTheBone) {
  zyn::Matrix identity;
  identity.SetIdentity();
  struct Case {
    zyn::Vector3 camera;
    float expected;
  };
  const Case cases[] = {{{0.0f, -1.0f, 0.0f, 0.0f}, 0.0f}, {{1.0f, 0.0f, 0.0f, 0.0f}, 0.5f}, {{-1.0f, 0.0f, 0.0f, 0.0f}, -0.5f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(zyn::AnimCameraVsBoneYawOffsetNode::YawOffset(c.camera, identity), c.expected, 1e-3f) << c.camera.x;
  }
  // Exactly opposite, +1 and -1 mean the same direction, so the sign is left out of the check.
  EXPECT_NEAR(std::fabs(zyn::AnimCameraVsBoneYawOffsetNode::YawOffset({0.0f, 1.0f, 0.0f, 0.0f}, identity)), 1.0f, 1e-3f)
      << "against the bone";
  zyn::Matrix turned;
  turned.FromQuaternion(zyn::Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f, 0.0f}, 1.5707964f));
  // A bone turned a quarter about z faces +x: a camera along +x looks along it.
  EXPECT_NEAR(zyn::AnimCameraVsBoneYawOffsetNode::YawOffset({1.0f, 0.0f, 0.0f, 0.0f}, turned), 0.0f, 1e-3f);
}

struct AnimFakeCamera final : zyn::AnimCameraView {
  bool CameraForward(zyn::Instance*, zyn::Vector3* forward) override {
    *forward = {1.0f, 0.0f, 0.0f, 0.0f};
    return true;
  }
  // The matrix is filled even for a bone that isn't found. A node that ignored the result would
  // answer 0.5 for bone 5 instead of the expected 0.
  bool BoneMatrix(zyn::Instance*, int32_t bone, zyn::Matrix* matrix) override {
    matrix->SetIdentity();
    return bone == 2;
  }
};

// Both nodes are made before the context and differ only in their bone. The first evaluation runs
// before any camera service is installed; the later ones use the fake, which finds bone 2 and
// refuses bone 5.
TEST_F(AnimValueNodes, CameraVsBoneYawOffsetAnswersZeroWithoutACameraOrBone) {
  const zyn::CameraVsBoneYawOffsetData bone2 = {2}, bone5 = {5};
  auto* node = Make<zyn::AnimCameraVsBoneYawOffsetNode>(&bone2);
  auto* other = Make<zyn::AnimCameraVsBoneYawOffsetNode>(&bone5);
  zyn::AnimInstanceContext* ctx = NewContext();
  EXPECT_EQ(Value(node, ctx).ToFloat(), 0.0f) << "no camera";
  AnimFakeCamera camera;
  zyn::ScopedService<zyn::AnimCameraView> use(zyn::AnimCameraViewSlot(), camera);
  EXPECT_NEAR(Value(node, ctx).ToFloat(), 0.5f, 1e-3f);
  EXPECT_EQ(Value(node, ctx, 1).ToFloat(), 0.0f);
  EXPECT_EQ(Value(other, ctx).ToFloat(), 0.0f) << "no such bone";
}

}  // namespace test
