// Scene entities: placement in the bins their bounds reach, the safe radius, light modes
// and the lit part of bins, enabling, home groups, the flagged list and teardown.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellBin.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/entities/SceneEntity.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tests/engine/scene/entities/EntityFixtures.h"

namespace {

using entities_test::At;
using entities_test::SphereDrawable;
using zyn::Scene;
using zyn::SceneCell;
using zyn::SceneCellBin;
using zyn::SceneCellGroup;
using zyn::SceneEntity;

// Puts entities into a scene built without a render device and checks each link from both ends:
// the bins an entity lists and the entities a bin lists. An entity gets a matrix and then a
// drawable, and the drawable is what first puts it into bins; later moves, mode changes, home
// groups and arriving or leaving cell groups alter that set. The group bytes and the drawables are
// declared before the scene, so they are destroyed after it. Tests that need cells load the yard
// first, while a few place an entity beforehand to see what its arrival changes.
class SceneEntityTest : public ::testing::Test {
 protected:
  // A function that returns a value cannot use ASSERT_NE, so a failed load is recorded and the
  // test runs on with yard still null.
  SceneCellGroup* LoadYard() {
    const char* why = nullptr;
    yard = scene.CreateCellGroup(yardData.record(), yardData.bytes.get(), yardData.size, &why);
    EXPECT_NE(yard, nullptr) << (why != nullptr ? why : "");
    return yard;
  }
  // Needs LoadYard first, since yard is null until then. The argument is the cell's index in the
  // group, not the id that CellIds reports.
  SceneCell* West() const { return yard->GetCell(0); }
  SceneCell* East() const { return yard->GetCell(1); }
  /// An entity with a sphere drawable of the radius placed at the point.
  SceneEntity* Place(SphereDrawable& drawable, float x, float y, float z) {
    // With the matrix set before the drawable, the first search happens at the given point, so
    // LastPlacementCentre starts there and not at the origin.
    SceneEntity* entity = scene.CreateEntity();
    entity->SetMatrix(At(x, y, z));
    entity->SetDrawable(&drawable);
    return entity;
  }
  // Sorts the ids so that expectations do not depend on the order GetCells fills the array in. The
  // cast makes ids unsigned, so a negative id such as -1 would show up as 4294967295.
  std::vector<uint32_t> CellIds(SceneEntity* entity) {
    SceneCell* cells[8];
    const uint32_t count = entity->GetCells(cells, 8);
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < count; ++i) ids.push_back(static_cast<uint32_t>(cells[i]->GetId()));
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // Looks from the bin's side with a plain linear search, independent of the entity's own bin list
  // and of the bin's FindEntity.
  bool InBin(const SceneCellBin& bin, const SceneEntity* entity) {
    return std::find(bin.entities.begin(), bin.entities.end(), entity) != bin.entities.end();
  }

  // The reference stays good while more spheres are added, because emplace_back on a deque leaves
  // existing elements where they are; a vector could move them while entities still point at them.
  SphereDrawable& Sphere(float radius) { return drawables.emplace_back(zyn::Vector3{0, 0, 0, 0}, radius); }

  // CreateCellGroup receives raw pointers into this storage, so it must stay declared ahead of the
  // scene.
  cells_test::PlacedGroup yardData{packer::LayOutCellGroup(entities_test::Yard())};
  std::deque<SphereDrawable> drawables;  // outlive the scene, which releases them
  Scene scene{nullptr};
  SceneCellGroup* yard = nullptr;
};

TEST_F(SceneEntityTest, ANewEntityIsEnabledUnlitAndUnplacedUntilItHasADrawable) {
  LoadYard();
  SceneEntity* entity = scene.CreateEntity();
  EXPECT_EQ(scene.GetEntityCount(), 1u);
  EXPECT_EQ(scene.GetEntity(0), entity) << "a plain entity is its own interface";
  EXPECT_TRUE(entity->IsEnabled());
  EXPECT_EQ(entity->GetLightMode(), zyn::SceneEntityPublicData::kUnlit);
  EXPECT_TRUE(entity->GetPublicData().matrix.IsIdentity());
  EXPECT_TRUE(entity->GetPublicData().bins.empty());
  EXPECT_STREQ(entity->GetName(), "Entity");
  SphereDrawable& drawable = Sphere(1.0f);
  entity->SetMatrix(At(5, 0, 5));
  entity->SetDrawable(&drawable);
  // The sphere spans x from 4 to 6, clear of both the split at 0 and the border with the east, so
  // a single cell is expected.
  EXPECT_EQ(CellIds(entity), (std::vector<uint32_t>{entities_test::kWestId}));
  zyn::BasicCullingVolume bounds;
  entity->GetBounds(&bounds);
  EXPECT_EQ(bounds.kind, zyn::kVolumeSphere);
  EXPECT_FLOAT_EQ(bounds.sphere.x, 5.0f) << "the local sphere moved by the matrix";
  entity->Release();
  EXPECT_EQ(scene.GetEntityCount(), 0u);
  EXPECT_EQ(drawable.released, 1) << "the entity gives its drawable up";
}

// Checks placement from both sides for spheres inside one bin, across two bins of a cell, and
// across two cells.
TEST_F(SceneEntityTest, EntitiesLandInTheBinsTheirBoundsReach) {
  LoadYard();
  struct Case {
    float x;
    float radius;
    std::vector<uint32_t> cells;
    size_t bins;
  };
  // The spans along x decide the counts: -6 to -4 stays in one bin, -1 to 1 crosses the west's
  // split at 0 and gives two bins but one cell, and 8.5 to 10.5 takes one bin from each cell.
  const Case cases[] = {
      {-5.0f, 1.0f, {entities_test::kWestId}, 1},                          // the west's first bin
      {0.0f, 1.0f, {entities_test::kWestId}, 2},                           // across the west's bins
      {9.5f, 1.0f, {entities_test::kWestId, entities_test::kEastId}, 2},   // across the two cells
      {20.0f, 1.0f, {entities_test::kEastId}, 1},
  };
  for (const Case& c : cases) {
    SphereDrawable& drawable = Sphere(c.radius);
    SceneEntity* entity = Place(drawable, c.x, 0, 5);
    EXPECT_EQ(CellIds(entity), c.cells) << "x " << c.x;
    EXPECT_EQ(entity->GetPublicData().bins.size(), c.bins) << "x " << c.x;
    // The entity's list is ordered by bin address, so its first element says nothing about which
    // cell is nearer or came first.
    EXPECT_TRUE(std::is_sorted(entity->GetPublicData().bins.begin(), entity->GetPublicData().bins.end()));
    for (SceneCellBin* bin : entity->GetPublicData().bins) EXPECT_TRUE(InBin(*bin, entity)) << "x " << c.x;
    entity->Release();
  }
  // Each case released its entity, so a pointer left behind in one of the west's bins would show
  // here.
  for (uint32_t b = 0; b < West()->GetBinCount(); ++b) EXPECT_TRUE(West()->GetBin(b).entities.empty());
}

TEST_F(SceneEntityTest, AnEntityOutsideEveryLoadedGroupFallsBackByItsHomeGroup) {
  SphereDrawable& drawable = Sphere(1.0f);
  SceneEntity* free = Place(drawable, 500, 0, 5);
  SceneCellGroup* global = scene.GetCellGroup(SceneCellGroup::kGlobalGroup);
  ASSERT_EQ(free->GetPublicData().bins.size(), 1u) << "no group: the global group's bin";
  EXPECT_EQ(free->GetPublicData().bins[0], &global->GetCell(0)->GetBin(0));

  LoadYard();
  SphereDrawable& other = Sphere(1.0f);
  // Built by hand instead of with Place, because the home group has to be known before the
  // drawable triggers the first placement.
  SceneEntity* homed = scene.CreateEntity();
  homed->SetHomeGroup(yard);
  homed->SetMatrix(At(500, 0, 5));
  homed->SetDrawable(&other);
  EXPECT_TRUE(homed->GetPublicData().bins.empty()) << "a loaded home group gives no bin outside its cells";
  // A null array goes with a capacity of 0 here; the entity has no bins, so there is no cell to
  // write.
  EXPECT_EQ(homed->GetCells(nullptr, 0), 0u);

  // A built-in home group pins the entity in its cell wherever it stands.
  SceneCellGroup* exterior = scene.GetCellGroup(SceneCellGroup::kExteriorGroup);
  // Changing the home group of an enabled entity with a drawable places it again at once, with no
  // move needed.
  homed->SetHomeGroup(exterior);
  ASSERT_EQ(homed->GetPublicData().bins.size(), 1u);
  EXPECT_EQ(homed->GetPublicData().bins[0], &exterior->GetCell(0)->GetBin(0));
  // The point (5, 0, 5) lies in the loaded west cell, so an ordinary search would find it there;
  // the built-in home group overrides that.
  homed->SetMatrix(At(5, 0, 5));
  EXPECT_EQ(homed->GetPublicData().bins[0], &exterior->GetCell(0)->GetBin(0)) << "a move keeps it pinned";
}

TEST_F(SceneEntityTest, AMoveWithinTheSafeRadiusKeepsTheBins) {
  LoadYard();
  SphereDrawable& drawable = Sphere(1.0f);
  SceneEntity* entity = Place(drawable, -5, 0, 5);
  // The west's bins split at x = 0, 4 from the sphere's surface: the radius is no larger.
  const float safe = entity->SafeRadiusSquared();
  // The sphere's surface is at -4 and the split at 0, so the gap is 4 and the square at most 16,
  // with a little room for rounding.
  EXPECT_GT(safe, 0.0f);
  EXPECT_LE(safe, 4.0f * 4.0f + 1e-3f);
  // A copy, not a reference, so it still holds the old bins after the moves below change the
  // entity's own list.
  const std::vector<SceneCellBin*> before = entity->GetPublicData().bins;
  // A move of 1.5, squared 2.25, has to fall within the safe radius. The next one, to x = 20, is
  // 25 from the last placement, squared 625, and must search again.
  entity->SetMatrix(At(-3.5f, 0, 5));
  EXPECT_EQ(entity->GetPublicData().bins, before);
  EXPECT_FLOAT_EQ(entity->LastPlacementCentre().x, -5.0f) << "within the safe radius nothing is searched";
  entity->SetMatrix(At(20, 0, 5));
  EXPECT_FLOAT_EQ(entity->LastPlacementCentre().x, 20.0f);
  EXPECT_EQ(CellIds(entity), (std::vector<uint32_t>{entities_test::kEastId}));
  EXPECT_FALSE(InBin(*before[0], entity));
}

TEST_F(SceneEntityTest, ANewHomeGroupPlacesTheEntityAgainWithinItsSafeRadius) {
  LoadYard();
  SphereDrawable& drawable = Sphere(1.0f);
  SceneEntity* entity = Place(drawable, -5, 0, 5);
  entity->SetMatrix(At(-3.5f, 0, 5));
  ASSERT_FLOAT_EQ(entity->LastPlacementCentre().x, -5.0f) << "a small move searches nothing";
  // The yard gives the same west cell as before, so the bins alone could not reveal a new search;
  // the moved placement centre does.
  entity->SetHomeGroup(yard);
  EXPECT_FLOAT_EQ(entity->LastPlacementCentre().x, -3.5f) << "the home group forces a search";
  EXPECT_EQ(CellIds(entity), (std::vector<uint32_t>{entities_test::kWestId}));
}

// Lit entities fill indexes 0 to litCount - 1 of a bin and the rest follow. Modes 0 and 1 count as
// lit and 2 as unlit, so the boundary moves when a mode change crosses 2.
TEST_F(SceneEntityTest, LitEntitiesStayAtTheFrontOfTheirBins) {
  LoadYard();
  SphereDrawable& a = Sphere(1.0f);
  SphereDrawable& b = Sphere(1.0f);
  SphereDrawable& c = Sphere(1.0f);
  SceneEntity* first = Place(a, 20, 0, 5);
  SceneEntity* second = Place(b, 20, 0, 5);
  SceneEntity* third = Place(c, 20, 0, 5);
  SceneCellBin& bin = East()->GetBin(0);
  EXPECT_EQ(bin.litCount, 0u);
  third->SetLightMode(0);
  EXPECT_EQ(bin.litCount, 1u);
  EXPECT_EQ(bin.entities[0], third);
  third->SetLightMode(1);
  EXPECT_EQ(bin.litCount, 1u) << "from 1 to 0 or back does not cross 2";
  // Two lit entities now take indexes 0 and 1 in some order, which leaves index 2 for the one
  // still unlit.
  second->SetLightMode(0);
  EXPECT_EQ(bin.litCount, 2u);
  EXPECT_EQ(bin.entities[2], first);
  // Index 0 held the entity that turns unlit, so the remaining lit one has to move down into it to
  // keep the front part unbroken.
  third->SetLightMode(2);
  EXPECT_EQ(bin.litCount, 1u);
  EXPECT_EQ(bin.entities[0], second);
  second->Release();
  EXPECT_EQ(bin.litCount, 0u);
  EXPECT_EQ(bin.entities.size(), 2u);
  EXPECT_TRUE(InBin(bin, first));
  EXPECT_TRUE(InBin(bin, third));
  EXPECT_EQ(bin.FindEntity(second), -1);
}

TEST_F(SceneEntityTest, BinsKeepTheLitPartTogetherAsEntitiesComeAndGo) {
  // Entities of a bin made directly: lit ones at the front, counted.
  Scene bare{nullptr};
  SceneCellBin bin;
  // No cell made this bin, so its owner is filled in by hand. The entities have no drawables, so
  // the scene itself puts them in no bins.
  bin.owner = bare.GetCellGroup(SceneCellGroup::kGlobalGroup)->GetCell(0);
  std::vector<SceneEntity*> made;
  for (int i = 0; i < 5; ++i) made.push_back(bare.CreateEntity());
  made[1]->SetLightMode(0);
  made[3]->SetLightMode(0);
  // Modes are set before adding, so AddEntity has to sort each newcomer itself: entities 1 and 3
  // end up in front although 0 and 2 were added between them.
  for (SceneEntity* entity : made) bin.AddEntity(entity);
  ASSERT_EQ(bin.litCount, 2u);
  EXPECT_EQ(bin.entities[0], made[1]);
  EXPECT_EQ(bin.entities[1], made[3]);
  struct Step {
    int entity;
    // Read only when remove is false.
    bool lit;      ///< reposition to this
    bool remove;
    uint32_t litCount;
    size_t size;
  };
  // The lit set goes from {1, 3} to {3}, then {3, 0}, then {0}, and the last removal takes an
  // unlit one and leaves it alone. Each step relies on the state left by the one before.
  const Step steps[] = {
      {1, false, true, 1, 4},   // a lit one leaves: the last lit fills its place
      {0, true, false, 2, 4},   // an unlit one becomes lit
      {3, false, false, 1, 4},  // a lit one becomes unlit
      {4, false, true, 1, 3},   // an unlit one leaves
  };
  for (const Step& step : steps) {
    SceneEntity* entity = made[static_cast<size_t>(step.entity)];
    if (step.remove) {
      bin.RemoveEntity(entity);
      EXPECT_EQ(bin.FindEntity(entity), -1);
    } else {
      bin.RepositionEntity(entity, step.lit);
      const int32_t at = bin.FindEntity(entity);
      // The signed cast keeps a result of -1 from turning into a huge index. A missing entity
      // would still compare as lit, which the size check below rules out.
      EXPECT_EQ(at < static_cast<int32_t>(bin.litCount), step.lit) << "entity " << step.entity;
    }
    EXPECT_EQ(bin.litCount, step.litCount) << "entity " << step.entity;
    EXPECT_EQ(bin.entities.size(), step.size) << "entity " << step.entity;
  }
  bin.RemoveEntity(made[1]);
  EXPECT_EQ(bin.entities.size(), 3u) << "removing one that is not there changes nothing";
}

TEST_F(SceneEntityTest, DisablingLeavesTheBinsAndEnablingPlacesAgain) {
  LoadYard();
  SphereDrawable& drawable = Sphere(1.0f);
  SceneEntity* entity = Place(drawable, 5, 0, 5);
  // Taken before disabling, because the entity's own list is empty afterwards and could no longer
  // lead to the bin.
  SceneCellBin* bin = entity->GetPublicData().bins[0];
  entity->SetEnabled(false);
  EXPECT_TRUE(entity->GetPublicData().bins.empty());
  EXPECT_FALSE(InBin(*bin, entity));
  EXPECT_EQ(entity->SafeRadiusSquared(), 0.0f);
  EXPECT_EQ(entity->GetCells(nullptr, 0), 0u);
  // The matrix is stored even while disabled, which is why enabling later places the entity in the
  // east and not where it was switched off.
  entity->SetMatrix(At(20, 0, 5));
  EXPECT_TRUE(entity->GetPublicData().bins.empty()) << "a disabled entity is not placed";
  entity->SetEnabled(true);
  EXPECT_EQ(CellIds(entity), (std::vector<uint32_t>{entities_test::kEastId}));
}

TEST_F(SceneEntityTest, UpdateAppliesTheGivenPartsAndSaysWhetherThePlacementChanged) {
  LoadYard();
  SphereDrawable& drawable = Sphere(1.0f);
  SceneEntity* entity = scene.CreateEntity();
  zyn::SceneEntityUpdate update;
  // Flags choose which fields of the update count; the others are ignored, so the later updates
  // that leave out kLightMode keep mode 0.
  update.flags = zyn::SceneEntityUpdate::kDrawable | zyn::SceneEntityUpdate::kMatrix | zyn::SceneEntityUpdate::kLightMode;
  update.drawable = &drawable;
  update.matrix = At(20, 0, 5);
  update.lightMode = 0;
  EXPECT_TRUE(entity->Update(update));
  EXPECT_EQ(CellIds(entity), (std::vector<uint32_t>{entities_test::kEastId}));
  EXPECT_EQ(entity->GetLightMode(), 0);
  EXPECT_EQ(East()->GetBin(0).litCount, 1u);

  zyn::SceneEntityUpdate off;
  off.flags = zyn::SceneEntityUpdate::kEnabled;
  off.enabled = false;
  // False although the bins are emptied: the result reports a placement made, not one given up.
  EXPECT_FALSE(entity->Update(off));
  EXPECT_TRUE(entity->GetPublicData().bins.empty());
  zyn::SceneEntityUpdate flagsOnly;
  flagsOnly.flags = zyn::SceneEntityUpdate::kRefreshFlags;
  EXPECT_FALSE(entity->Update(flagsOnly)) << "a disabled entity changes no placement";
  off.enabled = true;
  EXPECT_TRUE(entity->Update(off)) << "enabling places it, forced";
  EXPECT_EQ(East()->GetBin(0).litCount, 1u);
}

TEST_F(SceneEntityTest, TheFlaggedBitKeepsTheEntityOnTheScenesFlaggedList) {
  SceneEntity* a = scene.CreateEntity();
  SceneEntity* b = scene.CreateEntity();
  // The first argument holds the bits to set and the second the bits to clear. Bit 0x1 rides along
  // to show that clearing the flagged bit leaves its neighbours alone.
  a->SetFlags(zyn::SceneEntityPublicData::kFlagged | 0x1, 0);
  b->SetFlags(zyn::SceneEntityPublicData::kFlagged, 0);
  EXPECT_EQ(scene.FlaggedHead(), b) << "the newest first";
  EXPECT_EQ(b->flaggedNext, a);
  // Entity a sits behind b, so this unlinks from the tail, while the release below unlinks the
  // head.
  a->SetFlags(0, zyn::SceneEntityPublicData::kFlagged);
  EXPECT_EQ(a->GetFlags(), 0x1u);
  EXPECT_EQ(b->flaggedNext, nullptr);
  b->Release();
  EXPECT_EQ(scene.FlaggedHead(), nullptr) << "an entity that goes leaves the list";
}

TEST_F(SceneEntityTest, TheLastEntityTakesTheIndexOfOneThatGoes) {
  SceneEntity* a = scene.CreateEntity();
  scene.CreateEntity();
  SceneEntity* c = scene.CreateEntity();
  // Indexes run 0, 1, 2; removing 0 moves the entity at 2 into the gap. An index is therefore not
  // a lasting handle once something has been released.
  a->Release();
  EXPECT_EQ(c->GetIndex(), 0);
  EXPECT_EQ(scene.GetEntity(0), c);
  EXPECT_EQ(scene.GetEntityCount(), 2u);
}

TEST_F(SceneEntityTest, AGroupThatArrivesTakesTheEntitiesItsBoundsReachAndOneThatGoesLetsThemGo) {
  SphereDrawable& drawable = Sphere(1.0f);
  // Placed before the yard exists, so the later load has to find an entity already in the scene
  // without any call on the entity.
  SceneEntity* entity = Place(drawable, 20, 0, 5);
  ASSERT_EQ(entity->GetPublicData().bins.size(), 1u) << "the global group's bin first";
  LoadYard();
  EXPECT_EQ(entity->GetPublicData().bins.size(), 2u) << "the global bin stays beside the new group's";
  EXPECT_TRUE(InBin(East()->GetBin(0), entity)) << "the new group's bin is added";
  EXPECT_LE(entity->SafeRadiusSquared(), 10.0f * 10.0f) << "lowered to the new group's planes";
  // The fixture's yard pointer is not reset by this, so West and East must not be used from here
  // on.
  yard->Release();
  ASSERT_EQ(entity->GetPublicData().bins.size(), 1u) << "the group's bins are forgotten with it";
  // Moving and disabling after the group has gone both work through the bin list, so a bin of the
  // old group left in it would be touched here.
  entity->SetMatrix(At(40, 0, 5));
  entity->SetEnabled(false);
  EXPECT_TRUE(entity->GetPublicData().bins.empty());
}

TEST_F(SceneEntityTest, AGroupHungUnderACellTakesFromItsBinsTheEntitiesThatLieWhollyWithinIt) {
  LoadYard();
  packer::CellGroupSource source = entities_test::Annex();
  // West of x = 0 lies outside the annex (a group without a BSP holds every point).
  source.bsp = {{.normal = {1, 0, 0}, .d = 0, .frontValue = 0, .backValue = -1}};
  cells_test::PlacedGroup annexData{packer::LayOutCellGroup(source)};
  SceneCellGroup* annex = scene.CreateCellGroup(annexData.record(), annexData.bytes.get(), annexData.size, nullptr);
  ASSERT_NE(annex, nullptr);
  // Spans 4 to 6 and lies wholly inside the annex. The other sphere spans -0.5 to 1.5 and crosses
  // its edge, so it must keep its west bins.
  SceneEntity* within = Place(Sphere(1.0f), 5, 0, 5);
  SceneEntity* across = Place(Sphere(1.0f), 0.5f, 0, 5);  // reaches west of the annex
  // Both are lit so that the removal also has to bring litCount down, from 2 to 1, and not just
  // shorten the list.
  within->SetLightMode(0);
  across->SetLightMode(0);
  SceneCellBin& eastHalf = West()->GetBin(1);
  ASSERT_TRUE(InBin(eastHalf, within));
  ASSERT_TRUE(InBin(eastHalf, across));
  annex->SetParentCell(West());
  EXPECT_FALSE(InBin(eastHalf, within));
  EXPECT_EQ(std::count(within->GetPublicData().bins.begin(), within->GetPublicData().bins.end(), &eastHalf), 0)
      << "the bin leaves the entity's list too";
  EXPECT_EQ(eastHalf.litCount, static_cast<uint32_t>(eastHalf.entities.size())) << "both were lit: one is left";
  EXPECT_TRUE(InBin(eastHalf, across));
  EXPECT_TRUE(InBin(West()->GetBin(0), across));
  EXPECT_TRUE(InBin(annex->GetCell(0)->GetBin(0), within)) << "its own group's bin stays";
  // Released before the test ends because annexData is a local, destroyed earlier than the
  // fixture's scene.
  annex->Release();
}

TEST_F(SceneEntityTest, ShiftingMovesTheMatrixAndBoundsButNotTheLastPlacement) {
  LoadYard();
  SphereDrawable& drawable = Sphere(1.0f);
  SceneEntity* entity = Place(drawable, 5, 0, 5);
  const zyn::Vector4 last = entity->LastPlacementCentre();
  // Matrix and world bounds go from 5 to 105 while the last placement centre stays at 5, so after
  // a shift that centre is still in the old coordinates.
  scene.ShiftOrigin({100, 0, 0, 0});
  EXPECT_FLOAT_EQ(entity->GetPublicData().matrix.m[3][0], 105.0f);
  EXPECT_FLOAT_EQ(entity->WorldBounds().sphere.x, 105.0f);
  EXPECT_FLOAT_EQ(entity->LastPlacementCentre().x, last.x);
}

}  // namespace
