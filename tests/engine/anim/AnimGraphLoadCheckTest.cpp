// The object section's load hook over animation graphs, and the "EmptyFragment" node type
// the sample objects' graphs use.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/graph/AnimGraphLoadCheck.h"
#include "engine/anim/graph/AnimGraphSetRegistry.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/AnimationSection.h"
#include "engine/anim/graph/clips/AnimClip.h"
#include "engine/anim/graph/AnimPieceParts.h"
#include "engine/anim/graph/components/AnimatedComponentParts.h"
#include "engine/resource/AnimationTable.h"
#include "engine/resource/ResolveSection.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/instance/Instance.h"
#include "engine/anim/graph/pose/PoseSlot.h"
#include "engine/anim/nodes/poses/AnimEmptyFragmentNode.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tests/support/ObjectFixtures.h"

namespace zyn::test {
namespace {

// The fixture tests load small packed objects through the object loader with the animation graph
// hooks installed, then look at what loading left behind. The hooks check each object's graphs,
// add to running totals and register graph sets under the object's name and piece number;
// releasing the object removes its sets again. Further tests follow clips and bone ranges from the
// packed object to the functions that look them up. The last tests need no object: they check that
// node types are registered by name and evaluate one node on a pose slot.
constexpr uint16_t kPoseOutput = 101;  // a pin symbol id
constexpr uint32_t kAnimationSectionType = 2;

// Only the type name matters to these tests, since it selects the factory; the other fields keep
// their defaults.
packer::AnimNodeSource NodeOfType(const char* typeName) {
  packer::AnimNodeSource node;
  node.name = "clip";
  node.typeName = typeName;
  return node;
}

// Swaps the loader's hooks for the length of one test. Whatever was installed before is remembered
// and put back, so tests that run later see their own hooks.
class AnimGraphLoadCheckTest : public ObjectTest {
 protected:
  AnimGraphLoadCheckTest() {
    // Load needs an id and a name that belong to the same row of this list.
    AddObjectList("5\n1,deer\n2,crate\n3,soldier\n4,broken\n5,rock\n");
    ReadObjectList();
    // Setting null returns the hook in place. This has to happen before the install below, or the
    // fixture would save the graph hook as the previous one and put that back at the end.
    previousHook_ = SetObjectLoadHook(nullptr);
    previousUnloadHook_ = SetObjectUnloadHook(nullptr);
    InstallAnimGraphLoadCheck();
  }
  ~AnimGraphLoadCheckTest() override {
    SetObjectLoadHook(previousHook_);
    SetObjectUnloadHook(previousUnloadHook_);
  }

  // Loads the object and answers what the totals gained meanwhile.
  AnimGraphLoadTotals Load(uint32_t id, const std::string& name, const packer::ObjectContents& object) {
    AddObject(name, object);
    // A copy, because the totals come back by reference: a reference here would follow the
    // counters and make every difference zero.
    const AnimGraphLoadTotals before = GetAnimGraphLoadTotals();
    LoadObject(id);
    // The request alone does not finish the load, so the totals are read only after pumping.
    Pump();
    const AnimGraphLoadTotals& after = GetAnimGraphLoadTotals();
    return {after.objects - before.objects, after.graphs - before.graphs, after.rejected - before.rejected};
  }

 private:
  ObjectLoadHook previousHook_;
  ObjectLoadHook previousUnloadHook_;
};

TEST_F(AnimGraphLoadCheckTest, EachLoadedObjectsGraphsAreCheckedAndBuilt) {
  packer::ObjectContents deer = ::test::ObjectOf(1);
  // Two graphs are packed, yet one is counted, so a fault in the second would not show in these
  // totals.
  deer.graphs = {::test::OneStateGraph(NodeOfType(AnimEmptyFragmentNode::kTypeName), kPoseOutput),
                 ::test::OneStateGraph(NodeOfType(AnimEmptyFragmentNode::kTypeName), kPoseOutput)};
  deer.bones = {{{0, 0, 1, 0}, -1}, {{0, 0.5f, 0, 0}, 0}};
  const AnimGraphLoadTotals loaded = Load(1, "deer", deer);
  EXPECT_EQ(loaded.objects, 1u);
  EXPECT_EQ(loaded.graphs, 1u);  // only the regular list's first graph is ever used
  EXPECT_EQ(loaded.rejected, 0u);

  const ObjectRecord* record = IsObjectResident(1);
  ASSERT_NE(record, nullptr);
  const AnimGraphSource source = AnimGraphSourceOf(*record);
  EXPECT_STREQ(source.objectName, "deer");
  EXPECT_EQ(source.overrideRecord, nullptr);
  EXPECT_EQ(source.objectData, reinterpret_cast<const uint8_t*>(record->data));
  // The extent may reach past the object data but must cover at least all of it.
  EXPECT_GE(static_cast<const uint8_t*>(source.extentEnd) - source.objectData, ptrdiff_t{record->dataSize});
  // A second set over the same data, independent of the registered one, shows that the source
  // alone is enough to build from.
  AnimGraphSet set(source);
  AnimGraph* graph = set.GetGraph(0);
  ASSERT_NE(graph, nullptr);
  EXPECT_NE(graph->Root(), nullptr);
  graph->Release();
  AnimGraphSet* registered = AnimGraphSets().Find("deer", 0);
  ASSERT_NE(registered, nullptr) << "a loaded object with graphs registers its set";
  EXPECT_EQ(registered->Source().objectData, source.objectData);
  // The registered set goes away here, so its pointer is not used again; the next line looks it up
  // afresh.
  ReleaseObject(1);
  EXPECT_EQ(AnimGraphSets().Find("deer", 0), nullptr) << "and unloading it removes the set";
}

TEST_F(AnimGraphLoadCheckTest, ABrokenGraphIsCountedAndAnObjectWithoutGraphsIsLeftAlone) {
  packer::ObjectContents broken = ::test::ObjectOf(4);
  broken.graphs = {::test::OneStateGraph(NodeOfType("NoSuchNodeType"), kPoseOutput)};
  const AnimGraphLoadTotals rejected = Load(4, "broken", broken);
  EXPECT_EQ(rejected.objects, 1u);
  // A refused graph counts both as a graph and as rejected, so the good ones are the difference,
  // here 0.
  EXPECT_EQ(rejected.graphs, 1u);
  EXPECT_EQ(rejected.rejected, 1u);
  // The object itself loads: only its graph is refused.
  EXPECT_NE(GetLoadedObjectData(4), nullptr);

  const AnimGraphLoadTotals none = Load(5, "rock", ::test::ObjectOf(5));
  // The object count covers only objects that have graphs, which is why loading the rock changes
  // nothing.
  EXPECT_EQ(none.objects, 0u);
  EXPECT_EQ(none.graphs, 0u);
  EXPECT_EQ(AnimGraphSets().Find("rock", 0), nullptr) << "no graphs, no set";
  ReleaseObject(4);
  ReleaseObject(5);
}

// Multi-piece parts: `pieces` pieces, those listed have an override record (the object data's
// own graph words read as one, 76 bytes in: its words 4 to 16 are the data's 80 to 92), and
// every instance is piece `number`.
struct FakePieceParts final : AnimPieceParts {
  uint32_t PieceCount(const ObjectRecord&) override { return pieces; }
  const uint8_t* PieceOverrideRecord(const ObjectRecord& record, uint32_t piece) override {
    constexpr uint32_t kGraphWordsAsRecord = AnimGraphSet::kObjectRegularCount - AnimGraphSet::kOverrideRegularCount;
    // Pieces past the end of the list count as having no record, so a test may list fewer entries
    // than pieces.
    if (piece >= withRecord.size() || !withRecord[piece]) return nullptr;
    return reinterpret_cast<const uint8_t*>(record.data) + kGraphWordsAsRecord;
  }
  int32_t PieceNumberOf(const Instance&) override { return number; }
  uint32_t pieces = 0;
  std::vector<bool> withRecord;
  int32_t number = 0;
};

TEST_F(AnimGraphLoadCheckTest, MultiPieceObjectsRegisterASetPerPieceAndOverriddenOnesNeedTheirRecord) {
  FakePieceParts pieces;
  pieces.pieces = 3;
  pieces.withRecord = {false, true, true};
  // The fake must be in the slot before the load, because the hook asks it for the pieces while
  // loading. It is declared after the fake, so the slot is given back before the fake is
  // destroyed.
  ScopedService<AnimPieceParts> use(AnimPiecePartsSlot(), pieces);
  packer::ObjectContents crate = ::test::ObjectOf(kAnimMultiPieceObjectId);
  crate.graphs = {::test::OneStateGraph(NodeOfType(AnimEmptyFragmentNode::kTypeName), kPoseOutput)};
  const AnimGraphLoadTotals loaded = Load(kAnimMultiPieceObjectId, "crate", crate);
  // Pieces 1 and 2 read the same graph words, so one packed graph is counted twice; piece 0 adds
  // nothing.
  EXPECT_EQ(loaded.graphs, 2u) << "pieces 1 and 2 each name the graph";
  EXPECT_EQ(AnimGraphSets().Find("crate", 0), nullptr) << "piece 0 has no record";
  AnimGraphSet* one = AnimGraphSets().Find("crate", 1);
  ASSERT_NE(one, nullptr);
  EXPECT_NE(one->Source().overrideRecord, nullptr);
  EXPECT_NE(AnimGraphSets().Find("crate", 2), nullptr);

  ObjectData data;
  data.objectId = kAnimMultiPieceObjectId;
  Instance piece;
  // The lookup starts from the object id in the instance's data; the piece number comes from the
  // fake, which is why changing that field changes the answer for the same instance.
  piece.objectData = &data;
  pieces.number = 1;
  EXPECT_EQ(FindAnimGraphSetOf(piece), one) << "an instance finds its piece's set";
  pieces.number = -1;
  EXPECT_EQ(FindAnimGraphSetOf(piece), nullptr) << "a piece without its composite finds none";

  // An object of the overridden kind takes graphs only from its record: without one, no set.
  packer::ObjectContents soldier = ::test::ObjectOf(kAnimOverriddenObjectId);
  // The graph is in the object's own data, yet no set appears, since these words are not used as a
  // substitute for the record.
  soldier.graphs = crate.graphs;
  Load(kAnimOverriddenObjectId, "soldier", soldier);
  EXPECT_EQ(AnimGraphSets().Find("soldier", 0), nullptr);
  ReleaseObject(kAnimMultiPieceObjectId);
  ReleaseObject(kAnimOverriddenObjectId);
  EXPECT_EQ(AnimGraphSets().Find("crate", 1), nullptr);
}

TEST_F(AnimGraphLoadCheckTest, ClipsPackedWithTheObjectAreFoundThroughItsAnimationList) {
  // Installing the animation sections replaces this entry, so the old one is kept for the end of
  // the test.
  ResolveSection* previous = GetResolveSection(kAnimationSectionType);
  InstallAnimationSections();
  packer::ObjectContents deer = ::test::ObjectOf(1);
  packer::LayeredClipSource walk;
  walk.id = 7101;
  walk.frames = 4;
  // One value per frame, matching the four frames declared above.
  walk.curves[0][0] = {0.0f, 0.1f, 0.2f, 0.3f};
  deer.graphClips = {walk};
  // The list gives rows to clip ids: row 0 is 7101 and row 1 is 7109. Lookups below pass the row,
  // not the id.
  deer.animations = {7101, 7109};  // the second row's clip is not packed
  Load(1, "deer", deer);
  ObjectData data;
  data.objectId = 1;
  Instance owner;
  owner.objectData = &data;
  const AnimClip* clip = ObjectListClip(&owner, 0);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->frameCount, 4u);
  EXPECT_EQ(AnimatedComponentPartsSlot().Get().GetClip(&owner, 0), clip) << "what the least parts answer";
  EXPECT_EQ(ObjectListClip(&owner, 1), nullptr) << "not loaded";
  EXPECT_EQ(ObjectListClip(&owner, 2), nullptr) << "past the list";
  EXPECT_EQ(ObjectListClip(nullptr, 0), nullptr);
  // The object is released before the tables are cleared and the old section returns last, so the
  // release still runs with the section that loaded the clips.
  ReleaseObject(1);
  ClearAnimationTables();
  SetResolveSection(kAnimationSectionType, previous);
}

TEST_F(AnimGraphLoadCheckTest, BoneSetsWrittenWithTheObjectAreTheComponentsRangeLists) {
  packer::ObjectContents deer = ::test::ObjectOf(1);
  deer.graphs = {::test::OneStateGraph(NodeOfType(AnimEmptyFragmentNode::kTypeName), kPoseOutput)};
  // Two sets, the first with one range and the second with two. A range reads weight, first bone,
  // last bone.
  deer.boneRanges = {{{1.0f, 0, 3}}, {{0.5f, 1, 2}, {0.25f, 4, 7}}};
  Load(1, "deer", deer);
  AnimGraphSet* set = AnimGraphSets().Find("deer", 0);
  ASSERT_NE(set, nullptr);
  const BoneWeightRange* second = set->BoneRanges(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second[0].weight, 0.5f);
  EXPECT_EQ(second[0].first, 1);
  EXPECT_EQ(second[0].last, 2);
  EXPECT_EQ(second[1].weight, 0.25f);
  EXPECT_EQ(second[1].last, 7);
  // A list carries no length; it ends at an entry whose first bone is kBoneRangeEnd. The second
  // set has two ranges, so the end stands at index 2, and a reader has to stop there.
  EXPECT_EQ(second[2].first, kBoneRangeEnd);
  EXPECT_EQ(set->BoneRanges(0)[0].last, 3);
  // The set answers null for a number it lacks. The component below turns that into the default
  // ranges, so its callers get a usable list either way.
  EXPECT_EQ(set->BoneRanges(2), nullptr);

  {
    AnimatedComponent animated(nullptr, Skeleton(nullptr, 0), set);  // gone before its object
    // The same address, not an equal copy: the component reads the ranges inside the loaded
    // object.
    EXPECT_EQ(animated.GetBoneRanges(1), second);
    EXPECT_EQ(animated.GetBoneRanges(2), kDefaultBoneRanges) << "a number past the sets";
    EXPECT_EQ(animated.GetBoneRanges(255), kDefaultBoneRanges);
  }
  ReleaseObject(1);
}

// Nothing is registered here, so the test passes only if the types were registered before it runs.
// The lookup goes through KeyOf, which ignores case, so a spelling such as "bonetransform" is as
// good as any other.
TEST(AnimNodeTypes, TheEnginesNodeTypesAreRegistered) {
  for (const char* name : {"Blend", "EmptyFragment", "Fragment", "AnimInfo", "Duration", "InterpTime",
                           // value nodes
                           "ScalarCombine", "ScalarCurve", "ScalarGenerator", "ScalarSwitch", "ScalarToVector",
                           "VectorHeading", "VectorMagnitude", "VectorSubtract", "VectorToScalar", "Wind",
                           // bone and root-motion nodes
                           "ApplyRotation", "ApplyTranslation", "BoneSet", "bonetransform", "AnimTarget",
                           // pose modifiers
                           "Mirror", "Modifier", "OverlayPose", "PreviousPose", "Sync",
                           // flag logic and the face fade
                           "FlagLogic", "FaceFade",
                           // hosting nodes
                           "Hosted", "AutoHosted", "HostedOverlay",
                           // ragdoll nodes
                           "RagdollData", "Ragdoll", "AnimDrivenRagdoll"})
    EXPECT_NE(AnimNodeRegistry::Get().Find(AnimNodeRegistry::KeyOf(name)), nullptr) << name;
}

TEST(AnimNodeTypes, TheGamesNodeTypesAreRegistered) {
  // An expectation rather than an assertion, so one run names each missing type.
  for (const char* name : {"CameraVsBoneYawOffset", "DampenScalar", "IKAndProbes", "IKAndProbes_TraitModified",
                           "InAirTimeToTarget", "OldAnimationSystem", "RandomValue"})
    EXPECT_NE(AnimNodeRegistry::Get().Find(AnimNodeRegistry::KeyOf(name)), nullptr) << name;
}

TEST(AnimEmptyFragmentNode, FillsOnlyAnEmptySlot) {
  AnimGraph graph(nullptr, 0, false);
  AnimEmptyFragmentNode node(&graph);
  EXPECT_EQ(node.GetInputCount(), 0u);
  EXPECT_EQ(node.GetOutputCount(), 1u);

  constexpr uint32_t kBones = 5;
  // The slot works on this buffer instead of memory of its own, so the buffer is declared first
  // and outlives it.
  std::vector<uint8_t> memory(PoseSlot::ExternalSize(kBones));
  PoseSlot pose;
  pose.PlaceExternal(kBones, memory.data());
  // A stray value that the first evaluation must overwrite. Placing the memory does not make the
  // slot count as holding a pose.
  pose.Transforms()[3].translation.y = 9.0f;
  const AnimEvaluateRecord record{nullptr, 0.5f, &pose, kBones, 0};
  node.Evaluate(nullptr, record);
  // The node itself marks the slot as filled, and this is what makes the second evaluation below
  // leave it alone.
  EXPECT_TRUE(pose.HoldsPose());
  EXPECT_EQ(pose.Transforms()[3].translation.y, 0.0f);
  EXPECT_EQ(pose.Transforms()[3].scale.x, 0.5f);  // neutral, with the record's weight

  pose.Transforms()[3].translation.y = 9.0f;  // a held pose is left as it is
  node.Evaluate(nullptr, record);
  EXPECT_EQ(pose.Transforms()[3].translation.y, 9.0f);
  pose.Release();
}

}  // namespace
}  // namespace zyn::test
