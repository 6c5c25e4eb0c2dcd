/*
 * Builds simple geometry straight into a mesh source and parses the text lines that ask for it.
 * Each shape function fills a local buffer, adds its triangles to the index list the whole mesh
 * shares (hair adds none) and moves the buffer to the end of the mesh. Vertex numbers in those
 * indices start again at 0 for each buffer, while a group's first index is a position in the
 * shared list. Line order matters when reading, because group flags and fade settings go to the
 * shape added last.
 */
#include "tools/packer/models/RenderMeshShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "engine/render/dx11/models/PCDX11HairObject.h"
#include "platform/processor/PortableMath.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace {

constexpr uint8_t kMeshOneFloat = 0;
constexpr uint8_t kMeshTwoFloats = zyn::VertexDeclElement::kTypeTwoFloats;
constexpr uint8_t kMeshThreeFloats = zyn::VertexDeclElement::kTypeThreeFloats;
constexpr uint8_t kMeshFourFloats = 3;
constexpr uint16_t kMeshAutoOffset = zyn::VertexDeclElement::kAutoOffset;
constexpr uint32_t kMeshBoxFaces = 6;
constexpr uint32_t kMeshQuadCorners = 4;
constexpr float kMeshStrandSpacing = 2.0f;
constexpr float kMeshStrandSegment = 1.5f;

zyn::VertexDeclElement MeshElement(const char* name, uint8_t type, uint16_t offset = kMeshAutoOffset) {
  return {zyn::VertexDecl::SemanticId(name), offset, type, 0};
}

std::vector<zyn::VertexDeclElement> MeshSolidElements() {
  return {MeshElement("Position", kMeshThreeFloats), MeshElement("Normal", kMeshThreeFloats), MeshElement("TexCoord0", kMeshTwoFloats)};
}

void PutMeshSolidVertex(std::vector<float>& out, const std::array<float, 3>& p, const std::array<float, 3>& n, float u,
                    float v) {
  out.insert(out.end(), {p[0], p[1], p[2], n[0], n[1], n[2], u, v});
}

/// Two triangles over the quad of four vertices from `first`.
void PutMeshQuad(std::vector<uint16_t>& indices, uint32_t first) {
  // With `first` 4 this writes 4, 5, 6 and 4, 6, 7, so both triangles share the diagonal and the
  // winding.
  for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(static_cast<uint16_t>(first + corner));
}

/// One group over the indices written since `firstIndex`.
RenderMeshGroupSource MeshSolidGroup(const RenderMeshSource& mesh, uint32_t firstIndex, uint32_t material) {
  RenderMeshGroupSource group;
  group.firstIndex = firstIndex;
  // Counts up to the end of the shared list, so call this after the shape's own indices are in and
  // before another shape adds more. From index 36 to a size of 72 it gives 12 triangles.
  group.triangleCount = static_cast<uint32_t>(mesh.indices.size() - firstIndex) / 3;
  group.material = material;
  return group;
}

}  // namespace

void AddMeshBox(RenderMeshSource& mesh, const std::array<float, 3>& size, uint32_t material) {
  RenderMeshBufferSource buffer;
  buffer.elements = MeshSolidElements();
  const uint32_t firstIndex = static_cast<uint32_t>(mesh.indices.size());
  for (uint32_t face = 0; face < kMeshBoxFaces; ++face) {
    // Faces come in pairs per axis, the positive side first: face 3 gives axis 1 and sign -1, with
    // u along axis 2 and v along axis 0.
    const uint32_t axis = face / 2;
    const float sign = face % 2 == 0 ? 1.0f : -1.0f;
    const uint32_t u = (axis + 1) % 3;
    const uint32_t v = (axis + 2) % 3;
    std::array<float, 3> normal = {0, 0, 0};
    normal[axis] = sign;
    const float corners[kMeshQuadCorners][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& corner : corners) {
      std::array<float, 3> p = {0, 0, 0};
      p[axis] = sign * size[axis] * 0.5f;
      // Multiplying u by the sign mirrors the negative faces, which keeps the triangles of
      // opposite faces wound the same way as seen from outside. Without it, one face of each pair
      // would be turned inward.
      p[u] = corner[0] * sign * size[u] * 0.5f;
      p[v] = corner[1] * size[v] * 0.5f;
      PutMeshSolidVertex(buffer.vertices, p, normal, (corner[0] + 1) * 0.5f, (corner[1] + 1) * 0.5f);
    }
    // The quad's first vertex counts from this buffer's start: face 2 begins at vertex 8 however
    // many shapes came before.
    PutMeshQuad(mesh.indices, face * kMeshQuadCorners);
  }
  buffer.groups.push_back(MeshSolidGroup(mesh, firstIndex, material));
  mesh.buffers.push_back(std::move(buffer));
}

void AddMeshCylinder(RenderMeshSource& mesh, float radius, float height, uint32_t segments, uint32_t material) {
  RenderMeshBufferSource buffer;
  buffer.elements = MeshSolidElements();
  const uint32_t firstIndex = static_cast<uint32_t>(mesh.indices.size());
  // Fewer than three sides would enclose no volume, so 0 to 2 become 3.
  segments = std::max(segments, 3u);
  // Runs one column past the last segment: the closing column repeats the first one's position but
  // has u = 1 instead of 0, so the texture does not run backwards across the last quad. Twelve
  // segments give 13 columns and 26 vertices.
  for (uint32_t s = 0; s <= segments; ++s) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
    // Normals point straight out from the axis, which suits the side wall; no end caps are made.
    const std::array<float, 3> normal = {zyn::Cos(angle), zyn::Sin(angle), 0.0f};
    const float u = static_cast<float>(s) / static_cast<float>(segments);
    PutMeshSolidVertex(buffer.vertices, {normal[0] * radius, normal[1] * radius, 0.0f}, normal, u, 0.0f);
    PutMeshSolidVertex(buffer.vertices, {normal[0] * radius, normal[1] * radius, height}, normal, u, 1.0f);
  }
  for (uint32_t s = 0; s < segments; ++s) {
    const uint32_t a = s * 2;
    // Column s holds its bottom vertex at 2s and its top one at 2s + 1, so segment 1 writes 2, 4,
    // 5 and 2, 5, 3.
    for (uint32_t corner : {a, a + 2, a + 3, a, a + 3, a + 1}) mesh.indices.push_back(static_cast<uint16_t>(corner));
  }
  buffer.groups.push_back(MeshSolidGroup(mesh, firstIndex, material));
  mesh.buffers.push_back(std::move(buffer));
}

void AddSkinnedStrip(RenderMeshSource& mesh, uint32_t segments, uint32_t bones, uint32_t material) {
  RenderMeshBufferSource buffer;
  buffer.elements = {MeshElement("Position", kMeshThreeFloats), MeshElement("BlendIndices", kMeshOneFloat),
                     MeshElement("TexCoord0", kMeshTwoFloats)};
  const uint32_t firstIndex = static_cast<uint32_t>(mesh.indices.size());
  bones = std::max(bones, 1u);
  segments = std::max(segments, 1u);
  for (uint32_t s = 0; s <= segments; ++s) {
    // Columns past the last bone stay on it: with 3 bones and 5 segments the six columns use bones
    // 0, 1, 2, 2, 2, 2.
    const float bone = static_cast<float>(std::min(s, bones - 1));
    const float x = static_cast<float>(s);
    // Two vertices of six floats each, in the order of the elements above: position, blend index,
    // texture coordinate. The second lies one unit along y.
    buffer.vertices.insert(buffer.vertices.end(), {x, 0.0f, 0.0f, bone, x, 0.0f, x, 1.0f, 0.0f, bone, x, 1.0f});
  }
  for (uint32_t s = 0; s < segments; ++s) {
    const uint32_t a = s * 2;
    for (uint32_t corner : {a, a + 2, a + 3, a, a + 3, a + 1}) mesh.indices.push_back(static_cast<uint16_t>(corner));
  }
  // The blend index is a position in this list; as the list is the identity, it equals the bone
  // number too.
  for (uint32_t b = 0; b < bones; ++b) buffer.boneList.push_back(static_cast<uint16_t>(b));
  mesh.flags |= zyn::MeshHeader::kSkinned;
  // The map is shared by the mesh's buffers, so it grows to the largest strip and never shrinks.
  // The loop then rewrites every entry, including those set before this call.
  mesh.boneMap.resize(std::max<size_t>(mesh.boneMap.size(), bones));
  for (uint32_t b = 0; b < mesh.boneMap.size(); ++b) mesh.boneMap[b] = b;
  buffer.groups.push_back(MeshSolidGroup(mesh, firstIndex, material));
  mesh.buffers.push_back(std::move(buffer));
}

void AddHairStrands(RenderMeshSource& mesh, uint32_t strands, uint32_t material) {
  RenderMeshBufferSource buffer;
  // The hair vertex: words 0-2 position, 3-5 tangent, 6 thickness, 7 inverse mass, 8-10
  // reference vector, 11-14 local and 15-18 global rotation.
  buffer.elements = {MeshElement("Position", kMeshThreeFloats, 0), MeshElement("Tangent", kMeshThreeFloats, 12),
                     MeshElement("Thickness", kMeshOneFloat, 24),  MeshElement("InvMass", kMeshOneFloat, 28),
                     MeshElement("RefVecs", kMeshThreeFloats, 32), MeshElement("LocalRot", kMeshFourFloats, 44),
                     MeshElement("GlobalRot", kMeshFourFloats, 60)};
  const uint32_t perStrand = zyn::PCDX11HairObject::kVerticesPerStrand;
  for (uint32_t s = 0; s < strands; ++s) {
    for (uint32_t v = 0; v < perStrand; ++v) {
      const float z = static_cast<float>(v) * kMeshStrandSegment;
      // The root vertex gets inverse mass 0, the usual way to mark a point that forces do not
      // move.
      const float invMass = v == 0 ? 0.0f : 1.0f;
      buffer.vertices.insert(buffer.vertices.end(), {static_cast<float>(s) * kMeshStrandSpacing, 0.0f, z, 0, 0, 1, 0.1f,
                                                     invMass, 0, 0, kMeshStrandSegment, 0, 0, 0, 1, 0, 0, 0, 1});
    }
  }
  RenderMeshGroupSource group;
  // Hair is drawn without indices, so this field names the first vertex, which is 0 in the
  // strand's own buffer.
  group.firstIndex = 0;
  group.vertexCount = strands * perStrand;
  // Counts line segments, one fewer than the vertices of each strand: 4 strands of 16 vertices
  // give 64 vertices and 60 segments.
  group.triangleCount = strands * (perStrand - 1);
  group.flags = zyn::PrimitiveGroup::kHair;
  group.material = material;
  buffer.groups.push_back(group);
  mesh.buffers.push_back(std::move(buffer));
}

namespace {

/// Reads every token as a number (decimal, hex or float); false when one is not.
template <class T>
bool ReadMeshNumbers(std::istringstream& tokens, std::initializer_list<T*> out) {
  for (T* value : out) {
    std::string token;
    if (!(tokens >> token)) return false;
    try {
      size_t used = 0;
      // Base 0 picks the base from the prefix, so 0x10 is 16 and 010 is octal 8. A minus sign is
      // accepted and wraps: -1 becomes 0xFFFFFFFF.
      if constexpr (std::is_floating_point_v<T>) {
        *value = std::stof(token, &used);
      } else {
        *value = static_cast<T>(std::stoul(token, &used, 0));
      }
      // Conversion stops at the first character it cannot use, so "12ab" uses 2 of 4 characters
      // and is refused.
      if (used != token.size()) return false;
    } catch (...) {
      // The conversions throw on text that is no number and on values out of range; both count as
      // a malformed line.
      return false;
    }
  }
  std::string extra;
  // A leftover token also fails, so a line must have exactly as many numbers as asked for.
  return !(tokens >> extra);
}

// The pointer leads into the mesh's vectors and holds only until a buffer or group is added.
RenderMeshGroupSource* LastMeshGroup(RenderMeshSource* mesh) {
  if (mesh->buffers.empty() || mesh->buffers.back().groups.empty()) return nullptr;
  return &mesh->buffers.back().groups.back();
}

}  // namespace

// A branch is taken when both the keyword and its numbers fit. Wrong numbers therefore fall
// through to the last branch and get the same problem text as an unknown keyword, with the mesh
// unchanged. An empty line ends there too.
bool ReadRenderMeshLine(const std::string& line, RenderMeshSource* mesh, std::string* problem) {
  std::istringstream tokens(line);
  std::string word;
  tokens >> word;
  uint32_t a = 0, b = 0, c = 0;
  float x = 0, y = 0, z = 0, w = 0;
  if (word == "id" && ReadMeshNumbers(tokens, {&a})) {
    mesh->sectionId = a;
  } else if (word == "material" && ReadMeshNumbers(tokens, {&a})) {
    mesh->materials.push_back(a);
  } else if (word == "texture" && ReadMeshNumbers(tokens, {&a})) {
    mesh->textures.push_back(a);
  } else if (word == "flags" && ReadMeshNumbers(tokens, {&a})) {
    // Flags add up over several lines, so the skinned flag set by a strip survives a later flags
    // line.
    mesh->flags |= a;
  } else if (word == "prefix" && ReadMeshNumbers(tokens, {&a})) {
    mesh->prefixWord = a;
  } else if (word == "distances" && ReadMeshNumbers(tokens, {&x, &y})) {
    mesh->distances = {x, y};
  } else if (word == "sortoffset" && ReadMeshNumbers(tokens, {&x})) {
    mesh->sortOffset = x;
  } else if (word == "box" && ReadMeshNumbers(tokens, {&x, &y, &z, &w})) {
    // One call reads a single number type, so the material index comes in as a float and loses its
    // fraction: 2.7 selects 2.
    AddMeshBox(*mesh, {x, y, z}, static_cast<uint32_t>(w));
  } else if (word == "cylinder" && ReadMeshNumbers(tokens, {&x, &y, &z, &w})) {
    AddMeshCylinder(*mesh, x, y, static_cast<uint32_t>(z), static_cast<uint32_t>(w));
  } else if (word == "strip" && ReadMeshNumbers(tokens, {&a, &b, &c})) {
    AddSkinnedStrip(*mesh, a, b, c);
  } else if (word == "hair" && ReadMeshNumbers(tokens, {&a, &b})) {
    AddHairStrands(*mesh, a, b);
  } else if (word == "groupflags" && ReadMeshNumbers(tokens, {&a})) {
    RenderMeshGroupSource* group = LastMeshGroup(mesh);
    if (group == nullptr) return Fail(problem, "groupflags before any shape");
    group->flags |= a;
  } else if (word == "fade" && ReadMeshNumbers(tokens, {&a})) {
    if (mesh->buffers.empty()) return Fail(problem, "fade before any shape");
    mesh->buffers.back().fadeIndex = static_cast<uint16_t>(a);
  } else if (word == "level" && ReadMeshNumbers(tokens, {&x, &y, &z})) {
    // Checked before adding, so a refused level leaves the earlier ones as they were.
    if (mesh->levels.size() >= zyn::MeshLodTable::kMaxLevels) return Fail(problem, "more than three levels");
    mesh->levels.push_back({x, static_cast<uint32_t>(y), static_cast<uint32_t>(z)});
  } else if (word == "maskrow" && ReadMeshNumbers(tokens, {&a, &b, &c})) {
    mesh->maskRows.push_back({uint8_t(a != 0), uint8_t(b != 0), uint8_t(c != 0)});
  } else {
    return Fail(problem, "unknown or malformed line: " + line);
  }
  return true;
}

}  // namespace packer
