// Dynamic lights and the terrain placed in the cells they reach: a light that arrives in a
// cell marks the nodes of its terrain, terrain placed later takes the lights already there,
// and a light that moves, goes out or stops linking objects leaves the nodes it marked.

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/terrain/SceneTerrainInstance.h"
#include "tests/engine/scene/entities/LightTestSupport.h"
#include "tests/engine/scene/terrain/TerrainFixtures.h"

namespace {

using entities_test::At;
using zyn::SceneLight;
using zyn::SceneTerrainInstance;

/// Nodes in pre-order of a tree halved three times along x, 16 wide at the leaves: the paths
/// from the root to the leaves [0, 16] and [-16, 0].
const std::vector<uint32_t> kToLeafEastOfZero = {0, 8, 9, 10};
const std::vector<uint32_t> kToLeafWestOfZero = {0, 1, 5, 7};

/// The terrains outlive the scene, whose lights unlink from them as they go.
struct WithTerrains {
  terrain_test::Terrains terrains;
};

class LightTerrainTest : protected WithTerrains, public entities_test::LightSceneTest {
 protected:
  LightTerrainTest() { LoadYard(); }
  SceneTerrainInstance& PlaceIn(zyn::SceneCell* cell) {
    cell->AddPlacement(terrains.Add(terrain_test::Tree({2, 2, 2})), nullptr, yard);
    return cell->GetPlacedObject(cell->GetPlacedObjectCount() - 1);
  }
  static std::vector<uint32_t> Marked(const SceneTerrainInstance& record, uint32_t bit) {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < record.masks.size(); ++i) {
      if ((record.masks[i] >> bit & 1u) != 0) out.push_back(i);
    }
    return out;
  }
  static bool Unmarked(const SceneTerrainInstance& record) {
    for (const uint64_t mask : record.masks) {
      if (mask != 0) return false;
    }
    return true;
  }
};

TEST_F(LightTerrainTest, ALightArrivingInACellMarksItsTerrainAndTerrainPlacedLaterTakesIt) {
  SceneTerrainInstance& west = PlaceIn(West());
  SceneLight* light = MakeLight(0, 5.0f, {7, 0, 2}, 0);
  ASSERT_TRUE(West()->FindLightRecord(light) >= 0);
  EXPECT_EQ(west.lights, std::vector<SceneLight*>{light});
  EXPECT_EQ(Marked(west, 0), kToLeafEastOfZero) << "the nodes the light's own volume touches";

  ASSERT_TRUE(Cellar()->FindLightRecord(light) >= 0) << "the west's link carries it";
  SceneTerrainInstance& cellar = PlaceIn(Cellar());
  EXPECT_EQ(cellar.lights, std::vector<SceneLight*>{light}) << "the cell's lights reach new terrain";
  EXPECT_EQ(Marked(cellar, 0), kToLeafEastOfZero);
}

TEST_F(LightTerrainTest, ALightThatMovesGoesOutOrStopsLinkingLeavesTheNodesItMarked) {
  SceneTerrainInstance& west = PlaceIn(West());
  SceneLight* light = MakeLight(0, 5.0f, {7, 0, 2}, 0);
  light->SetMatrix(At(-6, 0, 2));
  EXPECT_EQ(west.lights, std::vector<SceneLight*>{light}) << "linked once again, not twice";
  EXPECT_EQ(Marked(west, 0), kToLeafWestOfZero);

  light->SetEnabled(false);
  EXPECT_TRUE(west.lights.empty());
  EXPECT_TRUE(Unmarked(west));

  light->SetEnabled(true);
  ASSERT_EQ(west.lights.size(), 1u);
  light->SetLinksObjects(false);
  EXPECT_TRUE(West()->FindLightRecord(light) >= 0) << "it still lights the cell";
  EXPECT_TRUE(west.lights.empty()) << "but links no terrain";
  EXPECT_TRUE(Unmarked(west));
}

}  // namespace
