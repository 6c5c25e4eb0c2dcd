// The light-probe lookup over probe sets of the packer's writer: the best-first descent
// with its pruning and its full candidate list, the x, y and z blends (their extrapolation
// and their absence), the tint and values, the owner's origin, and the scene's ambient
// light through the cell's group.

#include "engine/scene/queries/LightProbeLookup.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tests/engine/scene/queries/LightProbeFixtures.h"

namespace {

using cells_test::PlacedGroup;
using probes_test::kBase;
using zyn::SceneCellGroup;
using zyn::Vector4;

// Samples light probes from small sets with known coefficients and compares the results with
// blends worked out by hand. Create lays out a packer source, keeps the bytes and has the scene
// build a group from them; Sample or FindProbeCell then queries that group. The tint vectors live
// in a table shared by the whole process, so the fixture saves them before a test and restores
// them afterwards. The loaded bytes must outlive the groups, which fixes the order of the
// fixture's members.
constexpr uint32_t kCount = zyn::SceneProbeCell::kCoefficientCount;

class LightProbeLookupTest : public ::testing::Test {
 protected:
  // Indices 0 to 2 are the whole table, and a lookup beyond them gives null, so this loop must not
  // run further.
  void SetUp() override {
    for (uint32_t i = 0; i < 3; ++i) saved[i] = *zyn::GetProbeVector(i);
  }
  // Without the restore, a tint set by one test would change the colours that later tests sample.
  void TearDown() override {
    for (uint32_t i = 0; i < 3; ++i) zyn::SetProbeVector(i, saved[i]);
  }
  SceneCellGroup* Create(const packer::LightProbeSource& probes) { return Create(probes_test::LitRoom(probes)); }
  SceneCellGroup* Create(const packer::CellGroupSource& source) {
    // Held by pointer so that a placed group keeps its address when the vector grows with the next
    // Create.
    placed.push_back(std::make_unique<PlacedGroup>(packer::LayOutCellGroup(source)));
    const char* why = nullptr;
    SceneCellGroup* group = scene.CreateCellGroup(placed.back()->record(), placed.back()->bytes.get(), placed.back()->size, &why);
    EXPECT_NE(group, nullptr) << why;
    return group;
  }
  /// The coefficients sampled at the point; expects the sample to succeed.
  std::vector<float> Sample(SceneCellGroup* group, const Vector4& point) {
    // Filled with -1, which none of the probe sets sampled here yields, so a coefficient left
    // unwritten shows up.
    std::vector<float> out(kCount, -1.0f);
    Vector4 tint{};
    float value2 = 0.0f, value1 = 0.0f;
    // The second value is passed before the first. Swapping the two would still compile, as both
    // are float pointers.
    EXPECT_TRUE(zyn::SampleLightProbes(point, out.data(), group, &tint, &value2, &value1));
    return out;
  }

  Vector4 saved[3] = {};
  // The loaded data outlives the groups built from it: the scene is declared after it.
  std::vector<std::unique_ptr<PlacedGroup>> placed;
  zyn::Scene scene{nullptr};
};

/// Cell c's coefficient k.
float C(uint32_t cell, uint32_t k) { return kBase[cell] + static_cast<float>(k); }

TEST_F(LightProbeLookupTest, OnlyGroupsWithProbesAndStorageHaveLightProbes) {
  SceneCellGroup* lit = Create(probes_test::Plus(false));
  EXPECT_TRUE(zyn::HasLightProbes(lit));
  EXPECT_FALSE(zyn::HasLightProbes(nullptr));
  EXPECT_FALSE(zyn::HasLightProbes(scene.GetCellGroup(SceneCellGroup::kExteriorGroup)));
  // A loaded group whose source carries no probes must answer like a null one.
  EXPECT_FALSE(zyn::HasLightProbes(Create(cells_test::NorthQuay())));
}

TEST_F(LightProbeLookupTest, AtACellsCentreNoNeighbourScoresAndTheCellsOwnCoefficientsComeBackTinted) {
  SceneCellGroup* lit = Create(probes_test::Plus(true));
  // Slot 1 is set because the fixture's probe group has tint index 1. The w of 9 must not reach
  // the result, whose w is 0.
  zyn::SetProbeVector(1, {2.0f, 10.0f, 7.0f, 9.0f});
  std::vector<float> out(kCount, -1.0f);
  Vector4 tint{};
  float value2 = 0.0f, value1 = 0.0f;
  ASSERT_TRUE(zyn::SampleLightProbes({0, 0, 0, 0}, out.data(), lit, &tint, &value2, &value1));
  // The point is Q's own centre, so its offset towards each neighbour is 0 of 10 and no blend
  // moves the values.
  for (uint32_t k = 0; k < kCount; ++k) EXPECT_FLOAT_EQ(out[k], C(probes_test::kQ, k)) << k;
  EXPECT_FLOAT_EQ(tint.x, 2.0f);
  EXPECT_FLOAT_EQ(tint.y, 2.0f);  // 51 / 255 x 10
  EXPECT_FLOAT_EQ(tint.z, 0.0f);
  EXPECT_EQ(tint.w, 0.0f);
  EXPECT_EQ(value2, 3.5f);
  EXPECT_EQ(value1, 0.25f);
}

TEST_F(LightProbeLookupTest, BlendsFollowTheNeighboursThatScore) {
  using namespace probes_test;
  struct Case {
    const char* what;
    bool yHasX;
    Vector4 point;
    // A score is the offset divided by the distance to the neighbour: 4 of 10 gives 0.4. Y and YX
    // are also 10 apart in x, so sYX repeats sX.
    float sX, sY, sYX, sZ;  ///< the scores that blend; 0: the direction adds nothing
  };
  const Case cases[] = {
      {"x alone", true, {4, 0, 0, 0}, 0.4f, 0, 0, 0},
      {"y without an x neighbour of its own adds nothing", false, {4, 4, 0, 0}, 0.4f, 0, 0, 0},
      {"x then y with its x neighbour", true, {4, 3, 0, 0}, 0.4f, 0.3f, 0.4f, 0},
      {"z", true, {0, 0, 4, 0}, 0, 0, 0, 0.4f},
      {"behind the cell no neighbour scores", true, {-4, -4, -4, 0}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SceneCellGroup* lit = Create(Plus(c.yHasX));
    const std::vector<float> out = Sample(lit, c.point);
    for (uint32_t k = 0; k < kCount; ++k) {
      // Works with the difference from Q throughout. For x alone that is 100 x 0.4 = 40, giving
      // 140 + k.
      float d = (C(kX, k) - C(kQ, k)) * c.sX;
      // At {4, 3, 0} the y side is 300 + 100 x 0.4 - 100 = 240, so d becomes 0.7 x 40 + 0.3 x 240
      // = 100 and the result 200 + k.
      if (c.sY != 0.0f) d = (1 - c.sY) * d + c.sY * (C(kY, k) + (C(kYX, k) - C(kY, k)) * c.sYX - C(kQ, k));
      // The z step comes last and fades what x and y gave. At {0, 0, 4} it adds 0.4 x 400 = 160 to
      // Q.
      const float expected = (1 - c.sZ) * d + c.sZ * (C(kZ, k) - C(kQ, k)) + C(kQ, k);
      EXPECT_NEAR(out[k], expected, 1e-3f) << c.what << " k " << k;
    }
    lit->Release();
  }
}

TEST_F(LightProbeLookupTest, APointBeyondANeighbourExtrapolates) {
  using namespace probes_test;
  packer::LightProbeSource probes = Plus(false);
  // Only Q is a leaf: a point past X still finds Q and scores X at 1.5.
  probes.groups[0].cells = {kQ};
  // Plus already built a tree over all five cells, so it has to be rebuilt after the group's list
  // changes. X stays in the set as Q's neighbour.
  probes.nodes = packer::FlatProbeTree(probes, 0.0f);
  SceneCellGroup* lit = Create(probes);
  const std::vector<float> out = Sample(lit, {15, 0, 0, 0});
  // A score above 1 is not clamped: 100 + 1.5 x 100 = 250 + k, beyond X's own 200 + k.
  for (uint32_t k = 0; k < kCount; ++k) EXPECT_FLOAT_EQ(out[k], C(kQ, k) + 1.5f * (C(kX, k) - C(kQ, k)));
}

TEST_F(LightProbeLookupTest, PointsCountFromTheGroupsOrigin) {
  SceneCellGroup* lit = Create(probes_test::Plus(true));
  const std::vector<float> before = Sample(lit, {4, 3, 0, 0});
  lit->ShiftOrigin({1000, -500, 20, 0});
  // Less the origin, this is {4, 3, 0} again. The numbers are whole and small enough for floats to
  // hold exactly, so equality can be strict.
  EXPECT_EQ(Sample(lit, {1004, -497, 20, 0}), before);
}

TEST_F(LightProbeLookupTest, ARootWithoutChildrenYieldsNoCellAndZeros) {
  packer::LightProbeSource probes = probes_test::Plus(false);
  // One default node: a root that is present but leads nowhere.
  probes.nodes = {{}};
  SceneCellGroup* lit = Create(probes);
  const zyn::SceneProbeGroup* group = nullptr;
  EXPECT_EQ(zyn::FindProbeCell({0, 0, 0, 0}, *lit, &group), nullptr);
  std::vector<float> out(kCount, -1.0f);
  Vector4 tint{};
  float value2 = 0.0f, value1 = 0.0f;
  EXPECT_FALSE(zyn::SampleLightProbes({0, 0, 0, 0}, out.data(), lit, &tint, &value2, &value1));
  // A failed sample still writes its output, replacing each -1 with 0, so a caller never reads
  // leftovers.
  EXPECT_EQ(out, std::vector<float>(kCount, 0.0f));
  EXPECT_FALSE(zyn::SampleLightProbes({0, 0, 0, 0}, out.data(), nullptr, &tint, &value2, &value1));
}

TEST_F(LightProbeLookupTest, TheDescentPrunesSpheresThatCannotHoldTheNearestCell) {
  // A wide sphere that lies nearer by its near distance holds two far cells; a small sphere
  // just beyond holds the nearest one.
  packer::LightProbeSource probes;
  for (float x : {90.0f, -90.0f, 50.0f}) probes.cells.push_back({.centre = {x, 0, 0}, .coefficients = probes_test::Coefficients(x)});
  probes.groups.push_back({.cells = {0, 1, 2}});
  // Children are node indices and cellIndex points into the cells, so node 5 holds cell 2. From x
  // = 60 the wide sphere's near distance is 60 - 100 = -40 and the small one's is 10 - 1 = 9.
  probes.nodes = {{.children = {1, 2}},
                  {.centre = {0, 0, 0}, .radius = 100, .children = {3, 4}},
                  {.centre = {50, 0, 0}, .radius = 1, .children = {5}},
                  {.centre = {90, 0, 0}, .cellIndex = 0},
                  {.centre = {-90, 0, 0}, .cellIndex = 1},
                  {.centre = {50, 0, 0}, .cellIndex = 2}};
  SceneCellGroup* lit = Create(probes);
  const zyn::SceneProbeGroup* group = nullptr;
  const zyn::SceneProbeCell* cell = zyn::FindProbeCell({60, 0, 0, 0}, *lit, &group);
  ASSERT_NE(cell, nullptr);
  // The cells lie 30, 150 and 10 away. Stopping at the first leaf below the wide sphere would give
  // 90 instead of 50.
  EXPECT_EQ(cell->centre[0], 50.0f);
  EXPECT_EQ(group, lit->GetLightProbes()->groups.Get());
}

TEST_F(LightProbeLookupTest, AFullCandidateListDropsItsFurthestEntryAndStillFindsTheNearestCell) {
  // 200 overlapping spheres are all alive at once, listed nearest last or nearest first.
  constexpr uint32_t kLeaves = 200;
  for (bool nearestLast : {true, false}) {
    packer::LightProbeSource probes;
    probes.groups.push_back({});
    probes.nodes.push_back({});
    for (uint32_t i = 0; i < kLeaves; ++i) {
      // Both orders cover x from 1 to 200, so the nearest cell is at 1 whether it enters the list
      // last or first.
      const float x = nearestLast ? static_cast<float>(kLeaves - i) : static_cast<float>(i + 1);
      probes.cells.push_back({.centre = {x, 0, 0}});
      probes.groups[0].cells.push_back(i);
      // Node 0 is the root, so leaf i sits at node i + 1.
      probes.nodes[0].children.push_back(i + 1);
      // With radius 1000 each sphere contains the origin: the nearest reaches out to 1001 while
      // the furthest starts at -800, so no sphere rules out another.
      probes.nodes.push_back({.centre = {x, 0, 0}, .radius = 1000, .cellIndex = i});
    }
    SceneCellGroup* lit = Create(probes);
    const zyn::SceneProbeGroup* group = nullptr;
    const zyn::SceneProbeCell* cell = zyn::FindProbeCell({0, 0, 0, 0}, *lit, &group);
    ASSERT_NE(cell, nullptr) << nearestLast;
    EXPECT_EQ(cell->centre[0], 1.0f) << nearestLast;
    lit->Release();
  }
  // Keeps the test honest if the capacity grows: with room for all the leaves, nothing would be
  // dropped.
  static_assert(kLeaves > zyn::kProbeCandidateCapacity);
}

TEST_F(LightProbeLookupTest, TheTintTableKeepsThreeEntriesAndIgnoresOthers) {
  // The third vector is slot 2 of the same table, which the lookup by index below confirms.
  zyn::SetThirdProbeVector({1, 2, 3, 4});
  zyn::SetProbeVector(3, {9, 9, 9, 9});
  EXPECT_EQ(zyn::GetProbeVector(2)->z, 3.0f);
  EXPECT_EQ(zyn::GetProbeVector(3), nullptr);
}

TEST_F(LightProbeLookupTest, TheScenesAmbientLightSamplesTheProbesOfThePointsCellGroup) {
  SceneCellGroup* lit = Create(probes_test::Plus(true));
  ASSERT_NE(lit, nullptr);
  zyn::SetProbeVector(1, {1, 1, 1, 0});
  // Nine vectors carry the 27 coefficients in threes as x, y and z, with w left at 0.
  Vector4 sh[9] = {};
  Vector4 colour{};
  uint32_t word = 0;
  float value = 0.0f;
  ASSERT_TRUE(scene.SampleAmbientLight({4, 0, 0, 0}, sh, &colour, &word, &value));
  const std::vector<float> expected = Sample(lit, {4, 0, 0, 0});
  for (uint32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(sh[i].x, expected[3 * i]);
    EXPECT_EQ(sh[i].y, expected[3 * i + 1]);
    EXPECT_EQ(sh[i].z, expected[3 * i + 2]);
    EXPECT_EQ(sh[i].w, 0.0f);
  }
  // The group's tint of 51 / 255 times the slot's 1.
  EXPECT_FLOAT_EQ(colour.y, 0.2f);
  // The probe group's second value travels as raw bits in an integer, so it is compared bit for
  // bit and not converted.
  EXPECT_EQ(word, std::bit_cast<uint32_t>(3.5f));
  EXPECT_EQ(value, 0.25f);
}

}  // namespace
