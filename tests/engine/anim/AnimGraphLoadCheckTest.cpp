// The object section's load hook over animation graphs, and the "EmptyFragment" node type
// the sample objects' graphs use.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/graph/AnimGraphLoadCheck.h"
#include "engine/anim/graph/AnimGraphSetRegistry.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/PoseSlot.h"
#include "engine/anim/nodes/AnimEmptyFragmentNode.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"
#include "tests/engine/instance/ObjectTestSupport.h"
#include "tests/support/ObjectFixtures.h"

namespace zyn::test {
namespace {

constexpr uint16_t kPoseOutput = 101;  // a pin symbol id

packer::AnimNodeSource NodeOfType(const char* typeName) {
  packer::AnimNodeSource node;
  node.name = "clip";
  node.typeName = typeName;
  return node;
}

class AnimGraphLoadCheckTest : public ObjectTest {
 protected:
  AnimGraphLoadCheckTest() {
    AddObjectList("3\n1,deer\n2,broken\n3,rock\n");
    ReadObjectList();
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
    const AnimGraphLoadTotals before = GetAnimGraphLoadTotals();
    LoadObject(id);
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
  EXPECT_GE(static_cast<const uint8_t*>(source.extentEnd) - source.objectData, ptrdiff_t{record->dataSize});
  AnimGraphSet set(source);
  AnimGraph* graph = set.GetGraph(0);
  ASSERT_NE(graph, nullptr);
  EXPECT_NE(graph->Root(), nullptr);
  graph->Release();
  AnimGraphSet* registered = AnimGraphSets().Find("deer", 0);
  ASSERT_NE(registered, nullptr) << "a loaded object with graphs registers its set";
  EXPECT_EQ(registered->Source().objectData, source.objectData);
  ReleaseObject(1);
  EXPECT_EQ(AnimGraphSets().Find("deer", 0), nullptr) << "and unloading it removes the set";
}

TEST_F(AnimGraphLoadCheckTest, ABrokenGraphIsCountedAndAnObjectWithoutGraphsIsLeftAlone) {
  packer::ObjectContents broken = ::test::ObjectOf(2);
  broken.graphs = {::test::OneStateGraph(NodeOfType("NoSuchNodeType"), kPoseOutput)};
  const AnimGraphLoadTotals rejected = Load(2, "broken", broken);
  EXPECT_EQ(rejected.objects, 1u);
  EXPECT_EQ(rejected.graphs, 1u);
  EXPECT_EQ(rejected.rejected, 1u);
  // The object itself loads: only its graph is refused.
  EXPECT_NE(GetLoadedObjectData(2), nullptr);

  const AnimGraphLoadTotals none = Load(3, "rock", ::test::ObjectOf(3));
  EXPECT_EQ(none.objects, 0u);
  EXPECT_EQ(none.graphs, 0u);
  EXPECT_EQ(AnimGraphSets().Find("rock", 0), nullptr) << "no graphs, no set";
  ReleaseObject(2);
  ReleaseObject(3);
}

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
  std::vector<uint8_t> memory(PoseSlot::ExternalSize(kBones));
  PoseSlot pose;
  pose.PlaceExternal(kBones, memory.data());
  pose.Transforms()[3].translation.y = 9.0f;
  const AnimEvaluateRecord record{nullptr, 0.5f, &pose, kBones, 0};
  node.Evaluate(nullptr, record);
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
