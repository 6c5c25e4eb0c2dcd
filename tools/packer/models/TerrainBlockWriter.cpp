/*
 * Turns a terrain description, read from text or filled in by hand, into the packed bytes of one
 * section plus the relocations that go with them. Text goes line by line into a
 * TerrainBlockSource, where later statements refer to earlier ones by index, so declaration order
 * matters. WriteTerrainBlock then reserves the fixed-size tables first, fills them as the data
 * they depend on becomes known, and writes the header last. Positions are kept as byte offsets
 * into the growing block, and the header stores them relative to its own start. Group boxes are
 * the state shared between passes: the node pass gathers them and the group pass writes them.
 */
#include "tools/packer/models/TerrainBlockWriter.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "engine/scene/culling/TerrainNode.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

// The render terrain hands its node array to the scene, which reads TerrainNodes there.
static_assert(sizeof(zyn::TerrainNode) == zyn::kTerrainNodeBytes && alignof(zyn::TerrainNode) == zyn::kTerrainNodeAlignment);

namespace {

constexpr uint32_t kTerrainWordBytes = 4;
constexpr uint8_t kTerrainMaterialType = 10;
constexpr uint8_t kTerrainTextureType = 5;
constexpr uint32_t kTerrainQuadCorners = 4;
constexpr uint32_t kTerrainQuadIndices = 6;
// Three position floats and two texture coordinates. This must match the elements that a "buffer"
// statement declares, because AddTerrainQuad numbers vertices by dividing the float count by it.
constexpr uint32_t kTerrainQuadVertexWords = 5;
/// A node box never collapses: the scene's boxes keep each half extent at least 2^-14.
constexpr float kTerrainSmallestHalfExtent = 1.0f / 16384.0f;

// Lets VertexDecl::Create place the automatic offsets and work out the stride, then copies the
// header and the elements behind it as one run of bytes. WriteTerrainBlock both stores these bytes
// and casts them back to a VertexDecl to look up strides and positions.
std::vector<uint8_t> TerrainSourceFormatBytes(const TerrainVertexBufferSource& buffer) {
  zyn::VertexDecl* decl = zyn::VertexDecl::Create(buffer.elements.data(), static_cast<uint16_t>(buffer.elements.size()),
                                                  zyn::VertexDecl::kStrideFromElements);
  const size_t bytes = sizeof(zyn::VertexDecl) + buffer.elements.size() * sizeof(zyn::VertexDeclElement);
  std::vector<uint8_t> out(bytes);
  std::memcpy(out.data(), decl, bytes);
  zyn::VertexDecl::Free(decl);
  return out;
}

// Writes a count word followed by the ids and records a resource pointer for each id. The
// relocation holds a word index, not a byte offset: for two ids in a table at byte 16, the count
// is at 16, the ids are at 20 and 24, and the recorded words are 5 and 6. An empty table still has
// its count word, holding zero.
uint32_t AddTerrainTable(ByteLayout& block, const std::vector<uint32_t>& ids, uint8_t sectionType,
                         SectionRelocations* relocations) {
  const uint32_t at = block.Append(sizeof(uint32_t) * (ids.size() + 1));
  block.Put<uint32_t>(at, static_cast<uint32_t>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) {
    const auto word = static_cast<uint32_t>(at + kTerrainWordBytes * (i + 1));
    block.Put<uint32_t>(word, ids[i]);
    relocations->resourcePointers.push_back({word / kTerrainWordBytes, sectionType});
  }
  return at;
}

/// The subtree size of the node at `index` (itself and all below), walking its children.
uint32_t TerrainSubtreeSize(const std::vector<TerrainNodeSource>& nodes, uint32_t index) {
  // In pre-order the first child directly follows its parent, and each further child starts where
  // the previous subtree ends. With child counts 2, 1, 0, 0, node 1 spans 2 nodes, so the second
  // child of node 0 is node 3 and node 0 spans 4. The bound on `next` ends the walk when the
  // counts promise more nodes than the array holds; `index` itself must be valid.
  uint32_t next = index + 1;
  for (uint32_t c = 0; c < nodes[index].children && next < nodes.size(); ++c) next += TerrainSubtreeSize(nodes, next);
  return next - index;
}

// Box grown from the vertices a group's batches use. While `any` is false the zeros are
// placeholders and the first vertex replaces them, so the origin is not pulled into the box. A
// group that no vertex reaches is written with a zero box.
struct TerrainGroupBounds {
  float minimum[3] = {0, 0, 0};
  float maximum[3] = {0, 0, 0};
  bool any = false;
};

/// The position of a vertex of the buffer, or null.
const float* TerrainVertexPosition(const TerrainVertexBufferSource& buffer, const zyn::VertexDecl& decl, uint32_t vertex) {
  const uint16_t element = decl.FindElement(zyn::VertexDecl::SemanticId("Position"));
  const uint32_t words = decl.stride0 / kTerrainWordBytes;
  if (element == zyn::VertexDecl::kNotFound || words == 0) return nullptr;
  // Counts in floats, not bytes. With a 20-byte stride and the position at offset 0, vertex 3
  // starts at float 15 and needs 18 floats to be present; otherwise the result is null. The
  // pointer refers to the source's own vertices and lasts only as long as they are not resized.
  const size_t first = size_t{vertex} * words + decl.Elements()[element].offset / kTerrainWordBytes;
  return first + 3 <= buffer.vertices.size() ? &buffer.vertices[first] : nullptr;
}

}  // namespace

TerrainBlockData WriteTerrainBlock(const TerrainBlockSource& source) {
  TerrainBlockData out;
  ByteLayout block;
  block.Append(sizeof(zyn::TerrainBlockPrefix));
  const uint32_t textureTable = AddTerrainTable(block, source.textures, kTerrainTextureType, &out.relocations);
  const uint32_t materialTable = AddTerrainTable(block, source.materials, kTerrainMaterialType, &out.relocations);
  const uint32_t h = block.Append(sizeof(zyn::TerrainHeader), true);
  out.headerOffset = h;
  const auto nodeCount = static_cast<uint32_t>(source.nodes.size());
  const auto groupCount = static_cast<uint32_t>(source.groups.size());
  const auto bufferCount = static_cast<uint32_t>(source.buffers.size());
  const uint32_t nodes = block.Append(nodeCount * sizeof(zyn::TerrainNode), true);
  const uint32_t groups = block.Append(groupCount * sizeof(zyn::TerrainBlockGroup), true);
  // Formats are finalized before anything is laid out, because their total size is needed for the
  // reservation and the node pass needs their strides and offsets to find positions.
  std::vector<std::vector<uint8_t>> formats;
  uint32_t formatBytes = 0;
  for (const TerrainVertexBufferSource& buffer : source.buffers) {
    formats.push_back(TerrainSourceFormatBytes(buffer));
    formatBytes += static_cast<uint32_t>(formats.back().size());
  }
  const uint32_t formatsAt = block.Append(formatBytes);
  const uint32_t records = block.Append(bufferCount * sizeof(zyn::TerrainVertexBufferRecord));
  // One word per node, reserved ahead of the variable-length lists so that node n finds its list
  // through word n.
  const uint32_t listTable = block.Append(nodeCount * sizeof(uint32_t));

  // Nodes, their batch lists, and what the batches say about their groups.
  std::vector<TerrainGroupBounds> bounds(groupCount);
  for (uint32_t n = 0; n < nodeCount; ++n) {
    const TerrainNodeSource& node = source.nodes[n];
    zyn::TerrainNode packed{};
    for (int k = 0; k < 3; ++k) {
      float* axis = &packed.box.axes[k].x;
      // Only the diagonal is set, which gives an axis-aligned box: half extents 2, 3, 0 become the
      // axes (2,0,0), (0,3,0) and (0,0,1/16384).
      axis[k] = std::max(node.halfExtents[k], kTerrainSmallestHalfExtent);
    }
    // The centre has to be assigned before the bytes below are written, since its zero fourth word
    // would otherwise wipe out the packed counts.
    packed.box.centre = {node.centre[0], node.centre[1], node.centre[2], 0.0f};
    // The centre's fourth word packs the subtree size, the child count and the payload flag.
    const auto subtree = static_cast<uint16_t>(TerrainSubtreeSize(source.nodes, n));
    auto* bytes = reinterpret_cast<uint8_t*>(&packed);
    std::memcpy(bytes + zyn::TerrainNode::kSubtreeSizeOffset, &subtree, sizeof subtree);
    bytes[zyn::TerrainNode::kChildCountOffset] = node.children;
    bytes[zyn::TerrainNode::kPayloadOffset] = node.batches.empty() ? 0 : 1;
    std::memcpy(block.bytes.data() + nodes + n * sizeof(zyn::TerrainNode), &packed, sizeof packed);
    // A node without batches has a payload flag of 0 and gets neither a list nor an offset in the
    // list table.
    if (node.batches.empty()) continue;
    // Appending can move the block's storage, so the code below forms each address afresh from
    // `block.bytes.data()` and an offset instead of holding a pointer across appends.
    const uint32_t list = block.Append(sizeof(zyn::TerrainBatchList) + node.batches.size() * sizeof(zyn::TerrainBatch));
    block.Put<uint32_t>(listTable + n * kTerrainWordBytes, list - h);
    block.Put<uint16_t>(list, static_cast<uint16_t>(node.batches.size()));
    for (size_t b = 0; b < node.batches.size(); ++b) {
      const TerrainBatchSource& from = node.batches[b];
      zyn::TerrainBatch batch{};
      batch.group = from.group;
      batch.indexCount = from.indexCount;
      batch.firstIndex = from.firstIndex;
      batch.flags = from.flags;
      batch.lodLevel = from.lodLevel;
      // Guards the lookups into `formats` and `source.buffers` below. A batch whose group or
      // buffer index is out of range still gets its highest vertex, but adds to no box.
      const bool known = from.group < groupCount && source.groups[from.group].vertexBuffer < bufferCount;
      // The scan stops at the end of the index array, while the batch keeps the index count it was
      // given.
      for (uint32_t i = from.firstIndex; i < from.firstIndex + from.indexCount && i < source.indices.size(); ++i) {
        const uint16_t vertex = source.indices[i];
        batch.highestVertex = std::max(batch.highestVertex, vertex);
        if (!known) continue;
        const uint32_t buffer = source.groups[from.group].vertexBuffer;
        const auto& decl = *reinterpret_cast<const zyn::VertexDecl*>(formats[buffer].data());
        const float* p = TerrainVertexPosition(source.buffers[buffer], decl, vertex);
        if (p == nullptr) continue;
        // Batches of several nodes may share a group, so its box is complete only once the node
        // loop has finished. That is why the groups are filled in afterwards.
        TerrainGroupBounds& box = bounds[from.group];
        for (int k = 0; k < 3; ++k) {
          box.minimum[k] = box.any ? std::min(box.minimum[k], p[k]) : p[k];
          box.maximum[k] = box.any ? std::max(box.maximum[k], p[k]) : p[k];
        }
        box.any = true;
      }
      std::memcpy(block.bytes.data() + list + sizeof(zyn::TerrainBatchList) + b * sizeof(zyn::TerrainBatch), &batch,
                  sizeof batch);
    }
  }
  for (uint32_t g = 0; g < groupCount; ++g) {
    const TerrainGroupSource& from = source.groups[g];
    zyn::TerrainBlockGroup group{};
    group.material = from.material;
    group.vertexBuffer = from.vertexBuffer;
    group.flags = from.flags;
    group.layerId = from.layerId;
    for (int k = 0; k < 3; ++k) {
      group.boxMinimum[k] = bounds[g].minimum[k];
      group.boxMaximum[k] = bounds[g].maximum[k];
    }
    group.boxMinimum[3] = group.boxMaximum[3] = 1.0f;
    std::copy(from.textures.begin(), from.textures.end(), group.textures);
    std::memcpy(block.bytes.data() + groups + g * sizeof group, &group, sizeof group);
  }
  // Formats lie back to back in buffer order, and their sizes differ with the number of elements,
  // so the position is carried along instead of computed from the index. Each buffer's record
  // names its format by number, which equals the buffer's own number.
  uint32_t formatAt = formatsAt;
  for (uint32_t b = 0; b < bufferCount; ++b) {
    std::memcpy(block.bytes.data() + formatAt, formats[b].data(), formats[b].size());
    formatAt += static_cast<uint32_t>(formats[b].size());
  }
  const uint32_t indices = block.AppendArray(source.indices);
  // Zero stands for "no levels" here and in the header. The header code tests the source for
  // emptiness again, so h is never subtracted from that zero.
  const uint32_t lodLevels = source.lodLevels.empty() ? 0 : block.AppendArray(source.lodLevels);
  uint32_t layer = 0;
  if (source.layer.present) {
    layer = block.Append(sizeof(zyn::TerrainLayerRecord));
    zyn::TerrainLayerRecord record{};
    record.baseGroupCount = source.layer.baseGroupCount;
    record.mode = source.layer.mode;
    record.pointer = zyn::TerrainLayerRecord::kNoPointer;
    std::memcpy(block.bytes.data() + layer, &record, sizeof record);
  }
  for (uint32_t b = 0; b < bufferCount; ++b) {
    const uint32_t vertices = block.Append(source.buffers[b].vertices.size() * sizeof(float), true);
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!source.buffers[b].vertices.empty()) {
      std::memcpy(block.bytes.data() + vertices, source.buffers[b].vertices.data(),
                  source.buffers[b].vertices.size() * sizeof(float));
    }
    // The stride comes from the finalized format because the source elements may still carry
    // automatic offsets. Twenty floats are 80 bytes, which at a stride of 20 make 4 vertices; a
    // zero stride gives a count of 0 instead of a division by zero.
    const uint32_t stride = reinterpret_cast<const zyn::VertexDecl*>(formats[b].data())->stride0;
    zyn::TerrainVertexBufferRecord record{};
    record.data = vertices - h;
    record.vertexCount = stride != 0 ? static_cast<uint32_t>(source.buffers[b].vertices.size() * sizeof(float) / stride) : 0;
    record.format = b;
    std::memcpy(block.bytes.data() + records + b * sizeof record, &record, sizeof record);
  }

  // Filled last, when every offset is known. Subtracting h makes the offsets relative to the
  // header, and a zero `lodLevels` or `layer` means that part is absent.
  zyn::TerrainHeader header{};
  header.nodes = nodes - h;
  header.nodeCount = nodeCount;
  header.groups = groups - h;
  header.groupCount = groupCount;
  header.vertexFormats = formatsAt - h;
  header.vertexFormatCount = bufferCount;
  header.vertexBuffers = records - h;
  header.vertexBufferCount = bufferCount;
  header.batchLists = listTable - h;
  header.indices = indices - h;
  header.indexCount = static_cast<uint32_t>(source.indices.size());
  header.lodLevelCount = static_cast<uint32_t>(source.lodLevels.size());
  header.lodLevels = source.lodLevels.empty() ? 0 : lodLevels - h;
  header.layer = source.layer.present ? layer - h : 0;
  std::memcpy(block.bytes.data() + h, &header, sizeof header);
  // These pair a place in the prefix with its target. Unlike the header's fields, the targets
  // count from the start of the block, because the two tables lie in front of the header.
  out.relocations.internalPointers.push_back({4, h});
  out.relocations.internalPointers.push_back({8, textureTable});
  out.relocations.internalPointers.push_back({12, materialTable});
  out.bytes = std::move(block.bytes);
  return out;
}

std::vector<uint8_t> WriteTerrainBlockSectionFile(const TerrainBlockSource& source) {
  TerrainBlockData data = WriteTerrainBlock(source);
  SectionFileContents file;
  file.primary = 0;
  file.aligned = true;
  SectionFileSection& section = file.sections.emplace_back();
  section.type = kTerrainBlockSectionType;
  section.subType = kTerrainBlockSubType;
  section.id = source.sectionId;
  section.data = std::move(data.bytes);
  section.relocations = std::move(data.relocations);
  return WriteSectionFile(file);
}

// `area` holds X0, Y0, X1, Y1, Z. The checks come before the first change, so a false result
// leaves the block as it was. The group's buffer must use the five-float vertex layout.
bool AddTerrainQuad(TerrainBlockSource& block, uint16_t group, const std::array<float, 5>& area, uint16_t flags,
                    uint16_t lodLevel) {
  if (group >= block.groups.size() || block.nodes.empty()) return false;
  const uint32_t buffer = block.groups[group].vertexBuffer;
  if (buffer >= block.buffers.size()) return false;
  std::vector<float>& vertices = block.buffers[buffer].vertices;
  const auto first = static_cast<uint32_t>(vertices.size() / kTerrainQuadVertexWords);
  // Indices are 16 bits wide, so the last vertex may be number 65,535: a quad starting at 65,532
  // still fits, one starting at 65,533 is refused.
  if (first + kTerrainQuadCorners > 0x10000) return false;
  for (uint32_t corner = 0; corner < kTerrainQuadCorners; ++corner) {
    // Bit 0 of the corner number picks X and bit 1 picks Y, so corner 1 is (X1, Y0), corner 2 is
    // (X0, Y1) and corner 3 is (X1, Y1).
    const float u = (corner & 1) != 0 ? 1.0f : 0.0f;
    const float v = (corner & 2) != 0 ? 1.0f : 0.0f;
    vertices.insert(vertices.end(), {u != 0 ? area[2] : area[0], v != 0 ? area[3] : area[1], area[4], u, v});
  }
  const auto firstIndex = static_cast<uint32_t>(block.indices.size());
  // Two triangles, 0-1-2 and 2-1-3, share the diagonal between corners 1 and 2 and wind the same
  // way. Adding `first` turns corner numbers into vertex numbers of the whole buffer.
  for (uint32_t corner : {0u, 1u, 2u, 2u, 1u, 3u}) block.indices.push_back(static_cast<uint16_t>(first + corner));
  block.nodes.back().batches.push_back({group, firstIndex, static_cast<uint16_t>(kTerrainQuadIndices), flags, lodLevel});
  return true;
}

namespace {

// Reads up to as many values as `out` has places. Running out of tokens is fine once `required`
// values are read, and the remaining outputs keep what the caller preset, which is how optional
// arguments get their defaults. A token left over after the last place fails the line.
template <class T>
bool ReadTerrainNumbers(std::istringstream& tokens, std::initializer_list<T*> out, size_t required) {
  size_t read = 0;
  for (T* value : out) {
    std::string token;
    if (!(tokens >> token)) return read >= required;
    try {
      size_t used = 0;
      // Base 0 lets whole numbers be written as 0x2001 as well as in decimal, but a leading zero
      // means octal, so 010 reads as 8. Comparing `used` with the token length refuses trailing
      // characters such as 12abc, and the catch turns the exceptions of the conversions into a
      // plain false.
      if constexpr (std::is_floating_point_v<T>) {
        *value = std::stof(token, &used);
      } else {
        *value = static_cast<T>(std::stoul(token, &used, 0));
      }
      if (used != token.size()) return false;
    } catch (...) {
      return false;
    }
    ++read;
  }
  std::string extra;
  return !(tokens >> extra);
}

bool TerrainFail(std::string* problem, const char* text) {
  *problem = text;
  return false;
}

}  // namespace

// Numbers go into locals first and each statement is checked before it is stored, so a refused
// line leaves the block unchanged. When the keyword matches but its numbers do not, the chain runs
// on to the final else and reports the whole line as unreadable.
bool ReadTerrainBlockLine(const std::string& line, TerrainBlockSource* block, std::string* problem) {
  std::istringstream tokens(line);
  std::string word;
  tokens >> word;
  uint32_t a = 0, b = 0, c = 0, d = 0;
  float x = 0, y = 0, z = 0, u = 0, v = 0, w = 0, extra = 0, level = 0;
  if (word == "id" && ReadTerrainNumbers(tokens, {&a}, 1)) {
    block->sectionId = a;
  } else if (word == "material" && ReadTerrainNumbers(tokens, {&a}, 1)) {
    block->materials.push_back(a);
  } else if (word == "texture" && ReadTerrainNumbers(tokens, {&a}, 1)) {
    block->textures.push_back(a);
  } else if (word == "buffer" && ReadTerrainNumbers<uint32_t>(tokens, {}, 0)) {
    TerrainVertexBufferSource& buffer = block->buffers.emplace_back();
    buffer.elements = {{zyn::VertexDecl::SemanticId("Position"), zyn::VertexDeclElement::kAutoOffset,
                        zyn::VertexDeclElement::kTypeThreeFloats, 0},
                       {zyn::VertexDecl::SemanticId("TexCoord"), zyn::VertexDeclElement::kAutoOffset,
                        zyn::VertexDeclElement::kTypeTwoFloats, 0}};
  } else if (word == "group" && ReadTerrainNumbers(tokens, {&a, &b, &c, &d}, 2)) {
    // Indices may point only backwards, to buffers and materials already read, so the group's
    // references are valid as soon as it is added.
    if (a >= block->buffers.size()) return TerrainFail(problem, "a group of a buffer not declared before it");
    if (b >= block->materials.size()) return TerrainFail(problem, "a group of a material not declared before it");
    TerrainGroupSource& group = block->groups.emplace_back();
    group.vertexBuffer = a;
    group.material = b;
    group.flags = static_cast<uint16_t>(c);
    group.layerId = d;
  } else if (word == "node" && ReadTerrainNumbers(tokens, {&x, &y, &z, &u, &v, &w, &extra}, 7)) {
    TerrainNodeSource& node = block->nodes.emplace_back();
    node.centre = {x, y, z};
    node.halfExtents = {u, v, w};
    node.children = static_cast<uint8_t>(extra);
  } else if (word == "quad" && ReadTerrainNumbers(tokens, {&x, &y, &z, &u, &v, &w, &extra, &level}, 6)) {
    // Level 0 is always allowed and level n needs n "lod" lines before it, so after two of them 0
    // to 2 pass. The negated form also refuses a NaN, for which both comparisons are false.
    if (!(level >= 0.0f && level <= static_cast<float>(block->lodLevels.size()))) {
      return TerrainFail(problem, "a quad of a LOD level not declared before it");
    }
    if (!AddTerrainQuad(*block, static_cast<uint16_t>(x), {y, z, u, v, w}, static_cast<uint16_t>(extra),
                        static_cast<uint16_t>(level))) {
      return TerrainFail(problem, "a quad of an unknown group, before any node, or past 65,536 vertices");
    }
  } else if (word == "lod" && ReadTerrainNumbers(tokens, {&x, &y, &z, &u, &v, &w, &extra}, 7)) {
    // The line gives MIN MAX FADEIN FADEOUT, so u, v, w and `extra` are not in ascending order by
    // name. For 0 100 10 80 the test reads 0 <= 10 <= 80 <= 100 and passes. A NaN fails it too.
    if (!(u <= w && w <= extra && extra <= v) || block->lodLevels.size() >= zyn::kMaxTerrainLodLevels) {
      return TerrainFail(problem, "a LOD level whose distances are not MIN <= FADEIN <= FADEOUT <= MAX, or one too many");
    }
    zyn::LodEntry& entry = block->lodLevels.emplace_back();  // zeroed: no children, no flags
    entry.centre[0] = x;
    entry.centre[1] = y;
    entry.centre[2] = z;
    entry.minimum = u;
    entry.fadeInEnd = w;
    entry.fadeOutStart = extra;
    entry.maximum = v;
  } else if (word == "layer" && ReadTerrainNumbers(tokens, {&a, &b}, 2)) {
    // There is one layer record per block, so a later "layer" line replaces an earlier one.
    block->layer = {true, a, b};
  } else {
    *problem = "cannot read \"" + line + "\"";
    return false;
  }
  return true;
}

bool ReadTerrainBlockText(const std::string& text, TerrainBlockSource* block, std::string* problem) {
  std::istringstream lines(text);
  std::string line;
  // Skipped lines are counted too, so the number in a message matches the line in the text.
  // Statements read before a failing line stay in the block.
  for (uint32_t number = 1; std::getline(lines, line); ++number) {
    // Counting \r as blank makes empty lines with Windows endings skip as well. The npos test has
    // to come first, since it keeps `line[start]` from being read on a blank line.
    const size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') continue;
    if (!ReadTerrainBlockLine(line, block, problem)) {
      *problem = "line " + std::to_string(number) + ": " + *problem;
      return false;
    }
  }
  return true;
}

}  // namespace packer
