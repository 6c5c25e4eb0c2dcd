/*
 * Checks the geometry and the placement arithmetic of the heightfield terrain without a render
 * device. The mesh builders are checked for counts and coordinate range at full size, and for
 * vertex and index order on meshes small enough to follow by hand. The remaining tests cover the
 * snapped and clamped centre, the constants of one draw, and the offsets that lay twelve blocks
 * around a centre.
 */
#include "game/render/world/HeightfieldMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace heightfield_meshes_test {

using zyn::TerrainMesh;
using zyn::Vector4;

// One built mesh with its expected totals; the name labels a failure.
struct MeshCase {
  const char* name;
  TerrainMesh mesh;
  uint32_t vertices;
  uint32_t triangles;
  uint32_t flags;
};

TEST(HeightfieldMeshes, TheThreeMeshesOfResolution64HaveTheirCounts) {
  // A grid of n cells a side has (n + 1)² vertices and 2n² triangles: 65 x 65 = 4225 and 2 x 64 x
  // 64 = 8192. The strips are four edges of 65 vertices, 260 together, with 64 / 2 = 32 triangles
  // on each edge, 128 together.
  const MeshCase cases[] = {
      {"fine grid", zyn::BuildTerrainGrid(64, 64), 4225, 8192, TerrainMesh::kGridFlags},
      {"coarse grid", zyn::BuildTerrainGrid(16, 16), 17 * 17, 512, TerrainMesh::kGridFlags},
      {"edge strips", zyn::BuildTerrainStrips(64), 260, 128, TerrainMesh::kStripFlags},
  };
  for (const MeshCase& c : cases) {
    EXPECT_EQ(c.mesh.vertexCount, c.vertices) << c.name;
    // Two floats, x and y, for each vertex.
    EXPECT_EQ(c.mesh.vertices.size(), 2u * c.vertices) << c.name;
    EXPECT_EQ(c.mesh.triangleCount, c.triangles) << c.name;
    EXPECT_EQ(c.mesh.indexCount, 3u * c.triangles) << c.name;
    EXPECT_EQ(c.mesh.indices.size(), c.mesh.indexCount) << c.name;
    EXPECT_EQ(c.mesh.drawFlags, c.flags) << c.name;
    // An index equal to the vertex count would already read past the vertex buffer.
    EXPECT_LT(*std::max_element(c.mesh.indices.begin(), c.mesh.indices.end()), c.vertices) << c.name;
    const auto [low, high] = std::minmax_element(c.mesh.vertices.begin(), c.mesh.vertices.end());
    // Both ends are compared exactly, because a draw scales -1 and 1 by its half size and its edge
    // has to land on the neighbour's.
    EXPECT_EQ(*low, -1.0f) << c.name;
    EXPECT_EQ(*high, 1.0f) << c.name;
  }
}

TEST(HeightfieldMeshes, GridCellsAndStripsRunInTheirOrder) {
  const TerrainMesh grid = zyn::BuildTerrainGrid(2, 1);
  // Row 0 then row 1; the first cell's triangles (e, d, e + 1) and (d, d + 1, e + 1).
  EXPECT_EQ(grid.vertices[0], -1.0f);
  EXPECT_EQ(grid.vertices[2], 0.0f);
  EXPECT_EQ(grid.vertices[7], 1.0f) << "row 1 is at y = 1";
  // Three vertices make a row, so d = 0 and e = 3 for the first cell.
  const uint16_t firstCell[] = {3, 0, 4, 0, 1, 4};
  EXPECT_TRUE(std::equal(firstCell, firstCell + 6, grid.indices.begin()));
  const TerrainMesh strips = zyn::BuildTerrainStrips(3);
  EXPECT_EQ(strips.triangleCount, 4u) << "3 / 2 = 1 triangle per strip";
  // Each strip has 3 + 1 = 4 vertices, so the second starts at vertex 4, and its one triangle
  // starts at index 3.
  const uint16_t secondStrip[] = {4, 5, 6};
  EXPECT_TRUE(std::equal(secondStrip, secondStrip + 3, strips.indices.begin() + 3));
  EXPECT_EQ(strips.vertices[2 * 4], 1.0f) << "the second strip runs along x = 1";
  EXPECT_EQ(strips.vertices[2 * 4 + 1], -1.0f);
  // A side without cells gives an empty mesh.
  EXPECT_EQ(zyn::BuildTerrainGrid(0, 4).vertexCount, 0u);
}

TEST(HeightfieldMeshes, TheCentreSnapsToTheCoarsestCellAndStaysInsideTheBounds) {
  // The two axes have different bounds, so mixing them up would show.
  const Vector4 minimum = {-10000.0f, -5000.0f, 0.0f, 0.0f};
  const Vector4 maximum = {10000.0f, 15000.0f, 0.0f, 0.0f};
  const float snap = 1600.0f;
  const float inset = 3200.0f;
  struct CentreCase {
    Vector4 focus;
    float x, y;
  } cases[] = {
      {{1700.0f, 2000.0f, 0, 0}, 1600.0f, 1600.0f},
      {{3199.0f, 3199.0f, 0, 0}, 1600.0f, 1600.0f},  // less than a coarse cell: still
      {{-1.0f, 1.0f, 0, 0}, -1600.0f, 0.0f},         // snapped down, not towards zero
      {{50000.0f, -90000.0f, 0, 0}, 10000.0f - inset, -5000.0f + inset},
  };
  for (const CentreCase& c : cases) {
    // Snapping rounds down to a multiple of 1600: 1700 gives 1600, and -1 gives -1600. The clamp
    // comes after it, since the last case ends at 6800 and -1800, which aren't multiples of 1600.
    const Vector4 centre = zyn::TerrainCentre(c.focus, snap, minimum, maximum, inset);
    EXPECT_FLOAT_EQ(centre.x, c.x) << c.focus.x;
    EXPECT_FLOAT_EQ(centre.y, c.y) << c.focus.y;
  }
}

TEST(HeightfieldMeshes, TheConstantRecordPlacesTheDrawInTheHeightfield) {
  // Keeps a copy of kWords floats within the record.
  static_assert(sizeof(zyn::TerrainConstantRecord) >= zyn::TerrainConstantRecord::kWords * sizeof(float));
  // Only the address is compared, so an int can take the place of a texture.
  const int texture = 0;
  const zyn::TerrainConstantRecord record =
      zyn::TerrainConstants(&texture, {1250.0f, 330.0f, 0, 0}, {-1000.0f, -1000.0f, 0, 0}, 64.0f, 256.0f, 6400.0f,
                            800.0f, -50.0f);
  EXPECT_EQ(record.texture, &texture);
  // Half of the draw's 64 cells over the 256 texels of the heightfield: 32 / 256 = 0.125.
  EXPECT_FLOAT_EQ(record.texcoord.x, 0.125f);
  EXPECT_FLOAT_EQ(record.texcoord.y, 0.125f);
  // The focus lies 1250 + 1000 = 2250 units from the corner, which is 22.5 texels and is cut to
  // 22; on y, 1330 units are cut to 13.
  EXPECT_FLOAT_EQ(record.texcoord.z, 22.0f / 256.0f) << "whole texels of 100 units from the bounds' corner";
  EXPECT_FLOAT_EQ(record.texcoord.w, 13.0f / 256.0f);
  EXPECT_FLOAT_EQ(record.halfSize[0], 3200.0f);
  // The centre itself keeps its exact value; the cut to whole texels applies to the texture
  // coordinates.
  EXPECT_FLOAT_EQ(record.centre[1], 330.0f);
  EXPECT_FLOAT_EQ(record.heightRange, 800.0f);
  EXPECT_FLOAT_EQ(record.heightOffset, -50.0f);
  EXPECT_FLOAT_EQ(record.inverseSize, 1.0f / 256.0f);
  EXPECT_EQ(record.zero, 0.0f);
  // The twelve ring blocks tile the 4 x 4 square around the central one, each once.
  int covered[4][4] = {};
  for (const auto& block : zyn::kTerrainRingBlockOffsets) {
    // Turns a block's centre into a cell from 0 to 3. A centre at -0.75 gives -1.5 + 1.5 + 0.25 =
    // 0.25, so cell 0, and one at 0.75 gives 3.25, so cell 3. The added quarter keeps a small
    // rounding error from dropping the cast into the cell before.
    const int column = static_cast<int>((block[0] + 0.5f * block[2]) * 2.0f + 1.5f + 0.25f);
    const int row = static_cast<int>((block[1] + 0.5f * block[3]) * 2.0f + 1.5f + 0.25f);
    ++covered[row][column];
  }
  // The four middle cells must stay empty, because the ring goes around them; the outer twelve are
  // covered once.
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      EXPECT_EQ(covered[row][column], (row == 1 || row == 2) && (column == 1 || column == 2) ? 0 : 1) << row << column;
}

}  // namespace heightfield_meshes_test
