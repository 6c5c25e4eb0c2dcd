// Mesh chunks that would send the planner outside their bytes: each is skipped with a
// warning, in either byte order, while the resource's sound chunks still load; and
// resources that are no planner meshes.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/runtime/boxtree/AreaTreeLayout.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/resources/ByteOrder.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace {

using packer::WordOrder;

// Chunk 0 (layer 0): two 100-unit cells, areas at 316 and 464, the tree at 612 (its root
// split at 640, leaves at 652 and 656), 660 bytes. Chunk 1 (layer 1): one cell.
constexpr size_t kChunk0 = sizeof(bfx::MeshResourceHeader);
// A record takes 52 bytes and 24 more for each edge, so a four-sided cell fills 52 + 4 * 24 = 148:
// 316 + 148 = 464, and 464 + 148 = 612, where the tree starts. Offsets count from the start of the
// chunk, not of the resource.
constexpr uint32_t kFirstArea = 316;
constexpr uint32_t kSecondArea = 464;
constexpr uint32_t kTreeStart = 612;
constexpr uint32_t kChunk0Bytes = 660;

class MeshSoundnessTest : public test::PlannerMeshFixture {
 protected:
  static std::vector<uint8_t> TwoChunks() {
    return packer::WriteNavMesh(Source("tile layer 0\ngrid 0 0 0 2 1 100\ntile layer 1\ngrid 0 0 0 1 1 100\n"),
                                WordOrder::kLittle);
  }
  // The big-endian form of a little-endian resource, as the writer makes it.
  static std::vector<uint8_t> BigEndian(std::vector<uint8_t> mesh) {
    // The mesh is swapped as whole words, so its size must be a multiple of 4. The first word then
    // becomes all ones, which reads the same in either byte order.
    bfx::SwapWords(mesh.data(), mesh.size() / 4);
    bfx::StoreWord(mesh.data(), 0xFFFFFFFFu);
    return mesh;
  }
  static uint32_t WordAt(const std::vector<uint8_t>& mesh, uint32_t offset) {
    return bfx::LoadWord(mesh.data() + kChunk0 + offset, false);
  }
};

// The cases below overwrite words at fixed offsets. If the writer's layout moved, they would
// damage other fields and fail for the wrong reason; this test shows which offset moved.
TEST_F(MeshSoundnessTest, TheFixtureChunkLiesWhereTheCasesExpectIt) {
  const std::vector<uint8_t> mesh = TwoChunks();
  EXPECT_EQ(WordAt(mesh, offsetof(bfx::MeshChunk, chunkBytes)), kChunk0Bytes);
  EXPECT_EQ(WordAt(mesh, kFirstArea + 52 + 24 + 0), kSecondArea);
  // The stream is a 12-byte split and two 4-byte leaves, 20 bytes. The near leaf follows the
  // split, and the far one is named by its distance from the split: 640 + 16 = 656.
  EXPECT_EQ(WordAt(mesh, kTreeStart + 24), 20u);
  EXPECT_EQ(WordAt(mesh, kTreeStart + 28), bfx::AreaTreeSplitWord(0, 16));
  EXPECT_EQ(WordAt(mesh, kTreeStart + 40), bfx::AreaTreeLeafWord(kFirstArea));
}

TEST_F(MeshSoundnessTest, AChunkThatWouldBeReadOutsideItselfIsSkippedWithAWarningInEitherOrder) {
  const std::vector<uint8_t> sound = TwoChunks();
  // The edge count is the low 7 bits of the shape word, the plane vertex bits 24 to 30 of the cost
  // word. The cases replace just those bits and keep the rest as written.
  const uint32_t shape = WordAt(sound, kFirstArea + 40);
  const uint32_t cost = WordAt(sound, kFirstArea + 44);
  struct Case {
    const char* what;
    uint32_t offset;
    uint32_t value;
    const char* warning;
    bool laterChunkLoads;
  };
  // Five edges are given to the second area because it ends the block: 464 + 52 + 5 * 24 = 636 is
  // past 612, while in the first area they would end at 488, still inside. An area block of 330
  // bytes ends at 646, over the tree; one of 290 ends at 606, inside the second area. A bad chunk
  // size also loses chunk 1, because the next chunk is found by that size.
  const Case cases[] = {
      {"a neighbour inside an area", kFirstArea + 76, kSecondArea + 8, "a neighbour offset names no area of the chunk", true},
      {"a neighbour past the area block", kFirstArea + 76, 5000, "a neighbour offset names no area of the chunk", true},
      {"a neighbour in the chunk header", kFirstArea + 76, 4, "a neighbour offset names no area of the chunk", true},
      {"two edges", kFirstArea + 40, (shape & ~0x7Fu) | 2, "an area's edge count is outside 3 to 127", true},
      {"no edges", kFirstArea + 40, shape & ~0x7Fu, "an area's edge count is outside 3 to 127", true},
      {"more edges than the area has", kSecondArea + 40, (shape & ~0x7Fu) | 5, "an area reaches past the area block", true},
      {"the plane vertex at the edge count", kFirstArea + 44, (cost & 0x80FFFFFFu) | (4u << 24),
       "an area's plane vertex is not one of its vertices", true},
      {"an area block into the tree header", 8, 330, "the area block and the area tree do not fit the chunk", true},
      {"an area block ending inside an area", 8, 290, "an area reaches past the area block", true},
      {"a leaf inside an area", kTreeStart + 40, bfx::AreaTreeLeafWord(kFirstArea + 4), "the area tree is broken", true},
      {"a far child past the stream", kTreeStart + 28, bfx::AreaTreeSplitWord(0, 400), "the area tree is broken", true},
      {"a split on axis 3", kTreeStart + 28, bfx::AreaTreeSplitWord(3, 16), "the area tree is broken", true},
      {"a node stream past the chunk", kTreeStart + 24, 1000, "the area tree is broken", true},
      {"a chunk size of no whole words", 12, kChunk0Bytes + 1, "the chunk size does not fit the resource", false},
      {"a chunk size past the resource", 12, 100000, "the chunk size does not fit the resource", false},
      {"a chunk size below its header", 12, 100, "the chunk size does not fit the resource", false},
  };
  for (const Case& c : cases) {
    for (WordOrder order : {WordOrder::kLittle, WordOrder::kBig}) {
      SCOPED_TRACE(std::string(c.what) + (order == WordOrder::kBig ? ", big-endian" : ""));
      // Each pass sets up its own system, so a layer loaded by the pass before cannot count in
      // LayersInUse.
      Create(bfx::SystemParams{kUnitLength});
      bfx::RegisterPlanner();
      bfx::Start();
      bfx::g_system->multicore->SetMulticore(false);
      bfx::SetWarningLog(&warnings_);
      warnings_.lines.clear();
      std::vector<uint8_t> mesh = sound;
      // The word is changed while the mesh is still little-endian and swapped with the rest, so
      // one offset and value serve both orders.
      bfx::StoreWord(mesh.data() + kChunk0 + c.offset, c.value);
      if (order == WordOrder::kBig) mesh = BigEndian(mesh);
      EXPECT_TRUE(Add(ImageOf(mesh, order)).IsValid()) << "the image itself is sound";
      EXPECT_EQ(Layer(0), nullptr);
      // Comparing the whole list also fails on a second warning, so a bad size must be reported
      // once and not again for chunk 1.
      EXPECT_EQ(warnings_.lines, std::vector<std::string>{"Navigation mesh chunk 0 skipped: " + std::string(c.warning) + "\n"});
      EXPECT_EQ(bfx::LayersInUse(), c.laterChunkLoads ? 0b10u : 0u);
    }
  }
}

TEST_F(MeshSoundnessTest, AResourceWithAnotherTagIsLeftUnconverted) {
  for (WordOrder order : {WordOrder::kLittle, WordOrder::kBig}) {
    std::vector<uint8_t> mesh = TwoChunks();
    bfx::StoreWord(mesh.data() + 4, bfx::PlannerMeshTag + 1);
    if (order == WordOrder::kBig) mesh = BigEndian(mesh);
    // Copied after the swap, so a refused big-endian mesh must still be big-endian in memory.
    const std::vector<uint8_t> before = mesh;
    warnings_.lines.clear();
    EXPECT_TRUE(Add(ImageOf(mesh, order)).IsValid());
    EXPECT_EQ(std::vector<uint8_t>(LastMesh(), LastMesh() + before.size()), before);
    EXPECT_EQ(warnings_.lines, std::vector<std::string>{"Navigation mesh skipped: not a planner mesh resource\n"});
  }
  EXPECT_EQ(bfx::LayersInUse(), 0u);
}

TEST_F(MeshSoundnessTest, AResourceOffItsWordBoundaryOrShorterThanItsHeaderIsSkipped) {
  // A 5-byte chunk before the mesh puts the mesh's body one byte off its boundary.
  const std::vector<uint8_t> mesh = TwoChunks();
  std::vector<uint8_t> image = packer::WriteNavImage({{0x7777, 0, {1, 2, 3, 4, 5}}, {bfx::kPlannerChunkId, 0, mesh}},
                                                     WordOrder::kLittle);
  EXPECT_TRUE(Add(image).IsValid());
  EXPECT_TRUE(Add(ImageOf({0, 0, 0, 0, 35, 0, 0, 0}, WordOrder::kLittle)).IsValid());
  EXPECT_EQ(warnings_.lines,
            std::vector<std::string>(2, "Navigation mesh skipped: shorter than its header or not on a 4-byte boundary\n"));
  EXPECT_EQ(bfx::LayersInUse(), 0u);
}

TEST_F(MeshSoundnessTest, AResourceShorterThanItsChunkCountLoadsTheChunksItHolds) {
  std::vector<uint8_t> mesh = TwoChunks();
  // Seven chunks are claimed and two are there, so the walk has to end with the resource and keep
  // what it loaded.
  bfx::StoreWord(mesh.data() + 8, 7);
  EXPECT_TRUE(Add(ImageOf(mesh, WordOrder::kLittle)).IsValid());
  EXPECT_EQ(bfx::LayersInUse(), 0b11u);
  // All ones reads as -1. The one tile found in layer 0 is from the first Add, so the second added
  // nothing.
  bfx::StoreWord(mesh.data() + 8, 0xFFFFFFFFu);
  EXPECT_TRUE(Add(ImageOf(mesh, WordOrder::kLittle)).IsValid());
  EXPECT_EQ(Layer(0)->GetTileCount(), 1) << "a negative count names no chunk";
}

TEST_F(MeshSoundnessTest, RunTimeWordsLeftInTheFileAreClearedBeforeAnythingFollowsThem) {
  std::vector<uint8_t> mesh = TwoChunks();
  // Puts a value other than zero in the first 16 bytes of the area, the four words checked below,
  // which would otherwise be taken for links.
  for (uint32_t word = 0; word < 4; ++word) bfx::StoreWord(mesh.data() + kChunk0 + kFirstArea + 4 * word, 0x7654321u);
  ASSERT_TRUE(Add(ImageOf(mesh, WordOrder::kLittle)).IsValid());
  bfx::Area* area = AreasOf(*Layer(0)->GetTile(0))[0];
  EXPECT_EQ(area->handleBlock.Word(), 0u);
  EXPECT_EQ(area->pieces.Word(), 0u);
  EXPECT_EQ(area->halfLinks.Word(), 0u);
  EXPECT_EQ(area->searchParent.Word(), 0u);
  EXPECT_TRUE(bfx::AreaHandle::To(area, &DefaultPlanner()).IsValid());
}

TEST_F(MeshSoundnessTest, ACostBeyondTheCostWordReadsAsTheLargestCost) {
  struct Case {
    float distance;
    float unitLength;
    uint32_t cost;
  };
  // Zero distance still costs 1. A result as large as 1e30 has to be limited while it is a float,
  // because converting one that does not fit an integer is undefined; NaN needs the same care,
  // since it compares neither below nor above a limit.
  const Case cases[] = {
      {100.0f, 200.0f, 1001u},
      {0.0f, 200.0f, 1u},
      {1.0e30f, 200.0f, bfx::kLargestEdgeCost},
      {std::numeric_limits<float>::quiet_NaN(), 200.0f, bfx::kLargestEdgeCost},
      {100.0f, 0.0f, bfx::kLargestEdgeCost},
      {100.0f, -200.0f, bfx::kLargestEdgeCost},
  };
  for (const Case& c : cases) EXPECT_EQ(bfx::EdgeCost(c.distance, c.unitLength, 2, 2), c.cost) << c.distance << " " << c.unitLength;

  // A centre that is not a number gives the area's costs, recomputed for the running unit
  // length, the largest cost.
  std::vector<uint8_t> mesh =
      packer::WriteNavMesh(Source("tile layer 0 unit 100\ngrid 0 0 0 2 1 100\n"), WordOrder::kLittle);
  bfx::StoreWord(mesh.data() + kChunk0 + kFirstArea + offsetof(bfx::Area, centre), 0x7FC00000u);
  ASSERT_TRUE(Add(ImageOf(mesh, WordOrder::kLittle)).IsValid());
  const std::vector<bfx::Area*> areas = AreasOf(*Layer(0)->GetTile(0));
  // Edge 1 of the first area and edge 3 of the second are the two sides of one border. Both costs
  // use the first area's centre, so one bad centre spoils both directions.
  EXPECT_EQ(areas[0]->Edges()[1].cost, bfx::kLargestEdgeCost);
  EXPECT_EQ(areas[1]->Edges()[3].cost, bfx::kLargestEdgeCost);
}

}  // namespace
