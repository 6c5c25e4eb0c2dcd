/*
 * Gives the writer a triangle that names vertex 3 of a mesh with vertices 0 to 2, expects an
 * exception naming both by index, then removes that triangle and expects the remaining mesh to be
 * written.
 */
#include "tools/packer/units/StaticMeshWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(StaticMeshWriterTest, ATriangleNamingAMissingVertexIsRefusedByName) {
  packer::StaticMeshSource mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.triangles = {{.vertices = {0, 1, 2}}, {.vertices = {0, 1, 3}}};
  try {
    packer::WriteStaticMesh(mesh);
    FAIL() << "a missing vertex was written";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "static mesh triangle 1 names vertex 3 of 3");
  }
  mesh.triangles.pop_back();
  EXPECT_NO_THROW(packer::WriteStaticMesh(mesh));
}

}  // namespace
