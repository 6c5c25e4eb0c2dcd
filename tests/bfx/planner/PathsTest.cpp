// Paths of areas and the edits movers make to them: loops removed near a position, runs
// spliced in, the ring of areas around a vertex, and the way round a vertex's other side.
#include <gtest/gtest.h>

#include <deque>

#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/paths/AreaListEdits.h"
#include "bfx/planner/paths/Path.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace {

using packer::WordOrder;

class PathsTest : public test::PlannerMeshFixture {
 protected:
  // Stand-in areas for list edits: only their addresses count.
  bfx::Area* Named(char name) { return reinterpret_cast<bfx::Area*>(&names_[static_cast<unsigned char>(name)]); }
  // A list the fixture keeps until the context ends.
  bfx::AreaList& List(const std::string& names) {
    // A deque leaves its elements in place when another is appended, so the reference returned
    // here survives later calls. The splice test relies on it, as it makes two lists within one
    // call.
    bfx::AreaList& list = lists_.emplace_back(bfx::kCategoryPlanner);
    for (char c : names) list.Push(Named(c));
    return list;
  }
  void TearDown() override {
    lists_.clear();  // their buffers are the context's
    PlannerMeshFixture::TearDown();
  }
  std::string Names(const bfx::AreaList& list) {
    std::string names;
    for (bfx::Area* area : list) names += static_cast<char>(reinterpret_cast<uint64_t*>(area) - names_);
    return names;
  }
  // A 2 x 2 grid: A (south-west), B (south-east), C (north-west), D (north-east).
  std::vector<bfx::Area*> Grid(const std::string& extra = "") {
    // The extra text ends up on the second grid line, so " cost 3" changes C alone. The areas come
    // in source order, which makes indices 0 to 3 the cells A, B, C and D.
    EXPECT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source("tile layer 0\ngrid 0 0 0 2 1 100\ngrid 0 100 0 1 1 100" + extra +
                                                        "\ngrid 100 100 0 1 1 100\n"),
                                                 WordOrder::kLittle),
                            WordOrder::kLittle))
                    .IsValid());
    return AreasOf(*Layer(0)->GetTile(0));
  }

 private:
  uint64_t names_[256] = {};
  std::deque<bfx::AreaList> lists_;
};

TEST_F(PathsTest, APathCopiesItsAreasWithTheCapacityOfTheirCount) {
  const bfx::AreaList& areas = List("ABC");
  auto* path = new (bfx::kCategoryPaths) bfx::Path(areas);
  EXPECT_TRUE(path->IsValid());
  EXPECT_EQ(path->GetCount(), 3);
  EXPECT_EQ(path->GetAreas().Capacity(), 3);
  EXPECT_EQ(path->GetArea(2), Named('C'));
  delete path;
}

TEST_F(PathsTest, ALoopNearThePositionIsRemovedKeepingTheFirstOccurrence) {
  struct Case {
    const char* list;
    int32_t position;
    const char* expected;
  };
  // The search looks forward from the position only: from 2 in ABEBD the B at 1 is not considered,
  // although it comes again at 3. In ABEBAD both A and B repeat; A is met first, so everything up
  // to its second place at 4 goes.
  const Case cases[] = {
      {"ABEBD", 0, "ABD"},
      {"ABEBAD", 0, "AD"},               // the first area found again wins
      {"ABEBD", 2, "ABEBD"},             // E does not come again after position 2
      {"ABCDEFGHIJKLMNOPA", 0, "ABCDEFGHIJKLMNOPA"},  // the repeat lies 16 on
      {"ABCDEFGHIJKLMNOA", 0, "A"},      // 15 on: removed
      {"A", 0, "A"},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    bfx::AreaList& list = List(c.list);
    bfx::RemoveAreaLoop(&list, c.position);
    EXPECT_EQ(Names(list), c.expected) << c.list << " at " << c.position;
  }
}

TEST_F(PathsTest, ARunTakesThePlaceOfTheStretchFromItsFirstAreaToItsLast) {
  struct Case {
    const char* list;
    int32_t start;
    const char* run;
    const char* expected;
  };
  // The output starts at the start index, so start 1 drops the A. For BCB the pieces are A, then B
  // C B, then C D E after the list's own B; removing the loop from B to B gives ABCDE again.
  const Case cases[] = {
      {"ABCDE", 0, "BXD", "ABXDE"},
      {"ABCDE", 1, "BXD", "BXDE"},
      {"ABCDE", 0, "QXD", "ABCDE"},  // the run's first area does not come
      {"ABCDE", 0, "BXA", "A"},      // nothing follows a last area that never comes; A..A is a loop
      {"ABCDE", 0, "BCB", "ABCDE"},  // the loop the splice makes (B, C, B) is removed
  };
  for (const Case& c : cases) {
    bfx::AreaList out(bfx::kCategoryPlanner);
    bfx::SpliceAreaRun(List(c.list), c.start, List(c.run), &out);
    EXPECT_EQ(Names(out), c.expected) << c.list << " with " << c.run;
  }
}

TEST_F(PathsTest, TheRingAroundAnInnerVertexClosesAndOneOnTheBorderFails) {
  const std::vector<bfx::Area*> grid = Grid();
  bfx::Area* a = grid[0];
  bfx::Area* b = grid[1];
  bfx::Area* c = grid[2];
  bfx::Area* d = grid[3];
  bfx::AreaList ring(bfx::kCategoryPlanner);
  // Edge 1 of A is its east side, from (100, 0) to (100, 100). A last argument of 0 turns around
  // the edge's end and 1 around its start, so edge 2 with 1 below means the same inner vertex,
  // walked the other way. The ring begins with the area across the edge and closes with A itself.
  ASSERT_TRUE(bfx::CollectVertexRing(a, 1, 0, &ring));
  EXPECT_EQ(std::vector<bfx::Area*>(ring.begin(), ring.end()), (std::vector<bfx::Area*>{b, d, c, a}));
  ring.Clear();
  ASSERT_TRUE(bfx::CollectVertexRing(a, 2, 1, &ring));
  EXPECT_EQ(std::vector<bfx::Area*>(ring.begin(), ring.end()), (std::vector<bfx::Area*>{c, d, b, a}));
  ring.Clear();
  EXPECT_FALSE(bfx::CollectVertexRing(a, 1, 1, &ring)) << "round the border vertex (100, 0)";
  // Edge 1 does lead to B, yet nothing of the broken-off walk stays in the list.
  EXPECT_EQ(ring.Count(), 0);
  EXPECT_FALSE(bfx::CollectVertexRing(a, 0, 0, &ring)) << "across an open edge";
}

TEST_F(PathsTest, AVertexDetourTakesTheOtherSideUnlessItIsCostlier) {
  for (const char* extra : {"", " cost 3"}) {
    // Each pass gets a new context, because Grid reads tile 0 of the layer and must find this
    // pass's cells there. The lists below are local to the pass, so they are gone before the next
    // context is made.
    Create(bfx::SystemParams{kUnitLength});
    bfx::RegisterPlanner();
    bfx::Start();
    bfx::g_system->multicore->SetMulticore(false);
    const std::vector<bfx::Area*> grid = Grid(extra);
    bfx::AreaList path(bfx::kCategoryPlanner);
    for (int i : {0, 1, 3}) path.Push(grid[static_cast<size_t>(i)]);  // A, B, D
    bfx::AreaList detour(bfx::kCategoryPlanner);
    // Both ways round the vertex (100, 100) lead from A to D: the path goes by B, the detour by C.
    // With equal costs the detour is still given.
    const bool found = bfx::FindVertexDetour(0, 0, 0, path, bfx::AreaFilter{}, &detour);
    if (*extra == '\0') {
      ASSERT_TRUE(found);
      EXPECT_EQ(std::vector<bfx::Area*>(detour.begin(), detour.end()), (std::vector<bfx::Area*>{grid[0], grid[2], grid[3]}));
    } else {
      EXPECT_FALSE(found) << "C costs more than A";
      EXPECT_EQ(detour.Count(), 0);
    }
    EXPECT_FALSE(bfx::FindVertexDetour(0, 2, 0, path, bfx::AreaFilter{}, &detour)) << "no area after the last";
    EXPECT_FALSE(bfx::FindVertexDetour(0, 0, 2, path, bfx::AreaFilter{}, &detour)) << "no such direction";
  }
}

TEST_F(PathsTest, TheFactorPerAreaIsTheLargerOfItsCostsOrAllOnesWhereTheRequestMayNotGo) {
  ASSERT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source("tile layer 0\n"
                                                      "grid 0 0 0 1 1 100 cost 2 raised 5 owner 0x1\n"
                                                      "grid 100 0 0 1 1 100 restricted owner 0x1\n"
                                                      "grid 200 0 0 1 1 100 flags 0x4\n"),
                                               WordOrder::kLittle),
                          WordOrder::kLittle))
                  .IsValid());
  const std::vector<bfx::Area*> areas = AreasOf(*Layer(0)->GetTile(0));
  // The owner bit 0x1 matches only the blocked filter. On the first cell the match brings in the
  // raised cost, the larger of 2 and 5; on the restricted cell it forbids entry. The third cell
  // has a flag that a default filter does not allow, so it is closed even to the plain one.
  bfx::AreaFilter plain, blocked;
  blocked.blockMask = 0x1;
  EXPECT_EQ(bfx::PerAreaFactor(*areas[0], plain), 2u);
  EXPECT_EQ(bfx::PerAreaFactor(*areas[0], blocked), 5u);
  EXPECT_EQ(bfx::PerAreaFactor(*areas[1], plain), 1u);
  EXPECT_EQ(bfx::PerAreaFactor(*areas[1], blocked), 0xFFFFFFFFu);
  EXPECT_EQ(bfx::PerAreaFactor(*areas[2], plain), 0xFFFFFFFFu);
}

}  // namespace
