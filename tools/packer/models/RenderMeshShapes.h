#pragma once
// Shapes the sample meshes are made of, each appended to a render-mesh source as one mesh
// buffer with its groups (and, but for hair, its indices), and the readable source
// (*.mesh.txt) that names them line by line:
//
//   id 0x1201                the section's id
//   material 0x2001          material section id (the table's next entry)
//   texture 0x3001           texture section id
//   flags 0x100              mesh flags; "prefix W", "distances NEAR FAR", "sortoffset F"
//   box 100 50 100 0         size x y z, material index
//   cylinder 20 200 12 0     radius, height, segments, material index
//   strip 8 43 0             skinned strip: segments, bones, material index
//   hair 4 0                 hair strands of 16 vertices, material index
//   groupflags 0x40          flags of the last group; "fade K" fade group of the last buffer
//   level 500 0 1            a level of detail: distance, first group, group count
//   maskrow 1 1 0            a level-mask row
//
//   packer::RenderMeshSource mesh;
//   packer::AddMeshBox(mesh, {1, 2, 3}, 0);

#include <array>
#include <cstdint>
#include <string>

#include "tools/packer/models/RenderMeshWriter.h"

namespace packer {

/// Position, normal and one texture coordinate: 32 bytes.
void AddMeshBox(RenderMeshSource& mesh, const std::array<float, 3>& size, uint32_t material);
void AddMeshCylinder(RenderMeshSource& mesh, float radius, float height, uint32_t segments, uint32_t material);
/// A strip of quads along x, each segment's vertices bound to bone min(segment, bones - 1);
/// makes the mesh skinned with an identity bone map of `bones`.
void AddSkinnedStrip(RenderMeshSource& mesh, uint32_t segments, uint32_t bones, uint32_t material);
/// Straight strands of 16 vertices up from a row of roots, in the 76-byte hair vertex.
void AddHairStrands(RenderMeshSource& mesh, uint32_t strands, uint32_t material);

/// Reads one line of a *.mesh.txt source into `mesh`; false with the problem.
bool ReadRenderMeshLine(const std::string& line, RenderMeshSource* mesh, std::string* problem);

}  // namespace packer
