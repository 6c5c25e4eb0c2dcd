#pragma once
// Static collision meshes as a level's collision model lays them out: an 88-byte model record
// at offset 0 pointing at the triangles (20 bytes each), the vertices (three floats, or three
// signed 16-bit integers), and a depth-first tree of 28-byte nodes built by median splits.
//
//   packer::StaticMeshSource mesh;
//   mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
//   mesh.triangles = {{.vertices = {0, 1, 2}, .layerMask = 1}};
//   packer::ByteLayout out = packer::WriteStaticMesh(mesh);

#include <array>
#include <cstdint>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct StaticMeshTriangle {
  uint32_t vertices[3] = {};
  uint8_t flags = 0;
  uint8_t layerMask = 0xff;
  uint16_t index = 0;  // the triangle's own word at +14 (a portal tree's portal index)
};

struct StaticMeshSource {
  std::vector<std::array<float, 3>> vertices;
  std::vector<StaticMeshTriangle> triangles;
  /// Keep the vertices as rounded 16-bit integers instead of floats.
  bool quantised = false;
  /// Most triangles in one leaf (at most 255).
  uint32_t leafSize = 4;
  /// The model record's flag words the static filter reads: the first word (bit 1
  /// disabled), the 32-bit word at 72 and the byte at 84.
  uint32_t modelFlags = 0;
  uint32_t filterFlags = 0;
  uint8_t filterByte = 0;
};

/// Offsets of the model record's words.
inline constexpr uint32_t kModelTriangleCountOffset = 4;
inline constexpr uint32_t kModelNodeCountOffset = 24;
inline constexpr uint32_t kModelNodesOffset = 28;
inline constexpr uint32_t kTriangleTreeNodeSize = 28;
inline constexpr uint32_t kModelFilterFlagsOffset = 72;
inline constexpr uint32_t kModelFilterByteOffset = 84;

/// The model record at offset 0 with its arrays after it. The triangles are reordered so that
/// each leaf's lie together; `order` (optional) receives the source index of each.
ByteLayout WriteStaticMesh(const StaticMeshSource& mesh, std::vector<uint32_t>* order = nullptr);

}  // namespace packer
