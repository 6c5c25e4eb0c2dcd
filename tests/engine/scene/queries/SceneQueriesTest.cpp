// The scene's queries: the cell of a point (through groups hung beneath cells), the cells of
// a volume or a point with their capacity and overflow, the group-bounds test by kind, and
// the ambient light at a point from probes, the cell's coefficients and nearby portals.

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/cells/SceneDynamicPortal.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/queries/SceneCellLighting.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"

namespace {

using cells_test::PlacedGroup;
using zyn::AmbientCoefficients;
using zyn::BasicCullingVolume;
using zyn::SceneCell;
using zyn::SceneCellGroup;
using zyn::Vector4;

/// One box cell named after its group, with a BSP that puts what lies beyond the box along
/// x outside every cell.
packer::CellGroupSource Box(const std::string& name, uint16_t id, std::array<float, 3> centre,
                            std::array<float, 3> half) {
  packer::CellGroupSource group{.name = name};
  group.cells.push_back({.name = name, .id = id, .centre = centre, .halfExtent = half});
  // Two planes bound the cell along x: behind the low one or in front of the high one is -1,
  // outside, and between them is cell 0. For a centre of 0 and a half extent of 2 they stand at -2
  // and 2. Nothing here tests y or z.
  group.bsp = {{.normal = {1, 0, 0}, .d = centre[0] - half[0], .front = 1, .frontValue = 0, .backValue = -1},
               {.normal = {1, 0, 0}, .d = centre[0] + half[0], .frontValue = -1, .backValue = 0}};
  return group;
}

/// A hall of x [-500, 500] with portals at both ends into an east and a west room.
packer::CellGroupSource Hall() {
  packer::CellGroupSource group{.name = "hall"};
  packer::CellGroupCellSource hall{.name = "hall", .id = 401, .centre = {0, 0, 0}, .halfExtent = {500, 500, 10}};
  // The target is an index into the group's cells, so east must stay at 1 and west at 2. The two
  // portals list their corners in opposite directions, which by the right-hand rule turns both
  // normals into the hall.
  hall.portals.push_back({.vertices = {{500, -5, -5}, {500, -5, 5}, {500, 5, 5}, {500, 5, -5}}, .targetCell = 1});
  hall.portals.push_back({.vertices = {{-500, -5, -5}, {-500, 5, -5}, {-500, 5, 5}, {-500, -5, 5}}, .targetCell = 2});
  // The rooms touch the hall exactly at x = 500 and x = -500, where the portals stand.
  group.cells = {hall,
                 {.name = "east", .id = 402, .centre = {1000, 0, 0}, .halfExtent = {500, 500, 10}},
                 {.name = "west", .id = 403, .centre = {-1000, 0, 0}, .halfExtent = {500, 500, 10}}};
  return group;
}

// Gives every coefficient the same colour, so any one of them shows the blend's weights directly.
AmbientCoefficients Uniform(float r, float g, float b) {
  AmbientCoefficients out{};
  for (auto& rgb : out.rgb) {
    rgb[0] = r;
    rgb[1] = g;
    rgb[2] = b;
  }
  return out;
}

// Answers the scene's lighting questions from tables the test fills, keyed by the cell's address.
// Cells that are not entered have no light of their own.
class FakeLighting final : public zyn::SceneCellLighting {
 public:
  // The scale is written only when the cell is found. The returned pointer leads into the map,
  // whose entries keep their address when others are added.
  const AmbientCoefficients* CellCoefficients(const SceneCell& cell, float* scale) override {
    const auto it = cells.find(&cell);
    if (it == cells.end()) return nullptr;
    *scale = it->second.second;
    return &it->second.first;
  }
  // Being listed is what counts; the stored bool is not read.
  bool HasLightProbeData(const SceneCell& cell) override { return probed.count(&cell) != 0; }
  bool SampleLightProbes(const Vector4&, const SceneCell&, zyn::AmbientProbeSample* out) override {
    // Lets a cell own probe data whose sampling fails, and leaves the output untouched in that
    // case.
    if (!samplerWorks) return false;
    *out = sample;
    return true;
  }
  std::map<const SceneCell*, std::pair<AmbientCoefficients, float>> cells;
  std::map<const SceneCell*, bool> probed;
  bool samplerWorks = true;
  // These numbers differ from the cells' colours and from the neutral answer, so a test can tell
  // which source replied.
  zyn::AmbientProbeSample sample{Uniform(7, 8, 9), {0.5f, 0.5f, 0.5f, 0.0f}, 3, 0.25f};
};

class SceneQueriesTest : public ::testing::Test {
 protected:
  SceneCellGroup* Create(const packer::CellGroupSource& source) {
    data.push_back(std::make_unique<PlacedGroup>(packer::LayOutCellGroup(source)));
    const char* why = nullptr;
    // The group is built over bytes held in data, which is declared ahead of the scene and so is
    // freed only after it.
    SceneCellGroup* group = scene.CreateCellGroup(data.back()->record(), data.back()->bytes.get(), data.back()->size, &why);
    EXPECT_NE(group, nullptr) << why;
    return group;
  }
  static BasicCullingVolume Sphere(const Vector4& centre, float radius) {
    BasicCullingVolume volume{};
    volume.kind = zyn::kVolumeSphere;
    // The radius takes the fourth component, next to the centre's three. Any w in the centre is
    // dropped.
    volume.sphere = {centre.x, centre.y, centre.z, radius};
    return volume;
  }
  struct Ambient {
    Vector4 sh[AmbientCoefficients::kCount];
    Vector4 colour;
    // Neither 99 nor the -1 below is an expected answer, so an output the scene failed to write is
    // noticed.
    uint32_t word = 99;
    float value = -1.0f;
  };
  Ambient Sample(const Vector4& point) {
    Ambient out;
    // Success is expected even outside every cell, where the scene answers with neutral light
    // instead of failing.
    EXPECT_TRUE(scene.SampleAmbientLight(point, out.sh, &out.colour, &out.word, &out.value));
    return out;
  }

  std::vector<std::unique_ptr<PlacedGroup>> data;
  FakeLighting lighting;
  // Installed before the scene is built and removed after it is destroyed, so the scene never
  // finds the slot pointing at a dead object.
  zyn::ScopedService<zyn::SceneCellLighting> useLighting{zyn::SceneCellLightingSlot(), lighting};
  zyn::Scene scene{nullptr};
};

TEST_F(SceneQueriesTest, APointFindsItsCellThroughTheGroupsHungBeneathCells) {
  SceneCellGroup* harbour = Create(cells_test::Harbour());
  // The cellar spans x from -2 to 2 and shares the point {0, 0, 2} with the first harbour cell, so
  // the answer depends on the search order and the hanging.
  SceneCellGroup* cellar = Create(Box("cellar", 501, {0, 0, 2}, {2, 2, 1}));
  EXPECT_EQ(scene.FindCell({0, 0, 2, 0}), harbour->GetCell(0)) << "not hung, the cellar comes after the harbour";
  cellar->SetParentCell(harbour->GetCell(0));
  EXPECT_EQ(scene.FindCell({0, 0, 2, 0}), cellar->GetCell(0)) << "hung beneath the quay, found through it";
  // x = 5 lies past the cellar's plane at 2, so the search falls back to the cell it hangs
  // beneath.
  EXPECT_EQ(scene.FindCell({5, 0, 2, 0}), harbour->GetCell(0)) << "beyond the cellar";
  EXPECT_EQ(scene.FindCell({20, 0, 2, 0}), harbour->GetCell(1));
  EXPECT_EQ(scene.FindCell({500, 0, 2, 0}), nullptr) << "outside every cell";
}

TEST_F(SceneQueriesTest, TheBoundsTestAnswersByKind) {
  BasicCullingVolume box{};
  zyn::OrientedBox::SetFromAabb(&box.box, {0, 0, 0, 0}, {1, 2, 3, 0});
  box.kind = zyn::kVolumeOrientedBox;
  BasicCullingVolume capsule{};
  capsule.kind = zyn::kVolumeCapsule;
  // The axis runs along x from the origin and the radius is 1, so 0.5 off the axis is inside and
  // 1.5 is not.
  capsule.capsule = {{0, 0, 0, 0}, {1, 0, 0, 0}, 1.0f, 10.0f};
  BasicCullingVolume cone{};
  cone.SetCone({0, 0, 0, 0}, {10, 0, 0, 0}, 1.0f, 3.0f);
  BasicCullingVolume empty{};
  empty.kind = zyn::kVolumeEmpty;
  BasicCullingVolume unbounded{};
  unbounded.kind = zyn::kVolumeUnbounded;
  // The bounds are references. The spheres made in the list below live as long as the array,
  // because brace initialisation of an aggregate extends the life of temporaries bound to its
  // members.
  const struct {
    const char* what;
    const BasicCullingVolume& bounds;
    Vector4 point;
    bool inside;
  } cases[] = {
      {"on a sphere's surface", Sphere({0, 0, 0, 0}, 2), {2, 0, 0, 0}, true},
      {"past a sphere", Sphere({0, 0, 0, 0}, 2), {2.1f, 0, 0, 0}, false},
      {"inside a box", box, {0.9f, -1.9f, 2.9f, 0}, true},
      {"on a box's face", box, {1, 0, 0, 0}, false},
      {"along a capsule", capsule, {5, 0.5f, 0, 0}, true},
      {"beside a capsule", capsule, {5, 1.5f, 0, 0}, false},
      {"in a cone", cone, {5, 0, 0, 0}, true},
      {"the empty kind", empty, {0, 0, 0, 0}, false},
      {"the unbounded kind", unbounded, {1e9f, 0, 0, 0}, true},
  };
  // The kinds differ at the edge: a point exactly on a sphere counts as inside, one exactly on a
  // box's face does not.
  for (const auto& c : cases) EXPECT_EQ(zyn::Scene::BoundsContainPoint(c.bounds, c.point), c.inside) << c.what;
}

TEST_F(SceneQueriesTest, FindCellsNeverWritesPastItsCapacityAndCountsWhatItCouldNotWrite) {
  // The boxes touch, covering x from -10 to 10, 10 to 30 and 30 to 50.
  Create(Box("a", 601, {0, 0, 0}, {10, 10, 10}));
  Create(Box("b", 602, {20, 0, 0}, {10, 10, 10}));
  Create(Box("c", 603, {40, 0, 0}, {10, 10, 10}));
  SceneCell* found[3] = {nullptr, nullptr, nullptr};
  // Starts at a value neither call should report, so both must store their own.
  uint8_t overflow = 7;
  // The sphere covers x from -5 to 45 and so meets all three boxes, but only two slots are
  // offered. The third array element stays as a guard.
  EXPECT_EQ(scene.FindCells(Sphere({20, 0, 0, 0}, 25), found, 2, false, "Camera", &overflow), 2u);
  EXPECT_NE(found[1], nullptr);
  EXPECT_EQ(found[2], nullptr) << "three groups meet the sphere; the third's cells are not written";
  EXPECT_EQ(overflow, 1u) << "the sphere reaches past the cells";
  // From 19 to 21 the sphere lies inside b alone.
  EXPECT_EQ(scene.FindCells(Sphere({20, 0, 0, 0}, 1), found, 3, false, nullptr, &overflow), 1u);
  EXPECT_EQ(overflow, 0u) << "cleared first; the sphere lies within the cells";
  EXPECT_EQ(found[0]->GetId(), 602);
}

TEST_F(SceneQueriesTest, ThePointFlagAsksForTheCellOfTheQuerysFirstPoint) {
  SceneCellGroup* a = Create(Box("a", 601, {0, 0, 0}, {10, 10, 10}));
  SceneCellGroup* b = Create(Box("b", 602, {20, 0, 0}, {10, 10, 10}));
  SceneCell* found[2] = {nullptr, nullptr};
  // The sphere ends at 5.5, well short of the border at 10, so b has nothing to add.
  EXPECT_EQ(scene.FindCells(Sphere({5, 0, 0, 0}, 0.5f), found, 2, true, "Camera", nullptr), 1u);
  EXPECT_EQ(found[0], a->GetCell(0));
  // This one covers 3 to 13 and crosses the border, while its centre at 8 stays in a.
  EXPECT_EQ(scene.FindCells(Sphere({8, 0, 0, 0}, 5), found, 2, true, "Camera", nullptr), 2u)
      << "its centre lies in a; b, which holds no such point, gives the cells the sphere meets";
  EXPECT_EQ(found[0], a->GetCell(0));
  EXPECT_EQ(found[1], b->GetCell(0));
  BasicCullingVolume cone{};
  // The cone starts at x = 25 in b and ends at 0 in a, so the single cell expected shows that the
  // start is the point asked for.
  cone.SetCone({25, 0, 0, 0.5f}, {0, 0, 0, 0}, 1.0f, 3.0f);
  EXPECT_EQ(scene.FindCells(cone, found, 2, true, "Camera", nullptr), 1u) << "the cone's start, its w the radius";
  EXPECT_EQ(found[0], b->GetCell(0));
  // From here b is reached through a's cell. The next sphere, from 24 to 26, touches b only, so
  // nothing is found.
  b->SetParentCell(a->GetCell(0));
  EXPECT_EQ(scene.FindCells(Sphere({25, 0, 0, 0}, 1), found, 2, false, nullptr, nullptr), 0u)
      << "a hung group is not searched on its own";
}

TEST_F(SceneQueriesTest, OutsideEveryCellTheAmbientLightIsNeutralUnlessAResolverGivesACell) {
  SceneCellGroup* pier = Create(cells_test::NorthQuay());
  lighting.cells[pier->GetCell(0)] = {Uniform(1, 2, 3), 2.0f};
  // The coefficients just set must not leak out here: the point lies in no cell, so the light is
  // zero with a white colour.
  const Ambient outside = Sample({5000, 0, 0, 0});
  for (const Vector4& c : outside.sh) EXPECT_EQ(c.x + c.y + c.z + c.w, 0.0f);
  EXPECT_EQ(outside.colour.x, 1.0f);
  EXPECT_EQ(outside.colour.w, 0.0f);
  EXPECT_EQ(outside.word, 0u);
  EXPECT_EQ(outside.value, 1.0f);
  scene.SetCellResolver(pier);
  // Blue of 3 times the scale of 2. The point is the same as before, so the resolver alone makes
  // the difference.
  EXPECT_FLOAT_EQ(Sample({5000, 0, 0, 0}).sh[8].z, 6.0f) << "the resolver's first cell";
}

TEST_F(SceneQueriesTest, ACellWithNoPortalsGivesItsOwnCoefficientsTimesItsScale) {
  SceneCellGroup* pier = Create(cells_test::NorthQuay());
  // With no portal to blend in, the result is the plain product: 1, 2 and 3 become 2, 4 and 6.
  lighting.cells[pier->GetCell(0)] = {Uniform(1, 2, 3), 2.0f};
  const Ambient at = Sample({-30, 0, 5, 0});
  for (const Vector4& c : at.sh) {
    EXPECT_FLOAT_EQ(c.x, 2.0f);
    EXPECT_FLOAT_EQ(c.y, 4.0f);
    EXPECT_FLOAT_EQ(c.z, 6.0f);
    EXPECT_EQ(c.w, 0.0f);
  }
}

TEST_F(SceneQueriesTest, PortalsLendTheirTargetsLightByDistanceAndTheBlendIsNormalised) {
  SceneCellGroup* hall = Create(Hall());
  lighting.cells[hall->GetCell(0)] = {Uniform(1, 1, 1), 2.0f};
  lighting.cells[hall->GetCell(1)] = {Uniform(4, 4, 4), 1.0f};
  // Only green is lit in the west room, so red shows the east portal's share and green shows both.
  lighting.cells[hall->GetCell(2)] = {Uniform(0, 8, 0), 0.5f};
  // Weight is 1 less the distance over 1000, and the cell itself counts 1. Both portals are 500
  // away, so red is (2 + 2) / 2 = 2 and green (2 + 2 + 2) / 2 = 3.
  const Ambient middle = Sample({0, 0, 0, 0});
  EXPECT_FLOAT_EQ(middle.sh[0].x, (2.0f + 0.5f * 4.0f) / 2.0f) << "two portals at weight 0.5: a total of 2";
  EXPECT_FLOAT_EQ(middle.sh[0].y, (2.0f + 0.5f * 4.0f + 0.5f * 4.0f) / 2.0f);
  // East is 100 away for 0.9 and west 900 away for 0.1, giving (2 + 3.6) / 2 = 2.8. The cell's
  // scale brightens its light but does not enter the divisor.
  const Ambient near = Sample({400, 0, 0, 0});
  EXPECT_FLOAT_EQ(near.sh[4].x, (2.0f + 0.9f * 4.0f) / (1.0f + 0.9f + 0.1f));
  // The two distances are added, not combined into a straight line: that would be about 637 away
  // and a weight near 0.36.
  const Ambient aside = Sample({0, 400, 0, 0});
  // 500 above each portal's plane and 395 beside its edge: 895 away, weight 0.105 each.
  EXPECT_NEAR(aside.sh[0].x, (2.0f + 0.105f * 4.0f) / 1.21f, 1e-3f);
  EXPECT_FLOAT_EQ(Sample({0, 5000, 0, 0}).sh[0].x, 0.0f) << "no cell there";
}

TEST_F(SceneQueriesTest, APortalAThousandAwayLendsNothingAndOnlyOpenDynamicPortalsLendAny) {
  SceneCellGroup* gallery = Create(Box("gallery", 701, {0, 0, 0}, {2000, 2000, 10}));
  SceneCellGroup* annex = Create(Box("annex", 702, {3000, 0, 0}, {1000, 1000, 10}));
  SceneCell* room = gallery->GetCell(0);
  lighting.cells[room] = {Uniform(1, 1, 1), 1.0f};
  lighting.cells[annex->GetCell(0)] = {Uniform(10, 10, 10), 1.0f};
  const Vector4 door[4] = {{1500, -5, -5, 0}, {1500, -5, 5, 0}, {1500, 5, 5, 0}, {1500, 5, -5, 0}};
  // The portal joins cells of two separate groups, so its target's light is found across groups.
  zyn::SceneDynamicPortal* portal = room->CreateDynamicPortal(annex->GetCell(0), door, 4, 0);
  ASSERT_NE(portal, nullptr);
  // The weight reaches exactly 0 at 1000, so the annex adds neither light nor divisor.
  EXPECT_FLOAT_EQ(Sample({500, 0, 0, 0}).sh[0].x, 1.0f) << "1000 away";
  // From x = 1000 the door is 500 away: (1 + 5) / 1.5 = 4.
  EXPECT_FLOAT_EQ(Sample({1000, 0, 0, 0}).sh[0].x, (1.0f + 0.5f * 10.0f) / 1.5f);
  portal->SetOpen(false);
  // Closing drops the portal's weight as well as its light. Had the weight stayed, the result
  // would be 1 / 1.5.
  EXPECT_FLOAT_EQ(Sample({1000, 0, 0, 0}).sh[0].x, 1.0f) << "a closed portal";
}

TEST_F(SceneQueriesTest, BakedProbesAnswerWhenTheySampleAndTheCellsCoefficientsOtherwise) {
  SceneCellGroup* pier = Create(cells_test::NorthQuay());
  SceneCell* cell = pier->GetCell(0);
  lighting.cells[cell] = {Uniform(1, 2, 3), 1.0f};
  // The cell now has both sources, which lets the two samples below show which one is preferred.
  lighting.probed[cell] = true;
  const Ambient probed = Sample({-30, 0, 5, 0});
  // Green of the probe sample, where the cell's own coefficients would have given 2.
  EXPECT_FLOAT_EQ(probed.sh[3].y, 8.0f);
  EXPECT_EQ(probed.sh[3].w, 0.0f);
  EXPECT_FLOAT_EQ(probed.colour.x, 0.5f);
  EXPECT_EQ(probed.word, 3u);
  EXPECT_FLOAT_EQ(probed.value, 0.25f);
  // The cell still claims probe data, but sampling now fails, and the scene has to fall back
  // rather than return nothing.
  lighting.samplerWorks = false;
  const Ambient fallback = Sample({-30, 0, 5, 0});
  EXPECT_FLOAT_EQ(fallback.sh[3].y, 2.0f);
  // The fallback also returns to the neutral colour, so the probe's 0.5 tint does not linger.
  EXPECT_FLOAT_EQ(fallback.colour.x, 1.0f);
}

}  // namespace
