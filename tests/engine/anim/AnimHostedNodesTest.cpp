// The hosting nodes over a graph set with two hosted graphs ("*HOSTEDROOT*" roots) and an owner
// answering the hosted questions: restart rules, the rest pose without a graph, AutoHosted's
// number, and HostedOverlay's blends, the cut blend-out, the record weight and two instances
// reading their own base pose through one shared hosted graph.

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/AnimGraphSet.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/states/AnimStateTransition.h"
#include "engine/anim/nodes/poses/AnimHostedNode.h"
#include "engine/anim/nodes/poses/AnimHostedOverlayNode.h"
#include "engine/instance/Instance.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"
#include "tests/engine/anim/PoseTestSupport.h"

namespace test {

// One pin name for the output of each graph here and for the pose input of the graph that reads
// the base.
constexpr uint16_t kHostedPoseName = 140;

/// A hosted graph whose one state reads its group's pose input (the base) through a recorder.
packer::AnimStateGraphSource ReadsTheBase() {
  auto group = std::make_shared<packer::AnimGroupSource>();
  group->nodes.push_back(RecorderRecord("reader", 1, 1));
  packer::AnimValueDeclSource pose;
  pose.pinName = kHostedPoseName;
  // Kind 0 declares a pose, unlike the kind 1 that FloatDecl writes.
  pose.kind = 0;
  group->inputs.push_back(pose);
  group->outputs.push_back(FloatDecl(kHostedPoseName, 0.0f));
  // Group input 0 feeds the reader, and the reader feeds group output 0. The group's own pin index
  // means its inputs on the source side and its outputs on the target side.
  group->links = {{packer::kAnimGroupPins, 0, 0, 0}, {0, 0, packer::kAnimGroupPins, 0}};
  packer::AnimStateGraphSource graph;
  packer::AnimStateSource state;
  state.name = "over";
  state.group = group;
  graph.states.push_back(state);
  return graph;
}

/// An object whose hosted graph 0 adds 5 everywhere and hosted graph 1 passes the base on.
struct HostedObject {
  HostedObject() : data(Layout()), set(data.Source(0)) {}
  static packer::ByteLayout Layout() {
    packer::ByteLayout out;
    // The first append into an empty layout lands at offset 0, which is why the constructor can
    // pass 0 to Source.
    const uint32_t object = out.Append(packer::kAnimObjectGraphWordsEnd);
    packer::WriteAnimGraphLists(out, object, {OneStateGraph(ConstantPoseRecord("still", 1.0f), kHostedPoseName)},
                                {OneStateGraph(ConstantPoseRecord("five", 5.0f), kHostedPoseName), ReadsTheBase()},
                                nullptr, nullptr);
    return out;
  }
  // Declared before the set, which points into this memory: it is built first and freed last.
  PlacedGraphData data;
  zyn::AnimGraphSet set;
};

/// A base pose adding its owner's position x into every translation float.
class OwnerBase final : public zyn::AnimPipelineNode {
 public:
  explicit OwnerBase(zyn::AnimGraph* graph) : AnimPipelineNode(graph, 1, 0, 0) {}
  void Evaluate(zyn::AnimInstanceContext* ctx, const zyn::AnimEvaluateRecord& record) override {
    // Reads the owner from the context, so one node gives each instance its own base; without an
    // owner the value is 0.
    const float v = ctx->owner != nullptr ? ctx->owner->position.x : 0.0f;
    PlacedPose pose(record.pose->BoneCount());
    pose.slot.Reset(1.0f);
    for (uint32_t i = 0; i < pose.slot.BoneCount(); ++i) pose.slot.Transforms()[i].translation = {v, v, v, 0.0f};
    pose.slot.SetHoldsPose(true);
    record.pose->Combine(pose.slot, nullptr, zyn::PoseSlot::kAdd, record.ranges, record.weight);
  }
  // Only counts. The count is a member, so it sums the calls from all contexts.
  void Advance(zyn::AnimInstanceContext*, const zyn::AnimAdvanceRecord&) override { ++advances; }
  int advances = 0;
};

// Holds one graph into which tests place nodes by hand, and a component whose owner answers the
// nodes' questions. Tests steer a node by changing the answer and then advancing or activating it.
class AnimHosting : public ::testing::Test {
 protected:
  static constexpr uint32_t kBones = 4;
  AnimHosting() : graph(&object.set, 0, false), chain(kBones) {
    component.skeleton = &chain.skeleton;
    // Captures the fixture and reads its fields at call time, so a new answer takes effect at the
    // next question.
    component.owner = [this](uint32_t kind, void* data, int32_t) {
      auto* question = static_cast<zyn::AnimHostedQuestion*>(data);
      // Taking the graph adds a use that passes to the asking node, which has to release it. With
      // answer -1 the question's graph is left untouched.
      if (kind == zyn::kAnimNotifyHostedGraph && answer >= 0) {
        question->graph = object.set.GetHostedGraph(static_cast<uint32_t>(answer));
      }
      if (kind == zyn::kAnimNotifyHostedSource) {
        // The int serves only as an address to recognise; its value is never read.
        question->source = &source;
        question->sourceComponent = sourceComponent;
      }
    };
  }
  ~AnimHosting() override {
    // Contexts go in the destructor body, while the graph, component and hosted set they refer to
    // are still alive as members.
    for (zyn::AnimInstanceContext* ctx : contexts) zyn::AnimInstanceContext::Destroy(ctx);
    RecordedCalls().clear();  // the hosted graphs' recorders report their release too
  }
  // Places the node in the graph's own memory. Tests make their nodes before any context, since a
  // node's constructor may reserve an instance block, as ClockNode does.
  template <class T, class... Args>
  T* Make(Args&&... args) {
    return new (graph.Memory().Alloc(sizeof(T))) T(&graph, std::forward<Args>(args)...);
  }
  zyn::AnimInstanceContext* NewContext(zyn::Instance* owner = nullptr) {
    contexts.push_back(graph.CreateContext(owner, &component));
    return contexts.back();
  }
  static void Advance(zyn::IAnimGraphNode* node, zyn::AnimInstanceContext* ctx, float step) {
    zyn::AnimAdvanceRecord record = {};
    record.step = step;
    record.weight = 1.0f;
    node->Advance(ctx, record);
  }
  // Evaluates into an empty slot and answers bone 1's translation x.
  float Pose(zyn::IAnimGraphNode* node, zyn::AnimInstanceContext* ctx, float weight = 1.0f) {
    PlacedPose out(kBones);
    // Starts from zero, so the number read back is the node's own result and not a leftover.
    out.slot.Reset(0.0f);
    node->Evaluate(ctx, {nullptr, weight, &out.slot, static_cast<uint8_t>(kBones), 0});
    return out.slot.Transforms()[1].translation.x;
  }
  // Member order matters: the graph is built from this object's set, so the object must come first
  // and be destroyed later.
  HostedObject object;
  zyn::AnimGraph graph;
  ChainSkeleton chain;
  FakeComponent component;
  int answer = 0;  // the hosted graph the owner names (-1: none)
  int source = 0;
  FakeComponent* sourceComponent = nullptr;
  std::vector<zyn::AnimInstanceContext*> contexts;
};

TEST_F(AnimHosting, AHostedNodeKeepsTheGraphItsOwnerKeepsNamingAndReleasesEveryOtherUse) {
  const zyn::HostedData data = {3, 1};
  // The second field is the restart-on-change flag, set here and cleared in the test that expects
  // the graph to be kept.
  auto* node = Make<zyn::AnimHostedNode>(&data);
  zyn::AnimInstanceContext* ctx = NewContext();
  node->Activate(ctx);
  zyn::AnimInstanceContext* hosted = node->InstanceBlock(ctx)->hosted;
  ASSERT_NE(hosted, nullptr);
  EXPECT_EQ(hosted->user, &source) << "the source object the owner names";
  zyn::AnimGraph* five = node->InstanceBlock(ctx)->graph;
  EXPECT_EQ(five->UseCount(), 1u);
  // Each advance asks the owner again, and each answer carries a new use. Were they not released,
  // the count would stand at 4 after three advances.
  for (int i = 0; i < 3; ++i) Advance(node, ctx, 10.0f);
  EXPECT_EQ(node->InstanceBlock(ctx)->hosted, hosted) << "the same answer never restarts";
  EXPECT_EQ(five->UseCount(), 1u) << "the answers not kept are released";
  EXPECT_FLOAT_EQ(Pose(node, ctx), 5.0f);
  // The link is looked up per context and leads straight to the root of the hosted graph.
  EXPECT_EQ(node->GetInputLink(ctx, 0)->node, five->Root());

  answer = -1;  // restart on change: the graph goes, the rest pose comes
  Advance(node, ctx, 10.0f);
  EXPECT_EQ(node->InstanceBlock(ctx)->graph, nullptr);
  // With no graph the node gives the rest pose, so bone 1 sits at its pivot from the skeleton.
  EXPECT_FLOAT_EQ(Pose(node, ctx), chain.segments[1].pivot[0]);
  EXPECT_EQ(node->GetTimeRemaining(ctx, {0, 0, -1, 0}), zyn::kAnimTimeUnlimited);
  EXPECT_EQ(node->HandleRequest(ctx, 4, 0, nullptr), 0);
  // A node left without a graph still asks, so a later answer brings it back.
  answer = 1;
  Advance(node, ctx, 10.0f);
  EXPECT_NE(node->InstanceBlock(ctx)->graph, nullptr);
  node->Deactivate(ctx);
  // Counts the graphs the object lists, so releasing the uses does not change it.
  EXPECT_EQ(object.set.HostedCount(), 2u);
}

TEST_F(AnimHosting, ActivatedTwiceTheNodeLetsTheFirstHostedGraphGo) {
  const zyn::HostedData data = {3, 1};
  auto* node = Make<zyn::AnimHostedNode>(&data);
  zyn::AnimInstanceContext* ctx = NewContext();
  node->Activate(ctx);
  ASSERT_NE(node->InstanceBlock(ctx)->graph, nullptr);
  answer = 1;
  // The second activation overwrites the block, so it has to release the graph held there first,
  // or that use would be lost.
  node->Activate(ctx);  // no deactivation in between
  zyn::AnimGraph* second = node->InstanceBlock(ctx)->graph;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->UseCount(), 1u);
  node->Deactivate(ctx);
  // Both graphs are back to the set's own (none kept): taking one builds it anew with one use.
  zyn::AnimGraph* again = object.set.GetHostedGraph(0);
  // Had the first use leaked, this would read 2: the lost use plus the one just taken.
  EXPECT_EQ(again->UseCount(), 1u) << "the first activation's use was given back";
  again->Release();
}

TEST_F(AnimHosting, WithoutRestartOnChangeANullAnswerKeepsTheGraphAndAutoHostedTakesItsNumber) {
  const zyn::HostedData keep = {3, 0};
  const zyn::AutoHostedData second = {1, 0};
  // Number 7 lies past the two hosted graphs of the object, so this node ends up with none and
  // shows the rest pose.
  const zyn::AutoHostedData past = {7, 0};
  auto* node = Make<zyn::AnimHostedNode>(&keep);
  auto* automatic = Make<zyn::AnimAutoHostedNode>(&second);
  auto* empty = Make<zyn::AnimAutoHostedNode>(&past);
  zyn::AnimInstanceContext* ctx = NewContext();
  node->Activate(ctx);
  // A null answer and then a different graph both leave the first graph running, since the flag is
  // clear; the pose stays 5 instead of dropping to the rest pose.
  answer = -1;
  Advance(node, ctx, 10.0f);
  EXPECT_FLOAT_EQ(Pose(node, ctx), 5.0f) << "kept";
  answer = 1;
  Advance(node, ctx, 10.0f);
  EXPECT_FLOAT_EQ(Pose(node, ctx), 5.0f) << "no restart without the flag: still the first graph";

  automatic->Activate(ctx);
  EXPECT_EQ(automatic->InstanceBlock(ctx)->hosted->user, nullptr) << "no source object";
  EXPECT_EQ(automatic->InstanceBlock(ctx)->graph, object.set.GetHostedGraph(1));
  object.set.GetHostedGraph(1)->Release();
  object.set.GetHostedGraph(1)->Release();
  empty->Activate(ctx);
  EXPECT_EQ(empty->InstanceBlock(ctx)->graph, nullptr);
  EXPECT_FLOAT_EQ(Pose(empty, ctx), chain.segments[1].pivot[0]);
  for (zyn::IAnimGraphNode* n : {static_cast<zyn::IAnimGraphNode*>(node), static_cast<zyn::IAnimGraphNode*>(automatic),
                                 static_cast<zyn::IAnimGraphNode*>(empty)})
    n->Deactivate(ctx);
}

// Adds an overlay node whose input 0 is an OwnerBase, so the expected values can be worked out
// from the owner's position x.
class HostedOverlayFixture : public AnimHosting {
 protected:
  zyn::AnimHostedOverlayNode* Overlay() {
    auto* node = Make<zyn::AnimHostedOverlayNode>(&data);
    base = Make<OwnerBase>();
    const zyn::AnimNodeLink link = {base, 0};
    // Set without a context, before one exists; the contexts created later all read this base.
    node->SetInputLink(nullptr, 0, &link);
    return node;
  }
  zyn::HostedOverlayData data = {6, 0, 10.0f};  // default blend: 10 frames
  OwnerBase* base = nullptr;
};

TEST_F(HostedOverlayFixture, ExchangingTheGraphBlendsTheOldOneOutWhileTheNewOneBlendsIn) {
  zyn::AnimHostedOverlayNode* node = Overlay();
  zyn::Instance owner;
  owner.position.x = 1.0f;
  zyn::AnimInstanceContext* ctx = NewContext(&owner);
  node->Activate(ctx);
  // At full weight the hosted pose replaces the base instead of adding to it: 5, not 6.
  EXPECT_FLOAT_EQ(Pose(node, ctx), 5.0f) << "hosted from activation on: no blend in";
  answer = 1;  // the graph reading the base
  // Ten frames last 1000 units, so 500 brings both blends to one half.
  Advance(node, ctx, 500.0f);
  // Base 1; the leaving pose 5 blended over at 0.5, then the new graph's 1 at 0.5.
  EXPECT_FLOAT_EQ(Pose(node, ctx), 2.0f);
  EXPECT_FLOAT_EQ(Pose(node, ctx, 0.5f), 1.0f) << "the finished result at half weight";
  // The total is now 1000, so both blends are over and only the new graph's copy of the base
  // remains.
  Advance(node, ctx, 500.0f);
  EXPECT_FLOAT_EQ(Pose(node, ctx), 1.0f) << "blended in and out";
  EXPECT_GE(base->advances, 1) << "the base advances through the hosted graph's pose input";
  answer = -1;
  Advance(node, ctx, 250.0f);
  // No graph: the base, with the leaving pose (1) blended over: 1.
  EXPECT_FLOAT_EQ(Pose(node, ctx), 1.0f);
  node->Deactivate(ctx);
}

TEST_F(HostedOverlayFixture, ActivatedTwiceTheOverlayLetsTheFirstHostedGraphGo) {
  zyn::AnimHostedOverlayNode* node = Overlay();
  zyn::AnimInstanceContext* ctx = NewContext();
  node->Activate(ctx);
  answer = 1;
  node->Activate(ctx);  // no deactivation in between
  // A result of 5 would mean that the first graph still took part.
  EXPECT_FLOAT_EQ(Pose(node, ctx), 0.0f) << "the second graph reads the base (no owner: 0)";
  node->Deactivate(ctx);
  zyn::AnimGraph* first = object.set.GetHostedGraph(0);
  EXPECT_EQ(first->UseCount(), 1u) << "the first activation's use was given back";
  first->Release();
}

TEST_F(HostedOverlayFixture, ABlendOutLongerThanTheNewBlendInIsCutToItAndBlendRecordsComeFromTheSource) {
  FakeComponent other;
  // Blend times are in frames of 100 units: 4 frames in give 400 and 20 frames out give 2000.
  const zyn::AnimBlendParams in = {0, 0, 0.0f, 4.0f, nullptr, 0};
  const zyn::AnimBlendParams out = {0, 0, 0.0f, 20.0f, nullptr, 0};
  other.hostedStart = &in;
  other.hostedEnd = &out;
  sourceComponent = &other;
  zyn::AnimHostedOverlayNode* node = Overlay();
  zyn::AnimInstanceContext* ctx = NewContext();
  node->Activate(ctx);
  // Activation asks the source's component twice, both times with the key 6 from the fixture's
  // data.
  EXPECT_EQ(other.hostedBlendKeys, (std::vector<int32_t>{6, 6}));
  answer = 1;
  Advance(node, ctx, 100.0f);
  const zyn::AnimHostedOverlayNode::Block* block = node->InstanceBlock(ctx);
  // The leaving graph brings its own 2000, but the new graph is fully in after 400, so the
  // blend-out takes the smaller of the two.
  EXPECT_FLOAT_EQ(block->blendOutDuration, 400.0f) << "2000 cut to the new blend-in's 400";
  EXPECT_FLOAT_EQ(block->blendInElapsed, 100.0f);
  // 100 + 300 reaches 400, the end of both blends.
  Advance(node, ctx, 300.0f);
  EXPECT_FLOAT_EQ(Pose(node, ctx), 0.0f) << "base 0 everywhere once both blends ended";
  node->Deactivate(ctx);

  sourceComponent = nullptr;  // a source without an animated component: the default time
  answer = 0;
  node->Activate(ctx);
  answer = 1;
  Advance(node, ctx, 100.0f);
  // Both blends now use the default 10 frames, so nothing is cut and the full 1000 stays.
  EXPECT_FLOAT_EQ(node->InstanceBlock(ctx)->blendOutDuration, 1000.0f);
  node->Deactivate(ctx);
}

TEST_F(HostedOverlayFixture, TwoInstancesReadTheirOwnBaseThroughOneSharedHostedGraph) {
  zyn::AnimHostedOverlayNode* node = Overlay();
  zyn::Instance first, second;
  first.position.x = 1.0f;
  second.position.x = 7.0f;
  answer = 1;
  zyn::AnimInstanceContext* a = NewContext(&first);
  zyn::AnimInstanceContext* b = NewContext(&second);
  node->Activate(a);
  node->Activate(b);
  // Both contexts hold the same graph object, so the link to the base must be kept per context; a
  // link stored in the graph would give both instances the same value.
  EXPECT_EQ(node->InstanceBlock(a)->graph, node->InstanceBlock(b)->graph);
  EXPECT_FLOAT_EQ(Pose(node, a), 1.0f);
  EXPECT_FLOAT_EQ(Pose(node, b), 7.0f);
  node->Deactivate(a);
  // Deactivating the first context must remove only its own link and its own use of the shared
  // graph.
  EXPECT_FLOAT_EQ(Pose(node, b), 7.0f) << "the other instance keeps its connection";
  node->Deactivate(b);
}

}  // namespace test

namespace test {

TEST(AnimHostingDepth, AHostedGraphHostingItselfStopsAtTheDepthLimit) {
  // Its parameters pick hosted graph 0, and hosted graph 0 is built from this same node, so each
  // level would host the next without end.
  const packer::AnimNodeSource self{"self", 0, zyn::AnimAutoHostedNode::kTypeName, 0, {0, 0}, nullptr, nullptr};
  packer::ByteLayout layout;
  const uint32_t object = layout.Append(packer::kAnimObjectGraphWordsEnd);
  packer::WriteAnimGraphLists(layout, object, {OneStateGraph(self, kHostedPoseName)},
                              {OneStateGraph(self, kHostedPoseName)}, nullptr, nullptr);
  PlacedGraphData data(layout);
  zyn::AnimGraphSet set(data.Source(0));
  zyn::AnimGraph* graph = set.GetGraph(0);
  ASSERT_NE(graph->Root(), nullptr);
  FakeComponent component;
  zyn::AnimInstanceContext* ctx = graph->CreateContext(nullptr, &component);
  // Activation descends level by level, each taking one use of the hosted graph, until the depth
  // limit refuses the next.
  graph->Root()->Activate(ctx);
  zyn::AnimGraph* hosted = set.GetHostedGraph(0);
  // The extra one is the use the test took on the line before, which it gives back right after.
  EXPECT_EQ(hosted->UseCount(), zyn::kMaxHostingDepth + 1) << "one use per level, then no deeper";
  hosted->Release();
  zyn::AnimAdvanceRecord record = {};
  record.step = 10.0f;
  // Advance and Deactivate walk the same nested chain, so they have to end at the last level too.
  graph->Root()->Advance(ctx, record);
  graph->Root()->Deactivate(ctx);
  // The context goes before the graph that created it, and the last release gives back the use
  // taken by GetGraph.
  zyn::AnimInstanceContext::Destroy(ctx);
  graph->Release();
}

}  // namespace test
