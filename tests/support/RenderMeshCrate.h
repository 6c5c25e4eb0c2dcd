#pragma once
// The crate both back ends' model tests load: a box of the first material and a cylinder of
// the second, over one texture that the box's group 0 names in slot 2.

#include <cstdint>

#include "tools/packer/models/RenderMeshShapes.h"
#include "tools/packer/models/RenderMeshWriter.h"

namespace zyn::test {

constexpr uint32_t kStoneId = 0x2001;
constexpr uint32_t kBarkId = 0x2002;
constexpr uint32_t kTextureId = 0x3001;

inline packer::RenderMeshSource CrateMesh() {
  packer::RenderMeshSource mesh;
  mesh.materials = {kStoneId, kBarkId};
  mesh.textures = {kTextureId};
  packer::AddMeshBox(mesh, {100.0f, 50.0f, 80.0f}, 0);
  mesh.buffers[0].groups[0].textures[2] = 0;
  packer::AddMeshCylinder(mesh, 10.0f, 200.0f, 8, 1);
  return mesh;
}

}  // namespace zyn::test
