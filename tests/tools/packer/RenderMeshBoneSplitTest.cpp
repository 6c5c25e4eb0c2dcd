// Skinned buffers whose bone lists are longer than one draw uploads are split by the mesh
// writer into buffers that fit, each triangle still bound to the bones it was made with.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/dx11/models/RenderMeshLayout.h"
#include "tools/packer/models/RenderMeshBoneSplit.h"
#include "tools/packer/models/RenderMeshShapes.h"
#include "tools/packer/models/RenderMeshWriter.h"

namespace packer {
namespace {

// The skinned strip's vertex: position (3 words), one blend index, texture coordinate (2).
constexpr uint32_t kStripVertexWords = 6;
constexpr uint32_t kStripBlendWord = 3;

/// Each triangle corner as (x, y, palette bone) through its buffer's bone list.
std::vector<std::array<float, 3>> BoundCorners(const RenderMeshSource& mesh) {
  std::vector<std::array<float, 3>> corners;
  for (const RenderMeshBufferSource& buffer : mesh.buffers) {
    for (const RenderMeshGroupSource& group : buffer.groups) {
      for (uint32_t i = 0; i < group.triangleCount * 3; ++i) {
        // An index counts vertices within its own buffer although all buffers share mesh.indices.
        // Index 2, for example, starts at word 12 of buffer.vertices.
        const float* v = &buffer.vertices[mesh.indices[group.firstIndex + i] * kStripVertexWords];
        // The blend index is stored as a float and names a slot in this buffer's bone list, not a
        // bone. Splitting may renumber the slots, so two meshes can only be compared after going
        // through boneList; at() throws if a slot lies past the list.
        const auto local = static_cast<uint32_t>(v[kStripBlendWord]);
        corners.push_back({v[0], v[1], static_cast<float>(buffer.boneList.at(local))});
      }
    }
  }
  return corners;
}

RenderMeshSource Strip(uint32_t segments, uint32_t bones) {
  RenderMeshSource mesh;
  mesh.materials = {0x2001};
  AddSkinnedStrip(mesh, segments, bones, 0);
  // AddSkinnedStrip creates the buffer and group, so the flag is set after it. A nonzero value
  // lets a test see whether the split carries flags over.
  mesh.buffers[0].groups[0].flags = 0x40;
  return mesh;
}

TEST(RenderMeshBoneSplitTest, ABoneListPastTheDrawLimitIsSplitWithEveryTriangleOnItsOwnBones) {
  struct Case {
    uint32_t segments;
    uint32_t bones;
    size_t buffers;
  };
  // 42 and 43 bones lie on either side of the limit: the first stays whole, the second needs two
  // buffers. 100 bones need at least three, as two hold no more than 84.
  for (const Case c : {Case{50, 42, 1}, Case{43, 43, 2}, Case{100, 100, 3}}) {
    const RenderMeshSource mesh = Strip(c.segments, c.bones);
    const RenderMeshSource fitted = SplitBoneListsToFit(mesh);
    ASSERT_EQ(fitted.buffers.size(), c.buffers) << c.bones;
    uint32_t triangles = 0;
    for (const RenderMeshBufferSource& buffer : fitted.buffers) {
      EXPECT_LE(buffer.boneList.size(), kMeshBonesPerBuffer) << c.bones;
      ASSERT_EQ(buffer.groups.size(), 1u);
      EXPECT_EQ(buffer.groups[0].flags, 0x40u) << "each piece keeps its group's flags";
      EXPECT_EQ(buffer.groups[0].material, 0u);
      triangles += buffer.groups[0].triangleCount;
    }
    // Each segment is two triangles, so 43 segments must still add up to 86 over all pieces, with
    // none lost or drawn twice.
    EXPECT_EQ(triangles, c.segments * 2) << c.bones;
    EXPECT_EQ(BoundCorners(fitted), BoundCorners(mesh)) << c.bones << ": same corners on the same bones, in order";
    EXPECT_EQ(fitted.boneMap, mesh.boneMap);
  }
}

TEST(RenderMeshBoneSplitTest, LevelsOfDetailAndTheGroupsAroundASplitGroupAreRenumbered) {
  RenderMeshSource mesh;
  mesh.materials = {0x2001, 0x2002};
  AddMeshBox(mesh, {1, 1, 1}, 1);
  AddSkinnedStrip(mesh, 43, 43, 0);
  AddMeshBox(mesh, {2, 2, 2}, 1);
  // Each level gives a first group and a group count after its distance. Level 0 covers the first
  // box and the strip, level 1 the second box.
  mesh.levels = {{10.0f, 0, 2}, {20.0f, 2, 1}};
  const RenderMeshSource fitted = SplitBoneListsToFit(mesh);
  // The two boxes stay one buffer each and the 43-bone strip becomes two, so the last box moves
  // from buffer 2 to buffer 3.
  ASSERT_EQ(fitted.buffers.size(), 4u);
  EXPECT_TRUE(fitted.buffers[0].boneList.empty());
  EXPECT_TRUE(fitted.buffers[3].boneList.empty());
  EXPECT_EQ(fitted.buffers[3].vertices, mesh.buffers[2].vertices);
  const RenderMeshGroupSource& lastBox = fitted.buffers[3].groups[0];
  ASSERT_EQ(lastBox.triangleCount, 12u);
  const RenderMeshGroupSource& oldBox = mesh.buffers[2].groups[0];
  // The 12 triangles make 36 indices. They are equal without any offset because they count from
  // the buffer's own vertices; only firstIndex moves.
  EXPECT_TRUE(std::equal(fitted.indices.begin() + lastBox.firstIndex, fitted.indices.begin() + lastBox.firstIndex + 36,
                         mesh.indices.begin() + oldBox.firstIndex))
      << "a buffer that fits keeps its indices, moved with the data laid out again";
  ASSERT_EQ(fitted.levels.size(), 2u);
  EXPECT_EQ(fitted.levels[0].firstGroup, 0u);
  EXPECT_EQ(fitted.levels[0].groupCount, 3u) << "the box and both pieces of the strip";
  // The strip's extra piece pushes the second box from group 2 to group 3, so level 1 must start
  // there or it would draw half the strip.
  EXPECT_EQ(fitted.levels[1].firstGroup, 3u);
  EXPECT_EQ(fitted.levels[1].groupCount, 1u);
}

TEST(RenderMeshBoneSplitTest, TheWrittenMeshHoldsNoBoneListPastTheDrawLimit) {
  RenderMeshSource mesh = Strip(43, 43);
  AddHairStrands(mesh, 8, 0);
  // The mesh goes in unsplit, so it is the writer that has to split it.
  const RenderMeshData data = WriteRenderMesh(mesh);
  zyn::MeshHeader header;
  std::memcpy(&header, data.bytes.data() + data.headerOffset, sizeof(header));
  ASSERT_EQ(header.bufferCount, 3u) << "two pieces of the strip, then the hair";
  EXPECT_EQ(header.groupCount, 3u);
  // The limit holds for each buffer's list, not for the mesh, whose own count keeps all 43 bones.
  EXPECT_EQ(header.boneCount, 43u);
  for (uint32_t b = 0; b < header.bufferCount; ++b) {
    zyn::MeshBuffer buffer;
    // Offsets in the header and buffers count from the header, not from the start of the bytes, so
    // headerOffset is added each time. memcpy avoids reading structs at addresses that may not be
    // aligned.
    std::memcpy(&buffer, data.bytes.data() + data.headerOffset + header.buffersOffset + b * sizeof(buffer),
                sizeof(buffer));
    uint16_t count = 0;
    // A bone list begins with its 16-bit count.
    std::memcpy(&count, data.bytes.data() + data.headerOffset + buffer.boneListOffset, sizeof(count));
    EXPECT_LE(count, kMeshBonesPerBuffer) << "buffer " << b;
  }
}

}  // namespace
}  // namespace packer
