#pragma once
// Writes terrain-block section data exactly as the Direct3D 11 render terrain reads it
// (engine/render/dx11/terrain/TerrainBlockLayout.h): the 16-byte prefix, the texture and
// material tables, the 80-byte terrain header, the node array of 64-byte TerrainNodes, the
// 96-byte groups, one vertex format and one 16-byte record per vertex buffer, the per-node
// batch lists, the 16-bit indices and the layer record. The prefix words are internal
// pointers and the table entries resource pointers for the section loader to fix up.
//
//   packer::TerrainBlockSource block;
//   ReadTerrainBlockLine("material 0x2001", &block, &problem);   // or fill the source by hand
//   packer::TerrainBlockData data = packer::WriteTerrainBlock(block);   // bytes, relocations
//
// The readable source (*.terrain.txt), one statement a line:
//   id N                       the section id
//   material ID / texture ID   table entries (section ids), in order
//   buffer                     a new vertex buffer: position (three floats) and one texture coordinate pair
//   group BUFFER MATERIAL [FLAGS [LAYER]]       a group drawing from a buffer
//   node CX CY CZ HX HY HZ CHILDREN             the next node in pre-order: its box and child count
//   quad GROUP X0 Y0 X1 Y1 Z [BATCHFLAGS [LEVEL]]   a flat quad of the group at a LOD level
//                                               (0: always drawn), drawn by the last node
//   lod CX CY CZ MIN MAX FADEIN FADEOUT         the next LOD level (1, 2, ...): drawn while
//                                               its centre is MIN to MAX from the camera,
//                                               fading in up to FADEIN and out past FADEOUT
//   layer BASEGROUPS MODE                       the layer record

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/dx11/terrain/TerrainBlockLayout.h"
#include "engine/render/models/LodWeights.h"
#include "engine/render/params/VertexDecl.h"
#include "tools/packer/archives/SectionFileWriter.h"

namespace packer {

struct TerrainVertexBufferSource {
  std::vector<zyn::VertexDeclElement> elements;  // offsets may be automatic
  std::vector<float> vertices;                   // stride / 4 words a vertex
};

struct TerrainGroupSource {
  uint32_t vertexBuffer = 0;
  uint32_t material = 0;  // index into the material table
  uint16_t flags = 0;
  uint32_t layerId = 0;
  std::array<uint32_t, zyn::TerrainBlockGroup::kTextureCount> textures = {
      zyn::TerrainBlockGroup::kNoTexture, zyn::TerrainBlockGroup::kNoTexture, zyn::TerrainBlockGroup::kNoTexture,
      zyn::TerrainBlockGroup::kNoTexture, zyn::TerrainBlockGroup::kNoTexture};
};

struct TerrainBatchSource {
  uint16_t group = 0;
  uint32_t firstIndex = 0;
  uint16_t indexCount = 0;
  uint16_t flags = 0;
  uint16_t lodLevel = 0;
};

struct TerrainNodeSource {
  std::array<float, 3> centre = {0, 0, 0};
  std::array<float, 3> halfExtents = {1, 1, 1};
  uint8_t children = 0;
  std::vector<TerrainBatchSource> batches;  // none: no batch list
};

struct TerrainLayerSource {
  bool present = false;
  uint32_t baseGroupCount = 0;
  uint32_t mode = 0;
};

struct TerrainBlockSource {
  uint32_t sectionId = 0;
  std::vector<uint32_t> materials;  // material section ids
  std::vector<uint32_t> textures;   // texture section ids
  std::vector<TerrainVertexBufferSource> buffers;
  std::vector<TerrainGroupSource> groups;
  std::vector<uint16_t> indices;
  std::vector<TerrainNodeSource> nodes;  // pre-order
  std::vector<zyn::LodEntry> lodLevels;  // levels 1 and up
  TerrainLayerSource layer;
};

struct TerrainBlockData {
  std::vector<uint8_t> bytes;
  SectionRelocations relocations;
  /// Where the header starts in the bytes.
  uint32_t headerOffset = 0;
};

/// Section type and sub-type of a terrain block.
constexpr uint8_t kTerrainBlockSectionType = 12;
constexpr uint8_t kTerrainBlockSubType = 24;

/// The section data of the block: group boxes from their batches' vertices, each batch's
/// highest vertex from its indices, node subtree sizes from the child counts.
TerrainBlockData WriteTerrainBlock(const TerrainBlockSource& source);
/// A section file of the one terrain-block section.
std::vector<uint8_t> WriteTerrainBlockSectionFile(const TerrainBlockSource& source);
/// Reads one line of a *.terrain.txt source; false with `problem` set for a line it cannot use.
bool ReadTerrainBlockLine(const std::string& line, TerrainBlockSource* block, std::string* problem);
/// Reads a whole *.terrain.txt source (blank lines and lines starting with '#' skipped);
/// false with `problem` naming the line it cannot use.
bool ReadTerrainBlockText(const std::string& text, TerrainBlockSource* block, std::string* problem);
/// Appends a flat quad (four vertices, six indices) to the group's buffer and a batch of it
/// at `lodLevel` to the last node.
bool AddTerrainQuad(TerrainBlockSource& block, uint16_t group, const std::array<float, 5>& area, uint16_t flags,
                    uint16_t lodLevel = 0);

}  // namespace packer
