/*
 * Checks terrain blocks from text to bytes: ReadTerrainBlockText fills a TerrainBlockSource or
 * gives a problem, WriteTerrainBlock lays the source out, and the engine's structs read the bytes
 * back. Text lines build on earlier ones, so a group needs its material and buffer and a quad
 * needs a node, a group and any LOD level it names. Offsets in the written block count from the
 * header, so the tests add headerOffset before following them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/dx11/terrain/TerrainBlockLayout.h"
#include "engine/render/models/LodWeights.h"
#include "tools/packer/models/TerrainBlockWriter.h"

namespace packer {
namespace {

TEST(TerrainBlockSourceTest, LinesThatNameWhatIsNotDeclaredYetAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    const char* problem;  // a part of the expected problem; null: read
  };
  // A lod line gives its centre, then MIN, MAX, FADEIN and FADEOUT. "10 5 6 7" therefore fails
  // because 6 is below the minimum of 10, and nan fails because no comparison with it is true. A
  // quad's last number is its LOD level, counted from 1, so level 1 is refused when no lod line
  // came before.
  const Case cases[] = {
      {"material 9600\nbuffer\ngroup 0 0\nnode 0 0 0 1 1 1 0\nquad 0 0 0 1 1 0\n", nullptr},
      {"# a comment\n\n  material 1\n", nullptr},
      {"material 9600\ngroup 0 0\n", "line 2: a group of a buffer"},
      {"buffer\ngroup 0 0\n", "a group of a material"},
      {"material 1\nbuffer\ngroup 0 0\nquad 0 0 0 1 1 0\n", "before any node"},
      {"material 1\nbuffer\nnode 0 0 0 1 1 1 0\nquad 3 0 0 1 1 0\n", "an unknown group"},
      {"layer 2\n", "cannot read"},
      {"material 1\nbuffer\ngroup 0 0\nnode 0 0 0 1 1 1 0\nquad 0 0 0 1 1 0 0 1\n", "a LOD level not declared"},
      {"lod 0 0 0 10 5 6 7\n", "MIN <= FADEIN <= FADEOUT <= MAX"},
      {"lod 0 0 0 0 10 nan 7\n", "MIN <= FADEIN"},
      {"material twelve\n", "cannot read"},
  };
  for (const Case& c : cases) {
    TerrainBlockSource block;
    std::string problem;
    // Success is expected exactly when the case names no problem.
    EXPECT_EQ(ReadTerrainBlockText(c.text, &block, &problem), c.problem == nullptr) << c.text;
    if (c.problem != nullptr) {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
  }
}

TEST(TerrainBlockSourceTest, TheWriterPlacesEveryArrayWhereTheHeaderSaysAndTheBatchesKnowTheirVertices) {
  TerrainBlockSource block;
  std::string problem;
  // Quads belong to the node line before them, so both go to the second node and the first stays
  // empty.
  ASSERT_TRUE(ReadTerrainBlockText("material 9600\nbuffer\ngroup 0 0\nnode 0 0 0 10 10 1 1\nnode 0 0 0 5 5 1 0\n"
                                   "quad 0 0 0 1 1 0 0x200\nquad 0 1 0 2 1 0\nlayer 1 1\n",
                                   &block, &problem))
      << problem;
  const TerrainBlockData data = WriteTerrainBlock(block);
  // The size is checked before the cast, so the header is not read past the end of the bytes.
  ASSERT_GE(data.bytes.size(), data.headerOffset + sizeof(zyn::TerrainHeader));
  const auto* header = reinterpret_cast<const zyn::TerrainHeader*>(data.bytes.data() + data.headerOffset);
  EXPECT_EQ(header->nodeCount, 2u);
  EXPECT_EQ(header->groupCount, 1u);
  EXPECT_EQ(header->vertexBufferCount, 1u);
  // Each quad takes six indices, two triangles, so two quads give 12.
  EXPECT_EQ(header->indexCount, 12u);
  ASSERT_NE(header->layer, 0u);
  // There is one offset per node in this array, and 0 stands for a node without quads.
  const auto* lists = reinterpret_cast<const uint32_t*>(data.bytes.data() + data.headerOffset + header->batchLists);
  EXPECT_EQ(lists[0], 0u) << "the first node draws nothing";
  ASSERT_NE(lists[1], 0u);
  const auto* list = reinterpret_cast<const zyn::TerrainBatchList*>(data.bytes.data() + data.headerOffset + lists[1]);
  ASSERT_EQ(list->count, 2u);
  EXPECT_EQ(list->Batches()[0].flags, 0x200u);
  // The first quad uses indices 0 to 5 and vertices 0 to 3, so the second starts at index 6 and
  // reaches vertex 7.
  EXPECT_EQ(list->Batches()[1].firstIndex, 6u);
  EXPECT_EQ(list->Batches()[1].highestVertex, 7u);
  EXPECT_EQ(header->lodLevelCount, 0u);
  EXPECT_EQ(header->lodLevels, 0u) << "no LOD levels, no block";
  // The prefix's three words and the material table's entry are the loader's to fix up.
  EXPECT_EQ(data.relocations.internalPointers.size(), 3u);
  EXPECT_EQ(data.relocations.resourcePointers.size(), 1u);
}

TEST(TerrainBlockSourceTest, LodLevelsFollowTheHeaderAndTheirQuadsCarryTheirLevel) {
  TerrainBlockSource block;
  std::string problem;
  ASSERT_TRUE(ReadTerrainBlockText("material 9600\nbuffer\ngroup 0 0\nlod 1 2 3 0 100 10 80\nlod 4 5 6 50 200 60 150\n"
                                   "node 0 0 0 10 10 1 0\nquad 0 0 0 1 1 0\nquad 0 1 0 2 1 0 0 2\n",
                                   &block, &problem))
      << problem;
  const TerrainBlockData data = WriteTerrainBlock(block);
  const uint8_t* h = data.bytes.data() + data.headerOffset;
  const auto* header = reinterpret_cast<const zyn::TerrainHeader*>(h);
  ASSERT_EQ(header->lodLevelCount, 2u);
  // Both entries must end within the bytes before they are read.
  ASSERT_LE(data.headerOffset + header->lodLevels + 2 * sizeof(zyn::LodEntry), data.bytes.size());
  const auto* levels = reinterpret_cast<const zyn::LodEntry*>(h + header->lodLevels);
  EXPECT_EQ(levels[1].centre[2], 6.0f);
  // The second lod line reads 50 200 60 150 in the order MIN, MAX, FADEIN, FADEOUT; four different
  // values show if the writer mixes up the fields.
  EXPECT_EQ(levels[1].minimum, 50.0f);
  EXPECT_EQ(levels[1].fadeInEnd, 60.0f);
  EXPECT_EQ(levels[1].fadeOutStart, 150.0f);
  EXPECT_EQ(levels[1].maximum, 200.0f);
  EXPECT_EQ(levels[0].childCount, 0u);
  const auto* lists = reinterpret_cast<const uint32_t*>(h + header->batchLists);
  // This block has a single node, so its list is the first one.
  const auto* list = reinterpret_cast<const zyn::TerrainBatchList*>(h + lists[0]);
  ASSERT_EQ(list->count, 2u);
  // 0 means the quad has no level; 2 is the second level, levels[1].
  EXPECT_EQ(list->Batches()[0].lodLevel, 0u);
  EXPECT_EQ(list->Batches()[1].lodLevel, 2u);
}

}  // namespace
}  // namespace packer
