// A cell group's light probes as the writer lays them out, and the check that refuses a
// probe set whose counts, pointers or tree do not fit before the lookup ever reads it.

#include "engine/scene/cells/LightProbeData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/CellGroupData.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tests/engine/scene/queries/LightProbeFixtures.h"

namespace {

using cells_test::PlacedGroup;
using zyn::Ptr32;
using zyn::SceneLightProbeSet;

// Each call lays the room out anew into a block of its own, so a test can damage its copy and the
// next call still starts from whole data.
PlacedGroup PlacedPlus() { return PlacedGroup(packer::LayOutCellGroup(probes_test::LitRoom(probes_test::Plus(true)))); }

TEST(LightProbeDataTest, TheWrittenSetReadsAsLaidOut) {
  PlacedGroup placed = PlacedPlus();
  const char* why = nullptr;
  ASSERT_TRUE(zyn::CheckCellGroupData(placed.record(), placed.bytes.get(), placed.size, &why)) << why;
  const SceneLightProbeSet& set = *placed.record()->lightProbes.Get();
  ASSERT_EQ(set.probeCount, 5u);
  ASSERT_EQ(set.nodeCount, 6u) << "a root over a leaf per cell";
  const zyn::SceneProbeCell* cells = set.storage.Get();
  EXPECT_EQ(cells[probes_test::kY].centre[1], 10.0f);
  EXPECT_EQ(cells[probes_test::kY].coefficients[26], probes_test::kBase[probes_test::kY] + 26.0f);
  ASSERT_EQ(cells[probes_test::kY].neighbourCount, 2u);
  EXPECT_EQ(cells[probes_test::kY].neighbours.Get()[1].Get(), cells + probes_test::kYX);
  const zyn::SceneProbeGroup& group = set.groups.Get()[0];
  EXPECT_EQ(group.tintIndex, 1u);
  EXPECT_EQ(group.description->tint[1], 51);
  EXPECT_EQ(group.description->value2, 3.5f);
  const zyn::SceneProbeTreeNode& root = *set.root.Get();
  // The list carries no count: the five leaves fill entries 0 to 4, and the null in entry 5 is
  // what ends a walk over it.
  EXPECT_EQ(root.children.Get()[5].Get(), nullptr) << "the child list is terminated";
  EXPECT_EQ(root.children.Get()[2]->cellIndex, 2u);
}

TEST(LightProbeDataTest, EveryFaultyCountPointerOrTreeIsRefusedAndNoGroupIsBuilt) {
  using Break = std::function<void(SceneLightProbeSet&)>;
  // The cases run after the pointers were fixed up, so they can follow them. FromWord takes an
  // address as a number: adding 4 lands inside cell 0, 5 * 128 is the first byte after five cells,
  // and 6 * 28 the first after six nodes. A count of 1 << 28 times 128 bytes would wrap to 0 in 32
  // bits, so a size reckoned that narrowly would let it through.
  const struct {
    const char* what;
    Break apply;
  } cases[] = {
      {"the probe count runs past the section", [](SceneLightProbeSet& s) { s.probeCount = 1u << 28; }},
      {"the node count runs past the section", [](SceneLightProbeSet& s) { s.nodeCount = 1u << 28; }},
      {"a tint index past the table", [](SceneLightProbeSet& s) { s.groups.Get()[0].tintIndex = 3; }},
      {"a group without a description", [](SceneLightProbeSet& s) { s.groups.Get()[0].description = nullptr; }},
      {"a neighbour between two cells",
       [](SceneLightProbeSet& s) { s.storage.Get()[0].neighbours.Get()[0] = Ptr32<zyn::SceneProbeCell>::FromWord(s.storage.Word() + 4); }},
      {"a group's cell past the storage",
       [](SceneLightProbeSet& s) { s.groups.Get()[0].cells.Get()[0] = Ptr32<zyn::SceneProbeCell>::FromWord(s.storage.Word() + 5 * 128); }},
      {"a root outside the node array", [](SceneLightProbeSet& s) { s.root = Ptr32<zyn::SceneProbeTreeNode>::FromWord(s.nodes.Word() + 6 * 28); }},
      {"a child that is the root again", [](SceneLightProbeSet& s) { s.root->children.Get()[1] = s.root; }},
      {"a node listed twice", [](SceneLightProbeSet& s) { s.root->children.Get()[1] = s.root->children.Get()[0]; }},
      {"a leaf past its group's cells", [](SceneLightProbeSet& s) { s.nodes.Get()[3].cellIndex = 5; }},
      {"a leaf without a group", [](SceneLightProbeSet& s) { s.nodes.Get()[3].group = nullptr; }},
  };
  for (const auto& c : cases) {
    PlacedGroup placed = PlacedPlus();
    c.apply(*placed.record()->lightProbes.Get());
    const char* why = nullptr;
    EXPECT_FALSE(zyn::CheckCellGroupData(placed.record(), placed.bytes.get(), placed.size, &why)) << c.what;
    ASSERT_NE(why, nullptr) << c.what;
    // With position 0, rfind matches only at the start, so the refusal has to come from the probe
    // check and not from another part of the group.
    EXPECT_EQ(std::string(why).rfind("Light probes:", 0), 0u) << c.what << ": " << why;
    zyn::Scene scene{nullptr};
    EXPECT_EQ(scene.CreateCellGroup(placed.record(), placed.bytes.get(), placed.size, nullptr), nullptr) << c.what;
  }
}

TEST(LightProbeDataTest, AChildListThatRunsOutOfTheSectionIsRefused) {
  PlacedGroup placed = PlacedPlus();
  SceneLightProbeSet& set = *placed.record()->lightProbes.Get();
  // The root's list moved to the section's last word, which holds a non-null pointer.
  const auto last = reinterpret_cast<Ptr32<zyn::SceneProbeTreeNode>*>(placed.bytes.get() + placed.size / 4 * 4 - 4);
  *last = set.nodes.Get() + 1;
  // Dividing and multiplying by 4 rounds down to whole words: a size of 1003 would put the list at
  // 996. Its single entry names a node inside the array, so the walk goes on to a second entry,
  // which lies past the section.
  set.root->children = last;
  const char* why = nullptr;
  // The set is checked directly because the word overwritten at the section's end may belong to
  // other data of the group, whose own check could refuse first.
  EXPECT_FALSE(zyn::CheckLightProbeSet(&set, placed.bytes.get(), placed.size, &why));
  EXPECT_STREQ(why, "Light probes: a list of child nodes runs out of the section");
}

}  // namespace
