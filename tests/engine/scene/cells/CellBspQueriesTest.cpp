// Point lookups and volume queries over the cell BSPs: a yard whose hall holds two child
// cells under its own tree, a court whose tree selects its bins, space outside every cell on
// both ends, a cellar group hung beneath the hall, and a market whose bin grid has no tree.

#include "engine/scene/cells/SceneCellContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"

namespace {

using cells_test::PlacedGroup;
using zyn::BasicCullingVolume;
using zyn::SceneCell;
using zyn::SceneCellBin;
using zyn::SceneCellGroup;
using zyn::Vector4;

// Queries small cell groups whose trees are written by hand and compares the answers with ones
// worked out from the planes. The free functions describe each group, the packer lays it out as
// bytes, and the fixture keeps those bytes while the scene works with the group. A test that wants
// a different record edits the bytes before it creates the group. Queries mark cells and bins as
// they run, so several tests also check that the marks are back at 0 afterwards.
constexpr uint16_t kHall = 301, kCourt = 302, kLeft = 303, kRight = 304, kVault = 401, kCrypt = 402;
// In a cell's own tree the high bit makes a leaf value name one of that cell's bins, with the
// index in the low bits, while 0 and up name child cells. The value -1 means neither.
constexpr int32_t kCourtEastBin = static_cast<int32_t>(0x80000001u);
constexpr int32_t kMissingBin = static_cast<int32_t>(0x80000007u);

// x < -10 and x > 40 are outside; the hall spans -10..10 with its children left of -4 and
// right of 4; the court spans 10..40, its bin 0 west of 30, bin 1 east of it south of y 5.
packer::CellGroupSource Yard() {
  packer::CellGroupSource yard{.name = "yard"};
  packer::CellGroupCellSource hall{.name = "hall", .id = kHall, .centre = {0, 0, 5}, .halfExtent = {10, 10, 5}};
  // The children are cells 2 and 3 of the group, and the leaf values below count from the first
  // child: 0 is the left cell, 1 the right one.
  hall.firstChildCell = 2;
  hall.childCellCount = 2;
  // A side with a child node continues there instead of ending in its value. So x 7 is in front of
  // -4, goes on to node 1, is in front of 4 and gets 1, the right cell; x 0 ends behind 4 with -1,
  // the hall's own space.
  hall.childBsp = {{.normal = {1, 0, 0}, .d = -4, .front = 1, .frontValue = 0, .backValue = 0},
                   {.normal = {1, 0, 0}, .d = 4, .frontValue = 1, .backValue = -1}};
  packer::CellGroupCellSource court{.name = "court", .id = kCourt, .centre = {30, 0, 5}, .halfExtent = {10, 10, 5}};
  court.binBits = {1, 0, 0};
  // At x 25 the walk ends behind node 0 with -1, which gives bin 0. At x 35, y -3 it goes on to
  // node 1, falls behind y 5 and gets bin 1; at y 8 it meets index 7, which a cell of two bins
  // does not have.
  court.childBsp = {{.normal = {1, 0, 0}, .d = 30, .front = 1, .frontValue = 0, .backValue = -1},
                    {.normal = {0, 1, 0}, .d = 5, .frontValue = kMissingBin, .backValue = kCourtEastBin}};
  yard.cells = {hall, court,
                {.name = "left", .id = kLeft, .centre = {-7, 0, 5}, .halfExtent = {3, 10, 5}},
                {.name = "right", .id = kRight, .centre = {7, 0, 5}, .halfExtent = {3, 10, 5}}};
  yard.topLevelCells = 2;
  // These values index the group's cells, and -1 is outside: x 30 passes -10 and 10 and ends
  // behind 40 with 1, the court, while x -20 ends at the first node.
  yard.bsp = {{.normal = {1, 0, 0}, .d = -10, .front = 1, .frontValue = 0, .backValue = -1},
              {.normal = {1, 0, 0}, .d = 10, .front = 2, .frontValue = 0, .backValue = 0},
              {.normal = {1, 0, 0}, .d = 40, .frontValue = -1, .backValue = 1}};
  return yard;
}

packer::CellGroupSource Cellar() {
  packer::CellGroupSource cellar{.name = "cellar"};
  cellar.cells = {{.name = "vault", .id = kVault, .centre = {0, -5, 5}, .halfExtent = {2, 2, 2}},
                  {.name = "crypt", .id = kCrypt, .centre = {0, 5, 5}, .halfExtent = {2, 2, 2}}};
  return cellar;
}

BasicCullingVolume Sphere(float x, float y, float z, float r) {
  BasicCullingVolume v{};
  v.kind = zyn::kVolumeSphere;
  v.sphere = {x, y, z, r};
  return v;
}

class CellBspQueriesTest : public ::testing::Test {
 protected:
  // A gtest ASSERT needs a function returning void, so a refused record is reported here and comes
  // back as null; the caller has to check before using it.
  SceneCellGroup* Create(PlacedGroup& placed) {
    const char* why = nullptr;
    SceneCellGroup* group = scene.CreateCellGroup(placed.record(), placed.bytes.get(), placed.size, &why);
    EXPECT_NE(group, nullptr) << why;
    return group;
  }
  SceneCellGroup* Yard() { return Create(yardData); }
  SceneCell* Cell(uint16_t id) { return static_cast<SceneCell*>(scene.FindById(id)); }
  std::set<uint16_t> Ids(SceneCell* const* cells, uint32_t n) {
    std::set<uint16_t> ids;
    for (uint32_t i = 0; i < n; ++i) ids.insert(static_cast<uint16_t>(cells[i]->GetId()));
    return ids;
  }
  std::set<uint16_t> CellsOf(SceneCellGroup* group, const BasicCullingVolume& v, bool skip = true) {
    SceneCell* out[8];
    return Ids(out, group->GetCellsFromVolume(v, out, 8, skip));
  }
  // Looks the four yard cells up without a null check, so the yard must have been created. Cells
  // of other groups need a check of their own.
  bool NoCellMarked() {
    for (uint16_t id : {kHall, kCourt, kLeft, kRight}) {
      if (Cell(id)->GetQueryMark() != 0) return false;
      for (uint32_t b = 0; b < Cell(id)->GetBinCount(); ++b) {
        if (Cell(id)->GetBin(b).queryMark != 0) return false;
      }
    }
    return true;
  }

  // Members are destroyed in reverse order, so the scene goes before the bytes its groups were
  // created from. The leading :: picks the free function, which the member of the same name would
  // otherwise hide.
  PlacedGroup yardData{packer::LayOutCellGroup(::Yard())};
  PlacedGroup cellarData{packer::LayOutCellGroup(Cellar())};
  PlacedGroup marketData{packer::LayOutCellGroup(cells_test::Market())};
  zyn::Scene scene{nullptr};
};

TEST_F(CellBspQueriesTest, PointsFindTheInnermostCellAndNothingOutsideEveryCell) {
  SceneCellGroup* yard = Yard();
  ASSERT_NE(yard, nullptr);
  ASSERT_EQ(yard->GetChildCount(), 2u) << "the top-level cells";
  ASSERT_EQ(Cell(kHall)->GetChildCount(), 2u);
  struct Case {
    Vector4 point;
    int id;  // 0: no cell
  } cases[] = {{{-7, 0, 5, 0}, kLeft},   {{7, 0, 5, 0}, kRight}, {{0, 0, 5, 0}, kHall},
               {{30, 0, 5, 0}, kCourt},  {{-20, 0, 5, 0}, 0},    {{50, 0, 5, 0}, 0}};
  for (const Case& c : cases) {
    SceneCell* found = yard->FindCell(c.point);
    EXPECT_EQ(found != nullptr ? found->GetId() : 0, c.id) << "at x " << c.point.x;
  }
}

TEST_F(CellBspQueriesTest, ABspSideWithAChildAndValueMinusTwoIsOutsideEveryCell) {
  // Node 1 keeps node 2 as its front child, but this value takes precedence: x 30 is in front of
  // 10, and the walk ends outside instead of reaching the court.
  yardData.record()->bsp.Get()[1].frontValue = zyn::SceneBspNode::kOutside;
  SceneCellGroup* yard = Yard();
  EXPECT_EQ(yard->FindCell({30, 0, 5, 0}), nullptr) << "the court's node is there but not entered";
  EXPECT_EQ(yard->FindCell({0, 0, 5, 0}), Cell(kHall));
  SceneCell* out[4];
  uint32_t count = 0;
  EXPECT_TRUE(yard->GetCellsFromVolume(Sphere(30, 0, 5, 1), out, &count, 4, true)) << "it reached outside";
  EXPECT_EQ(count, 0u);
}

TEST_F(CellBspQueriesTest, AGroupWithoutBspAnswersItsFirstCell) {
  yardData.record()->header->bspNodeCount = 0;
  SceneCellGroup* yard = Yard();
  EXPECT_EQ(yard->FindCell({30, 0, 5, 0}), Cell(kHall));
  EXPECT_EQ(scene.GetCellGroup(SceneCellGroup::kGlobalGroup)->FindCell({1e6f, 0, 0, 0}),
            scene.GetCellGroup(SceneCellGroup::kGlobalGroup)->GetCell(0));
}

TEST_F(CellBspQueriesTest, VolumesOfEveryKindFindTheCellsTheyReachChildrenBeforeTheirParent) {
  SceneCellGroup* yard = Yard();
  BasicCullingVolume capsule{};
  capsule.kind = zyn::kVolumeCapsule;
  // Runs from x -7 to 30, or -7.5 to 30.5 with the radius, so it crosses the planes at -4, 4 and
  // 10 but reaches neither end of the yard.
  capsule.capsule = {.p = {-7, 0, 5, 0}, .u = {1, 0, 0, 0}, .radius = 0.5f, .length = 37.0f};
  BasicCullingVolume cone{};
  cone.SetCone({25, 0, 5, 0}, {35, 0, 5, 0}, 0.1f, 1.0f);
  cone.kind = zyn::kVolumeCone;
  BasicCullingVolume box{};
  box.kind = zyn::kVolumeOrientedBox;
  // Covers x 9 to 11. Its part inside the hall lies wholly beyond x 4, so the right child is
  // reported and the hall itself is not.
  zyn::OrientedBox::SetFromAabb(&box.box, {10, 0, 5, 0}, {1, 1, 1, 0});
  struct Case {
    const char* what;
    BasicCullingVolume volume;
    std::set<uint16_t> cells;
    bool outside;
  } cases[] = {
      {"inside the left child only", Sphere(-7, 0, 5, 1), {kLeft}, false},
      {"in the hall's own space", Sphere(0, 0, 5, 1), {kHall}, false},
      {"across the left child's plane", Sphere(-4, 0, 5, 2), {kLeft, kHall}, false},
      {"everything and beyond", Sphere(15, 0, 5, 30), {kLeft, kRight, kHall, kCourt}, true},
      {"a capsule along the yard", capsule, {kLeft, kHall, kRight, kCourt}, false},
      {"a cone in the court", cone, {kCourt}, false},
      {"a box on the hall's east plane", box, {kRight, kCourt}, false},
  };
  for (const Case& c : cases) {
    SceneCell* out[8];
    uint32_t count = 0;
    EXPECT_EQ(yard->GetCellsFromVolume(c.volume, out, &count, 8, true), c.outside) << c.what;
    EXPECT_EQ(Ids(out, count), c.cells) << c.what;
    EXPECT_TRUE(NoCellMarked()) << c.what;
  }
  BasicCullingVolume unbounded{};
  unbounded.kind = zyn::kVolumeUnbounded;
  uint32_t count = 0;
  EXPECT_TRUE(yard->GetCellsFromVolume(unbounded, nullptr, &count, 0, true)) << "no walk: not covered";
  EXPECT_EQ(count, 0u);
  SceneCell* none = nullptr;
  EXPECT_TRUE(Cell(kLeft)->GetCellsFromVolume(Sphere(-7, 0, 5, 1), &none, &count, 1, true)) << "a cell without children";
  EXPECT_EQ(count, 0u);
}

TEST_F(CellBspQueriesTest, AFullOutputKeepsCountingWithoutWritingOrMarkingTheRest) {
  SceneCellGroup* yard = Yard();
  // Only ever compared, never dereferenced; a slot that still holds it was not written.
  SceneCell* sentinel = reinterpret_cast<SceneCell*>(uintptr_t{0x10});
  SceneCell* out[4] = {sentinel, sentinel, sentinel, sentinel};
  // Four cells match, but this overload returns the number written, so the caller can use the
  // result as a length. The overload with a count argument reports all four.
  EXPECT_EQ(yard->GetCellsFromVolume(Sphere(15, 0, 5, 30), out, 2, true), 2u);
  EXPECT_NE(out[1], sentinel);
  EXPECT_EQ(out[2], sentinel);
  uint32_t count = 0;
  yard->GetCellsFromVolume(Sphere(15, 0, 5, 30), out, &count, 2, true);
  EXPECT_EQ(count, 4u) << "the inner count goes past the maximum";
  EXPECT_EQ(out[2], sentinel);
  EXPECT_EQ(out[3], sentinel);
  EXPECT_TRUE(NoCellMarked());
  EXPECT_EQ(CellsOf(yard, Sphere(15, 0, 5, 30)).size(), 4u) << "the next query finds them all again";
}

TEST_F(CellBspQueriesTest, BinQueriesSelectBinsByTheCellsTreesAndNoteTheNearestPlane) {
  SceneCellGroup* yard = Yard();
  SceneCell* court = Cell(kCourt);
  SceneCell* hall = Cell(kHall);
  auto bins = [&](const BasicCullingVolume& v, float* nearest = nullptr) {
    SceneCellBin* out[8];
    uint32_t count = 0;
    yard->GetBinsFromVolume(v, out, &count, 8, nearest, true);
    return std::set<SceneCellBin*>(out, out + std::min(count, 8u));
  };
  float nearest = 100.0f;
  // The sphere's centre is 5 from the plane at x 30, less its radius of 1 leaves 4. The yard's
  // planes at 10 and 40 are both 14 away, so they do not lower the value.
  EXPECT_EQ(bins(Sphere(25, 0, 5, 1), &nearest), (std::set<SceneCellBin*>{&court->GetBin(0)}));
  EXPECT_FLOAT_EQ(nearest, 4.0f) << "the court's own plane at x 30";
  EXPECT_EQ(bins(Sphere(35, -3, 5, 1)), (std::set<SceneCellBin*>{&court->GetBin(1)}));
  EXPECT_EQ(bins(Sphere(30, 0, 5, 1)), (std::set<SceneCellBin*>{&court->GetBin(0), &court->GetBin(1)}));
  EXPECT_TRUE(bins(Sphere(35, 8, 5, 1)).empty()) << "a leaf naming a bin the court lacks gives none";
  EXPECT_EQ(bins(Sphere(-4, 0, 5, 2)), (std::set<SceneCellBin*>{&Cell(kLeft)->GetBin(0), &hall->GetBin(0)}));
  EXPECT_TRUE(NoCellMarked());
}

TEST_F(CellBspQueriesTest, ACellWithoutATreeOverItsBinsPlacesVolumesByItsGrid) {
  SceneCellGroup* market = Create(marketData);
  ASSERT_NE(market, nullptr);
  SceneCell* stalls = Cell(cells_test::kStallsId);
  ASSERT_EQ(stalls->GetBinCount(), 8u);
  auto bins = [&](const BasicCullingVolume& v, float* nearest) {
    SceneCellBin* out[8];
    uint32_t count = 0;
    market->GetBinsFromVolume(v, out, &count, 8, nearest, true);
    std::set<uint32_t> indices;
    for (uint32_t i = 0; i < std::min(count, 8u); ++i) indices.insert(static_cast<uint32_t>(out[i] - &stalls->GetBin(0)));
    return indices;
  };
  BasicCullingVolume box{};
  box.kind = zyn::kVolumeOrientedBox;
  // The half extents are 1 along each axis, and the expected distance takes off the half diagonal,
  // the root of 3, rather than 1: the centre is 5 from the planes at x -10 and y 0.
  box.box = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}, {-15, -5, 5, 0}};
  // The bins run along x first, in four columns split at x -10, 0 and 10, then in two rows split
  // at y 0. So x 15, y 5 is column 3 of row 1, bin 4 + 3 = 7. A sphere centred on a plane has to
  // move by its radius to leave it, hence 1 at x 0, and x -30 is clamped to column 0.
  struct Case {
    const char* what;
    BasicCullingVolume volume;
    std::set<uint32_t> bins;
    float nearest;
  } cases[] = {
      {"within the north-east bin", Sphere(15, 5, 5, 1), {7}, 4.0f},
      {"across the plane at x 0", Sphere(0, -5, 5, 1), {1, 2}, 1.0f},
      {"across both planes at a corner", Sphere(10, 0, 5, 2), {2, 3, 6, 7}, 2.0f},
      {"a box in the south-west bin", box, {0}, 5.0f - std::sqrt(3.0f)},
      {"beyond the cell's west side, in the edge bin", Sphere(-30, 3, 5, 1), {4}, 2.0f},
  };
  for (const Case& c : cases) {
    float nearest = 100.0f;
    EXPECT_EQ(bins(c.volume, &nearest), c.bins) << c.what;
    EXPECT_NEAR(nearest, c.nearest, 1e-5f) << c.what << ": the distance before the bins change";
  }
  float nearest = 100.0f;
  // The sphere spans y -1 to 1 and so touches both rows; two bins mean that the NaN in x settled
  // on a single column.
  EXPECT_EQ(bins(Sphere(std::nanf(""), 0, 5, 1), &nearest).size(), 2u) << "a NaN still lands in the grid";
  market->ShiftOrigin({100, 0, 0, 0});
  EXPECT_EQ(bins(Sphere(115, 5, 5, 1), &nearest), (std::set<uint32_t>{7})) << "the grid moves with its group";
  for (uint32_t b = 0; b < stalls->GetBinCount(); ++b) EXPECT_EQ(stalls->GetBin(b).queryMark, 0) << b;
}

TEST_F(CellBspQueriesTest, AVolumeIsInTheVoidWhenItReachesSpaceOutsideEveryCell) {
  SceneCellGroup* yard = Yard();
  BasicCullingVolume unbounded{};
  unbounded.kind = zyn::kVolumeUnbounded;
  EXPECT_FALSE(yard->IsVolumeInVoid(Sphere(-7, 0, 5, 1)));
  EXPECT_FALSE(yard->IsVolumeInVoid(Sphere(30, 0, 5, 5)));
  EXPECT_TRUE(yard->IsVolumeInVoid(Sphere(-10, 0, 5, 1)));
  // The centre is inside the court, but the sphere reaches x 41, past the plane at 40; touching
  // the outside is enough.
  EXPECT_TRUE(yard->IsVolumeInVoid(Sphere(39, 0, 5, 2)));
  EXPECT_TRUE(yard->IsVolumeInVoid(unbounded));
  EXPECT_FALSE(scene.GetCellGroup(SceneCellGroup::kGlobalGroup)->IsVolumeInVoid(unbounded)) << "no BSP";
}

TEST_F(CellBspQueriesTest, AGroupHungBeneathACellIsSearchedInItsOwnFrameUnlessSkipped) {
  SceneCellGroup* yard = Yard();
  SceneCellGroup* cellar = Create(cellarData);
  ASSERT_NE(cellar, nullptr);
  cellar->SetParentCell(Cell(kHall));
  cellar->ShiftOrigin({0, 10, 0, 0});  // the vault now lies round y 5, the crypt round y 15
  EXPECT_EQ(yard->FindCell({0, 5, 5, 0}, false), Cell(kVault));
  EXPECT_EQ(yard->FindCell({0, 15, 5, 0}, false), Cell(kCrypt));
  EXPECT_EQ(yard->FindCell({0, 5, 5, 0}, true), Cell(kHall));
  // This point is in the hall's left child and outside the vault's box, which ends at x -2. The
  // cellar's tree only separates its two cells along y, so the vault's side of it takes in the
  // point.
  EXPECT_EQ(yard->FindCell({-7, 5, 5, 0}, false), Cell(kVault)) << "the child groups are asked first";

  EXPECT_EQ(CellsOf(yard, Sphere(0, 5, 5, 0.5f), false), (std::set<uint16_t>{kVault}))
      << "the cellar covers the volume, so the hall is not reported";
  EXPECT_EQ(CellsOf(yard, Sphere(0, 5, 5, 0.5f), true), (std::set<uint16_t>{kHall}));
  EXPECT_EQ(Cell(kVault)->GetQueryMark(), 0);
}

TEST_F(CellBspQueriesTest, AGroupIsNeverHungBeneathItselfOrBeneathAGroupBelowIt) {
  SceneCellGroup* yard = Yard();
  SceneCellGroup* cellar = Create(cellarData);
  cellar->SetParentCell(Cell(kHall));
  // The vault belongs to the cellar, which hangs in the yard's hall, so accepting this would close
  // a loop. A refused call leaves the previous parent as it was.
  yard->SetParentCell(Cell(kVault));
  EXPECT_EQ(yard->GetParentCell(), nullptr) << "the yard would hang beneath its own cellar";
  cellar->SetParentCell(Cell(kCrypt));
  EXPECT_EQ(cellar->GetParentCell(), Cell(kHall)) << "a group beneath its own cell";
  EXPECT_EQ(Cell(kCrypt)->GetChildGroupCount(), 0u);
  cellar->SetParentCell(nullptr);
  yard->SetParentCell(Cell(kVault));
  EXPECT_EQ(yard->GetParentCell(), Cell(kVault)) << "once the cellar is taken down";
}

}  // namespace
