// The area cutter's half-edge mesh: loops per area, twins across shared edges, border
// twins, one vertex per shared corner, faces per loop, and the half-edge limit that the
// edges' 16-bit index slot sets.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "bfx/planner/cutter/AreaCutter.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace {

using packer::WordOrder;

class AreaCutterTest : public test::PlannerMeshFixture {
 protected:
  std::vector<bfx::Area*> Load(const std::string& source) {
    EXPECT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source(source), WordOrder::kLittle), WordOrder::kLittle)).IsValid());
    return AreasOf(*Layer(0)->GetTile(Layer(0)->GetHighWater() - 1));
  }

  // Every loop closes, every half-edge and its twin point at each other and meet at the
  // same corners, and a face names each loop half-edge.
  static void ExpectSoundMesh(const bfx::AreaCutter& cutter) {
    for (const bfx::CutterHalfEdge* h = cutter.HalfEdges(); h != nullptr; h = h->nextInList) {
      ASSERT_NE(h->twin, nullptr);
      EXPECT_EQ(h->twin->twin, h);
      ASSERT_NE(h->origin, nullptr);
      if (h->IsBorderTwin()) {
        EXPECT_EQ(h->face, nullptr);
        EXPECT_EQ(h->origin, h->twin->next->origin);
        continue;
      }
      ASSERT_NE(h->face, nullptr);
      EXPECT_EQ(h->next->previous, h);
      EXPECT_EQ(h->next->face, h->face);
      EXPECT_EQ(h->twin->origin, h->next->origin) << "a twin starts where its partner ends";
      EXPECT_EQ(h->origin->position, h->sourceEdge->vertex);
    }
  }
  static int32_t BorderTwins(const bfx::AreaCutter& cutter) {
    int32_t count = 0;
    for (const bfx::CutterHalfEdge* h = cutter.HalfEdges(); h != nullptr; h = h->nextInList) count += h->IsBorderTwin();
    return count;
  }
};

TEST_F(AreaCutterTest, GridsGiveOneLoopPerAreaTwinnedInsideAndBorderedOutside) {
  struct Case {
    int32_t columns, rows;
  };
  for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 3}, Case{4, 2}}) {
    SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
    const std::string grid = "tile layer 0\ngrid 0 0 0 " + std::to_string(c.columns) + " " + std::to_string(c.rows) + " 100\n";
    std::vector<bfx::Area*> areas = Load(grid);
    bfx::AreaCutter cutter;
    ASSERT_EQ(cutter.AddAreas(areas.data(), static_cast<int32_t>(areas.size())), bfx::kCutDone);
    const int32_t cells = c.columns * c.rows;
    const int32_t outline = 2 * (c.columns + c.rows);
    EXPECT_EQ(cutter.GetFaceCount(), cells);
    EXPECT_EQ(cutter.SourceHalfEdges().Count(), 4 * cells);
    EXPECT_EQ(BorderTwins(cutter), outline);
    EXPECT_EQ(cutter.GetHalfEdgeCount(), 4 * cells + outline);
    EXPECT_EQ(cutter.GetVertexCount(), (c.columns + 1) * (c.rows + 1)) << "one vertex per corner";
    ExpectSoundMesh(cutter);
    std::set<bfx::Area*> sources;
    for (const bfx::CutterFace* f = cutter.Faces(); f != nullptr; f = f->next) {
      EXPECT_EQ(bfx::LoopLength(*f, 200), 4);
      EXPECT_EQ(f->sourceCentre, f->sourceArea->centre);
      sources.insert(f->sourceArea);
    }
    EXPECT_EQ(sources.size(), areas.size());
    cutter.Reset();
    EXPECT_EQ(cutter.GetHalfEdgeCount(), 0);
    EXPECT_EQ(cutter.Faces(), nullptr);
  }
}

TEST_F(AreaCutterTest, OnlyTheListedAreasJoinAndAnAreaListedTwiceGetsOneLoop) {
  std::vector<bfx::Area*> areas = Load("tile layer 0\ngrid 0 0 0 3 1 100\n");
  // The west and east cells share no edge; the middle one stays out of the mesh.
  std::vector<bfx::Area*> listed = {areas[0], areas[2], areas[0]};
  bfx::AreaCutter cutter;
  ASSERT_EQ(cutter.AddAreas(listed.data(), 3), bfx::kCutDone);
  EXPECT_EQ(cutter.GetFaceCount(), 2);
  EXPECT_EQ(BorderTwins(cutter), 8);
  EXPECT_EQ(cutter.GetVertexCount(), 8);
  ExpectSoundMesh(cutter);
  // A border twin across a shared source edge keeps the area across it.
  for (const bfx::CutterHalfEdge* h = cutter.HalfEdges(); h != nullptr; h = h->nextInList) {
    if (h->IsBorderTwin() && h->neighbour != nullptr) {
      EXPECT_EQ(h->neighbour, areas[1]);
      EXPECT_GE(h->neighbourEdge, 0);
    }
  }
}

TEST_F(AreaCutterTest, AnOperationPastTheHalfEdgeLimitFailsBeforeTheMeshChanges) {
  // 16,384 cells of four edges are 65,536 half-edges, one more than the edges' index slot holds.
  std::vector<bfx::Area*> areas = Load("tile layer 0\ngrid 0 0 0 128 128 10\n");
  std::vector<uint32_t> flags;
  for (bfx::Area* area : areas) flags.push_back(area->Edges()[0].flags);
  bfx::AreaCutter cutter;
  EXPECT_EQ(cutter.AddAreas(areas.data(), static_cast<int32_t>(areas.size())), bfx::kCutFailed);
  EXPECT_EQ(cutter.GetHalfEdgeCount(), 0);
  EXPECT_EQ(cutter.GetFaceCount(), 0);
  for (size_t i = 0; i < areas.size(); ++i) ASSERT_EQ(areas[i]->Edges()[0].flags, flags[i]);

  // One cell fewer fits; a second operation on the same mesh that would pass the limit fails alone.
  ASSERT_EQ(cutter.AddAreas(areas.data(), static_cast<int32_t>(areas.size()) - 1), bfx::kCutDone);
  EXPECT_EQ(cutter.SourceHalfEdges().Count(), 65532);
  ExpectSoundMesh(cutter);
  const int32_t halfEdges = cutter.GetHalfEdgeCount();
  EXPECT_EQ(cutter.AddAreas(&areas.back(), 1), bfx::kCutFailed);
  EXPECT_EQ(cutter.GetHalfEdgeCount(), halfEdges);
}

}  // namespace
