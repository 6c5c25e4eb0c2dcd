// The node registry and graph building: registration, groups, links, state graphs, merged
// names, transitions, graph slots, and the data the builder rejects (no root).

#include <gtest/gtest.h>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphCheck.h"
#include "engine/anim/graph/AnimGraphSet.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/states/AnimStateGraph.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"

namespace test {
namespace {

// The tests describe graphs as packer sources, place them in memory as object data and ask an
// AnimGraphSet for the built graph, then walk its root, links and transitions. GetGraph counts a
// use on each call, so a test gives back with Release what it took. Data the builder refuses still
// yields a graph object, but one with a null root. The last tests go a level lower: they write a
// ByteLayout by hand, damage single fields or shorten the extent, and call CheckAnimGraphData
// directly.
constexpr uint16_t kPose = 101;  // symbol ids of pins (ids the symbol table does not hold)
constexpr uint16_t kSpeed = 102;
constexpr uint16_t kAim = 103;

// These two factories exist for their addresses only: the registry test compares the pointers and
// builds no graph while either is registered.
void NoFactory(zyn::AnimGraphAllocator*, zyn::AnimNodeLinks*, zyn::AnimGraph*, const char*, const uint32_t*) {}
void OtherFactory(zyn::AnimGraphAllocator*, zyn::AnimNodeLinks*, zyn::AnimGraph*, const char*, const uint32_t*) {}

// The cast is unchecked and relies on the root being built from a state graph record. A null root
// stays null through it, so callers can test the result.
zyn::AnimStateGraph* RootOf(zyn::AnimGraph* graph) { return static_cast<zyn::AnimStateGraph*>(graph->Root()); }

// The registry is shared by the whole test program, so this test has to leave it as it found it.
TEST(AnimNodeRegistry, NamesDifferingInCaseAreOneEntryAndTheLaterFactoryWins) {
  zyn::AnimNodeRegistry& registry = zyn::AnimNodeRegistry::Get();
  const uint32_t count = registry.Entries().Count();
  // Kept so that the real factory can be put back below; the graph tests need it to build their
  // recorder nodes.
  const zyn::AnimNodeFactory original = registry.Find(zyn::AnimNodeRegistry::KeyOf(kRecorderType));
  ASSERT_NE(original, nullptr);
  registry.Register("TESTRECORDER", &NoFactory);
  registry.Register("testrecorder", &OtherFactory);
  // Both spellings share the key of kRecorderType, so two registrations add no entry and the
  // second one replaces the first.
  EXPECT_EQ(registry.Entries().Count(), count);
  EXPECT_EQ(registry.Find(zyn::AnimNodeRegistry::KeyOf(kRecorderType)), &OtherFactory);
  registry.Register(kRecorderType, original);
  // Strictly rising keys prove two things at once: the entries are sorted, and no key occurs
  // twice. Starting at 1 keeps the unsigned i - 1 from wrapping.
  for (uint32_t i = 1; i < registry.Entries().Count(); ++i) {
    EXPECT_LT(registry.Entries()[i - 1].key, registry.Entries()[i].key);
  }
  EXPECT_EQ(registry.Find(zyn::AnimNodeRegistry::KeyOf("NeverRegistered")), nullptr);
  EXPECT_NE(registry.Find(zyn::AnimNodeRegistry::KeyOf(kConstantPoseType)), nullptr);
}

TEST(AnimGraphBuild, AOneStateGraphHasTheStateGraphAsRootAndTheGroupOutputAsInitialNode) {
  packer::AnimStateGraphSource source = OneStateGraph(RecorderRecord("walk", 1, 0), kPose);
  // A marker byte in the state's settings block; reading 7 back at the same offset shows that the
  // node was handed this state's settings.
  source.states[0].settings[14] = 7;
  GraphObject object({source});
  zyn::AnimGraph* graph = object.set.GetGraph(0);
  ASSERT_NE(graph, nullptr);
  zyn::AnimStateGraph* root = RootOf(graph);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->OutputCount(), 1u);
  EXPECT_EQ(root->OutputName(0), kPose);
  // The initial node of a group state is the node linked to the group's output 0, here the
  // recorder itself, which is what makes the cast valid.
  auto* initial = static_cast<RecorderNode*>(root->InitialNode());
  ASSERT_NE(initial, nullptr);
  EXPECT_STREQ(initial->Name(), "walk");
  const auto* settings = static_cast<const uint8_t*>(initial->StateSettings());
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings[14], 7);
  graph->Release();
}

TEST(AnimGraphBuild, LinksFeedInputsThroughGroupsAndGroupInputsBecomeInputNodes) {
  // Group: recorder "mix" (2 inputs) fed by constant "a" and by the group's named input.
  auto group = std::make_shared<packer::AnimGroupSource>();
  // Links name nodes by their position in this list: "a" is 0 and "mix" is 1.
  group->nodes = {ConstantPoseRecord("a", 1.0f), RecorderRecord("mix", 1, 2)};
  group->inputs = {FloatDecl(kSpeed, 0.5f)};
  group->outputs = {FloatDecl(kPose, 0.0f)};
  // A link reads source node, source pin, target node, target pin. So a's output goes to mix's
  // input 0, the group's input 0 to mix's input 1, and mix's output to the group's output 0.
  // kAnimGroupPins stands for the group's inputs when it is the source and for its outputs when it
  // is the target.
  group->links = {{0, 0, 1, 0}, {packer::kAnimGroupPins, 0, 1, 1}, {1, 0, packer::kAnimGroupPins, 0}};
  packer::AnimStateGraphSource source;
  source.states.push_back({"s", 0, group, nullptr, {}, 0, {}, 0, {}});
  GraphObject object({source});
  zyn::AnimGraph* graph = object.set.GetGraph(0);
  ASSERT_NE(graph->Root(), nullptr);
  auto* mix = static_cast<RecorderNode*>(RootOf(graph)->InitialNode());
  zyn::AnimNodeLink* first = mix->GetInputLink(nullptr, 0);
  zyn::AnimNodeLink* second = mix->GetInputLink(nullptr, 1);
  ASSERT_NE(first->node, nullptr);
  ASSERT_NE(second->node, nullptr);
  zyn::TypedValue value;
  second->node->EvaluateValue(&value, second->pin, nullptr);  // an unbound group input: its default
  EXPECT_EQ(value.kind, zyn::TypedValue::kFloat);
  EXPECT_EQ(value.floats[0], 0.5f);
  // The input declared inside the group also surfaces on the root under the same name, and the
  // constant node adds none.
  EXPECT_EQ(RootOf(graph)->InputCount(), 1u);
  EXPECT_EQ(RootOf(graph)->InputName(0), kSpeed);
  graph->Release();
}

// Two states declare kSpeed with defaults 1 and 2. The root merges them into one input and keeps
// the 1 of the earlier state, so the order of the states decides which default counts.
TEST(AnimGraphBuild, TheFirstDeclarationOfANameWinsWithItsDefault) {
  auto groupA = std::make_shared<packer::AnimGroupSource>();
  groupA->nodes = {RecorderRecord("a", 1, 0)};
  groupA->inputs = {FloatDecl(kSpeed, 1.0f)};
  groupA->outputs = {FloatDecl(kPose, 0.0f)};
  groupA->links = {{0, 0, packer::kAnimGroupPins, 0}};
  // A copy of the group's contents, not of the pointer, so changing the inputs of B leaves A
  // alone. The copied link stays valid because it uses no input.
  auto groupB = std::make_shared<packer::AnimGroupSource>(*groupA);
  groupB->inputs = {FloatDecl(kSpeed, 2.0f), FloatDecl(kAim, 3.0f)};
  packer::AnimStateGraphSource source;
  source.states.push_back({"a", 0, groupA, nullptr, {}, 0, {}, 0, {}});
  source.states.push_back({"b", 0, groupB, nullptr, {}, 0, {}, 0, {}});
  GraphObject object({source});
  zyn::AnimGraph* graph = object.set.GetGraph(0);
  zyn::AnimStateGraph* root = RootOf(graph);
  ASSERT_NE(root, nullptr);
  // Three declarations, two names: kSpeed takes index 0 from the first state and kAim is appended
  // from the second.
  ASSERT_EQ(root->InputCount(), 2u);
  EXPECT_EQ(root->InputName(0), kSpeed);
  EXPECT_EQ(root->InputDefault(0).floats[0], 1.0f);
  EXPECT_EQ(root->InputName(1), kAim);
  EXPECT_EQ(root->OutputCount(), 1u);
  graph->Release();
}

TEST(AnimGraphBuild, NestedStateGraphsMergeUpAndPinsCanBeFoundByName) {
  packer::AnimStateGraphSource inner = OneStateGraph(RecorderRecord("inner", 1, 0), kPose);
  // This copies a shared pointer, so the output pushed next also appears in inner, and in the
  // copies of inner made further down. The new output has no link; only output 0 must have a node
  // behind it.
  auto innerGroupOut = inner.states[0].group;
  innerGroupOut->outputs.push_back(FloatDecl(kAim, 4.0f));
  auto outerGroup = std::make_shared<packer::AnimGroupSource>();
  packer::AnimNodeSource nested;
  nested.name = "nested";
  nested.type = 2;
  // The node carries a whole state graph instead of the name of a registered type, which gives it
  // named pins that a link can look up.
  nested.stateGraph = std::make_shared<packer::AnimStateGraphSource>(inner);
  outerGroup->nodes = {nested, RecorderRecord("user", 1, 1)};
  outerGroup->outputs = {FloatDecl(kPose, 0.0f)};
  // A source pin of -1 asks for the pin by the name in the fifth field. The inner outputs are
  // kPose at 0 and kAim at 1, so the link resolves to pin 1, as checked at the end.
  packer::AnimLinkSource byName = {0, -1, 1, 0, kAim, 0};  // the nested graph's output named kAim
  outerGroup->links = {byName, {1, 0, packer::kAnimGroupPins, 0}};
  packer::AnimStateGraphSource outer;
  outer.states.push_back({"group", 0, outerGroup, nullptr, {}, 0, {}, 0, {}});
  // This state holds a state graph directly, so its group pointer is null and the graph pointer is
  // set, the reverse of the state before it.
  outer.states.push_back(
      {"graph", 1, nullptr, std::make_shared<packer::AnimStateGraphSource>(inner), {}, 0, {}, 0, {}});
  GraphObject object({outer});
  zyn::AnimGraph* graph = object.set.GetGraph(0);
  zyn::AnimStateGraph* root = RootOf(graph);
  ASSERT_NE(root, nullptr);
  // The first state offers only kPose. The nested one offers kPose again, which merges, and kAim,
  // which is new.
  EXPECT_EQ(root->OutputCount(), 2u);  // kPose, then kAim from the nested state
  auto* user = static_cast<RecorderNode*>(root->InitialNode());
  const zyn::AnimNodeLink* fed = user->GetInputLink(nullptr, 0);
  ASSERT_NE(fed->node, nullptr);
  EXPECT_EQ(fed->pin, 1u);  // kAim is the nested graph's second output
  graph->Release();
}

TEST(AnimGraphBuild, EmptyStatesAndNothingRecordsBuildNoNodes) {
  packer::AnimStateGraphSource source = OneStateGraph(RecorderRecord("n", 1, 0), kPose);
  packer::AnimNodeSource nothing;
  nothing.type = 4;
  // The record goes after the recorder, so the existing link from node 0 still names the right
  // node.
  source.states[0].group->nodes.push_back(nothing);
  packer::AnimStateSource empty;
  empty.kind = 3;
  source.states.push_back(empty);
  source.initialState = 1;  // an empty state is never the initial node
  GraphObject object({source});
  zyn::AnimGraph* graph = object.set.GetGraph(0);
  zyn::AnimStateGraph* root = RootOf(graph);
  ASSERT_NE(root, nullptr);
  // The root is built all the same, so code that starts from the initial node must expect null
  // here.
  EXPECT_EQ(root->InitialNode(), nullptr);
  // An empty state still gets one link slot per root output. The slot exists but has no node, so
  // the count alone does not say that a state can be evaluated.
  EXPECT_EQ(root->StateLinks(1).outputCount, 1u);
  EXPECT_EQ(root->StateLinks(1).outputs[0].node, nullptr);
  graph->Release();
}

TEST(AnimGraphBuild, TransitionsAreGroupedByFromStateInDataOrderBeyondThirtyTwo) {
  packer::AnimStateGraphSource source = OneStateGraph(RecorderRecord("a", 1, 0), kPose);
  // States 1 and 2 are copies of state 0 that point to the same group. Three states are enough for
  // two sources and a common target.
  source.states.push_back(source.states[0]);
  source.states.push_back(source.states[0]);
  // 40 transitions alternating between from-states 2 and 0, numbered by their duration.
  for (uint32_t i = 0; i < 40; ++i) {
    packer::AnimTransitionSource t;
    // Even i leaves state 2 and odd i leaves state 0, so neighbours in the data never share a
    // source and the builder has to collect them. Each source gets 20.
    t.fromState = (i % 2 == 0) ? 2 : 0;
    t.toState = 1;
    t.duration = static_cast<float>(i);
    source.transitions.push_back(t);
  }
  packer::AnimTransitionSource dropped;
  // 255 names none of the three states, so the transition is left out without the graph being
  // refused.
  dropped.fromState = 255;
  source.transitions.push_back(dropped);
  packer::AnimTransitionSource fallback;
  fallback.fromState = 1;
  fallback.toState = 0;
  fallback.flags = zyn::AnimTransitionData::kFallback;
  fallback.duration = 99.0f;
  source.transitions.push_back(fallback);
  GraphObject object({source});
  zyn::AnimGraph* graph = object.set.GetGraph(0);
  zyn::AnimStateGraph* root = RootOf(graph);
  ASSERT_NE(root, nullptr);
  // 40 ordinary transitions plus the fallback; the one from state 255 is not counted.
  EXPECT_EQ(root->TransitionCount(), 41u);
  const auto& from0 = root->TransitionsOf(0);
  const auto& from2 = root->TransitionsOf(2);
  ASSERT_EQ(from0.runLength, 20u);
  ASSERT_EQ(from2.runLength, 20u);
  for (uint32_t i = 0; i < 20; ++i) {
    // The duration holds the original index, which makes the order visible. Entry 3 of state 0
    // must be transition 7 and entry 3 of state 2 transition 6; a grouping that reorders equal
    // sources would fail here.
    EXPECT_EQ(from0.run[i]->record->blend.duration, static_cast<float>(2 * i + 1));
    EXPECT_EQ(from2.run[i]->record->blend.duration, static_cast<float>(2 * i));
  }
  // The fallback is kept apart from the run, so walking a state's run does not meet it, although
  // TransitionCount includes it.
  EXPECT_EQ(root->TransitionsOf(1).runLength, 0u);
  ASSERT_NE(root->TransitionsOf(1).special, nullptr);
  EXPECT_EQ(root->TransitionsOf(1).special->record->blend.duration, 99.0f);
  // A built transition points straight at the node behind output 0 of its target state, here state
  // 1.
  EXPECT_EQ(from0.run[0]->toNode, root->StateLinks(1).outputs[0].node);
  graph->Release();
}

TEST(AnimGraphSet, GraphIdsFallBackToTheSlotsTheTypeHas) {
  const packer::AnimStateGraphSource graph0 = OneStateGraph(RecorderRecord("zero", 1, 0), kPose);
  const packer::AnimStateGraphSource graph1 = OneStateGraph(RecorderRecord("one", 1, 0), kPose);
  {
    GraphObject onlySlot0({graph0});
    // Slot 2 is absent, and so is slot 1, so the request ends at slot 0. Both calls return one
    // graph with two uses, which need two releases.
    zyn::AnimGraph* a = onlySlot0.set.GetGraph(2);
    zyn::AnimGraph* b = onlySlot0.set.GetGraph(0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->UseCount(), 2u);
    b->Release();
    a->Release();
  }
  {
    // With slot 1 filled, a request for 2 stops there and does not go on to slot 0. The index
    // reported is that of the slot found, not the one asked for.
    GraphObject withSlot1({graph0}, &graph1);
    zyn::AnimGraph* two = withSlot1.set.GetGraph(2);
    EXPECT_EQ(two->Index(), 1);
    EXPECT_STREQ(static_cast<RecorderNode*>(RootOf(two)->InitialNode())->Name(), "one");
    two->Release();
  }
  {
    GraphObject none({});
    // Without any graph the set returns null itself. That differs from refused data, where the
    // graph exists and only its root is null.
    EXPECT_EQ(none.set.GetGraph(0), nullptr);
    EXPECT_EQ(none.set.GetGraph(2), nullptr);
    EXPECT_EQ(none.set.GetHostedGraph(0), nullptr);
  }
}

TEST(AnimGraphSet, UsesAreCountedInThirtyTwoBitsAndTheLastReleaseClearsTheSlot) {
  GraphObject object({OneStateGraph(RecorderRecord("x", 1, 0), kPose)});
  zyn::AnimGraph* graph = object.set.GetGraph(0);
  // The first call above is use 1 and the loop adds 299. A total of 300 does not fit in eight
  // bits, where it would read 44.
  for (uint32_t i = 1; i < 300; ++i) object.set.GetGraph(0);
  EXPECT_EQ(graph->UseCount(), 300u);
  // Exactly as many releases as uses. The last one empties the slot, so the pointer is not touched
  // after this loop.
  for (uint32_t i = 0; i < 300; ++i) graph->Release();
  zyn::AnimGraph* again = object.set.GetGraph(0);
  // A count of 1 shows that the request started over instead of adding to an old count.
  EXPECT_EQ(again->UseCount(), 1u);
  again->Release();
}

TEST(AnimGraphBuild, RejectedDataBuildsNoRoot) {
  // The text is printed with a failed expectation, since the loop below runs all cases through the
  // same lines. Copying a source shares its groups by pointer, so each case starts from its own
  // OneStateGraph call.
  struct Case {
    const char* what;
    packer::AnimStateGraphSource graph;
  };
  std::vector<Case> cases;
  {
    packer::AnimNodeSource unknown = RecorderRecord("u", 1, 0);
    unknown.typeName = "NoSuchNodeType";
    cases.push_back({"an unregistered node type", OneStateGraph(unknown, kPose)});
  }
  {
    packer::AnimStateGraphSource noOutput = OneStateGraph(RecorderRecord("n", 1, 0), kPose);
    noOutput.states[0].group->outputs.clear();
    // The links go too; a link left over would aim at an output that no longer exists and the case
    // would test something else.
    noOutput.states[0].group->links.clear();
    cases.push_back({"a group state without outputs", noOutput});
  }
  {
    packer::AnimStateGraphSource unlinked = OneStateGraph(RecorderRecord("n", 1, 0), kPose);
    // The output is still declared, but nothing feeds it.
    unlinked.states[0].group->links.clear();
    cases.push_back({"output link 0 without a node", unlinked});
  }
  {
    packer::AnimStateGraphSource many = OneStateGraph(RecorderRecord("n", 1, 0), kPose);
    // 80 further names with the ids 200 to 279 join the one already there. They have to differ,
    // because equal names would merge into one.
    for (uint16_t i = 0; i < 80; ++i) many.states[0].group->outputs.push_back(FloatDecl(uint16_t(200 + i), 0.0f));
    cases.push_back({"81 named outputs", many});
  }
  {
    packer::AnimStateGraphSource badPin = OneStateGraph(RecorderRecord("n", 1, 0), kPose);
    // The recorder has a single output, so pin 0 is the only valid one.
    badPin.states[0].group->links[0].sourcePin = 3;
    cases.push_back({"a link from a pin the node lacks", badPin});
  }
  {
    packer::AnimStateGraphSource badNode = OneStateGraph(RecorderRecord("n", 1, 0), kPose);
    badNode.states[0].group->links[0].sourceNode = 9;
    cases.push_back({"a link from a node the group lacks", badNode});
  }
  {
    packer::AnimStateGraphSource badTransition = OneStateGraph(RecorderRecord("n", 1, 0), kPose);
    packer::AnimTransitionSource toMissing;
    toMissing.toState = 5;
    badTransition.transitions.push_back(toMissing);
    cases.push_back({"a transition to a missing state", badTransition});
  }
  {
    packer::AnimStateGraphSource byName = OneStateGraph(RecorderRecord("n", 1, 0), kPose);
    // The lookup by name works on nested state graphs, whose outputs are named; a recorder offers
    // no names to search.
    byName.states[0].group->links[0].sourcePin = -1;  // by name, on a registered node
    cases.push_back({"a pin found by name on a plain node", byName});
  }
  {
    packer::AnimStateGraphSource selfFed = OneStateGraph(RecorderRecord("n", 1, 1), kPose);
    selfFed.states[0].group->links.push_back({0, 0, 0, 0});
    cases.push_back({"a node feeding itself", selfFed});
  }
  {
    packer::AnimStateGraphSource twoNodeLoop = OneStateGraph(RecorderRecord("a", 1, 1), kPose);
    twoNodeLoop.states[0].group->nodes.push_back(RecorderRecord("b", 1, 1));
    // a feeds b and the next link has b feed a. The link from a to the group output stays, so the
    // loop lies on the path that output 0 needs.
    twoNodeLoop.states[0].group->links.push_back({0, 0, 1, 0});
    twoNodeLoop.states[0].group->links.push_back({1, 0, 0, 0});
    cases.push_back({"two nodes feeding each other", twoNodeLoop});
  }
  for (const Case& c : cases) {
    GraphObject object({c.graph});
    zyn::AnimGraph* graph = object.set.GetGraph(0);
    // The set hands out a graph even when building failed, so a caller must test Root() and not
    // just the pointer, and still owes the release.
    ASSERT_NE(graph, nullptr) << c.what;
    EXPECT_EQ(graph->Root(), nullptr) << c.what;
    graph->Release();
  }
}

TEST(AnimGraphBuild, ANodeMayFeedSeveralOthersWithoutALoop) {
  // a feeds b and c, both feed d: shared inputs are no loop.
  packer::AnimStateGraphSource diamond = OneStateGraph(RecorderRecord("d", 1, 2), kPose);
  auto& group = *diamond.states[0].group;
  // After these pushes d is node 0, b is 1, c is 2 and a is 3, so each consumer stands before its
  // source in the list. Node a is reached twice from d, once through b and once through c; a loop
  // check that took any second visit for a loop would refuse this graph.
  group.nodes.push_back(RecorderRecord("b", 1, 1));
  group.nodes.push_back(RecorderRecord("c", 1, 1));
  group.nodes.push_back(RecorderRecord("a", 1, 0));
  group.links.push_back({1, 0, 0, 0});
  group.links.push_back({2, 0, 0, 1});
  group.links.push_back({3, 0, 1, 0});
  group.links.push_back({3, 0, 2, 0});
  GraphObject object({diamond});
  zyn::AnimGraph* graph = object.set.GetGraph(0);
  EXPECT_NE(graph->Root(), nullptr);
  graph->Release();
}

TEST(AnimGraphSet, TheLoadCheckCountsEveryGraphTheObjectNames) {
  const packer::AnimStateGraphSource good = OneStateGraph(RecorderRecord("g", 1, 0), kPose);
  packer::AnimStateGraphSource bad = good;
  packer::AnimTransitionSource toMissing;
  toMissing.toState = 7;
  // The copy has its own transition list, so good stays valid although both share a group. State 7
  // does not exist in a graph with one state.
  bad.transitions.push_back(toMissing);
  {
    GraphObject object({good}, &good, &bad);
    // The result is the number of refused graphs, not of graphs looked at: three are named here
    // and one is bad.
    EXPECT_EQ(object.set.CheckGraphs(), 1u);
  }
  {
    GraphObject object({good});
    EXPECT_EQ(object.set.CheckGraphs(), 0u);
  }
}

TEST(AnimGraphSet, AnOverrideRecordReplacesTheObjectDataAsTheSourceOfGraphs) {
  packer::ByteLayout out;
  const uint32_t object = out.Append(packer::kAnimObjectGraphWordsEnd);
  // The object gets a valid graph of its own, so finding "override" later proves that the record
  // was preferred and not merely the only source.
  packer::WriteAnimGraphLists(out, object, {OneStateGraph(RecorderRecord("object", 1, 0), kPose)}, {}, nullptr,
                              nullptr);
  const uint32_t record = WriteOverrideRecord(out, {OneStateGraph(RecorderRecord("override", 1, 0), kPose)},
                                              {OneStateGraph(RecorderRecord("hosted", 1, 0), kPose)});
  // Two blocks of 32 bytes each. Only block 1 is filled in, so reading it back also checks the
  // stride.
  const uint32_t blocks = out.Append(2 * sizeof(zyn::AnimBlendSettings));
  out.Put<float>(blocks + 32, 12.0f);      // block 1: duration
  out.Put<float>(blocks + 32 + 24, 3.0f);  // start time
  out.Put<uint8_t>(blocks + 32 + 28, 1);   // freeze
  out.Put<int8_t>(blocks + 32 + 30, -2);   // root-motion mode, sign-extended
  // The record holds the number of blend blocks at byte 20 and the reference to the first at byte
  // 24; both are needed for BlendParams to find them.
  out.Put<uint32_t>(record + 20, 2);
  out.Point(record + 24, blocks);
  PlacedGraphData data(out);
  // The set is declared after the data it reads, so it is destroyed first.
  zyn::AnimGraphSet set(data.Source(object, data.At(record)));
  zyn::AnimGraph* graph = set.GetGraph(0);
  ASSERT_NE(graph, nullptr);
  EXPECT_STREQ(static_cast<RecorderNode*>(RootOf(graph)->InitialNode())->Name(), "override");
  EXPECT_EQ(set.HostedCount(), 1u);
  zyn::AnimGraph* hosted = set.GetHostedGraph(0);
  ASSERT_NE(hosted, nullptr);
  EXPECT_TRUE(hosted->IsHosted());
  EXPECT_STREQ(static_cast<RecorderNode*>(RootOf(hosted)->InitialNode())->Name(), "hosted");
  // One hosted graph was written, so index 1 is the first past the list.
  EXPECT_EQ(set.GetHostedGraph(1), nullptr);
  ASSERT_EQ(set.BlendParams().Count(), 2u);
  const zyn::AnimBlendParams& params = set.BlendParams()[1];
  EXPECT_EQ(params.duration, 12.0f);
  EXPECT_EQ(params.startTime, 3.0f);
  EXPECT_EQ(params.freeze, 1);
  // The mode is stored in one byte; widened without its sign it would come out as 254.
  EXPECT_EQ(params.extra, -2);
  EXPECT_EQ(params.curve, reinterpret_cast<const zyn::AnimBlendSettings*>(data.At(blocks + 32))->curve);
  hosted->Release();
  graph->Release();
}

TEST(AnimGraphCheck, EndOfStateEventsTheirNamesAndTextsLieInsideTheObjectData) {
  packer::AnimStateGraphSource source = OneStateGraph(RecorderRecord("n", 1, 0), kPose);
  source.states[0].sendEndEvents = 1;
  source.states[0].endEvents = {{"Done", "said", 0}, {"", "", 1}};
  packer::ByteLayout out;
  const uint32_t record = packer::WriteAnimStateGraph(out, source);
  PlacedGraphData data(out);
  const auto* graph = reinterpret_cast<const zyn::AnimStateGraphData*>(data.At(record));
  // The const is cast away so that the test can damage the placed data one field at a time and
  // check it again.
  auto& state = const_cast<zyn::AnimStateData&>(graph->states[0]);
  const char* reason = nullptr;
  EXPECT_TRUE(zyn::CheckAnimGraphData(graph, data.Begin(), data.End(), &reason));
  state.endEventCount = 200;  // the entries run past the data
  EXPECT_FALSE(zyn::CheckAnimGraphData(graph, data.Begin(), data.End(), &reason));
  EXPECT_STREQ(reason, "end-of-state events lie outside the object data");
  // Back to the true count, so that the next refusal can only come from the text pointer.
  state.endEventCount = 2;
  auto* entries =
      const_cast<zyn::AnimStateEndEvent*>(static_cast<const zyn::AnimStateEndEvent*>(state.endEvents.Get()));
  // The entry itself now lies inside the data while the text it points to starts 64 bytes beyond
  // the end, so each pointer inside an entry needs its own check.
  entries[0].text = static_cast<const char*>(data.End()) + 64;
  EXPECT_FALSE(zyn::CheckAnimGraphData(graph, data.Begin(), data.End(), &reason));
  EXPECT_STREQ(reason, "a name lies outside the object data");
}

TEST(AnimGraphCheck, RecordsOutsideTheObjectDataAreRejected) {
  packer::ByteLayout out;
  const uint32_t record = packer::WriteAnimStateGraph(out, OneStateGraph(RecorderRecord("n", 1, 0), kPose));
  PlacedGraphData data(out);
  const auto* graph = reinterpret_cast<const zyn::AnimStateGraphData*>(data.At(record));
  const char* reason = nullptr;
  EXPECT_TRUE(zyn::CheckAnimGraphData(graph, data.Begin(), data.End(), &reason));
  // Success leaves the reason untouched, so it is meaningful only after a false result.
  EXPECT_EQ(reason, nullptr);
  // The same data checked against an extent that ends before its states.
  EXPECT_FALSE(zyn::CheckAnimGraphData(graph, data.Begin(), data.At(record + 20), &reason));
  EXPECT_NE(reason, nullptr);
  zyn::AnimGraph built(nullptr, 0, false);
  // BuildRoot applies the same extent to the data, so a caller that skips the check still gets no
  // root from a record that reaches outside.
  built.BuildRoot(graph, data.Begin(), data.At(record + 20), zyn::AnimGraph::kRootName);
  EXPECT_EQ(built.Root(), nullptr);
}

}  // namespace
}  // namespace test
