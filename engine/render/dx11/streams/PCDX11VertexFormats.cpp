/*
 * Answers two questions from fixed tables: which DXGI format a vertex element type has, and which
 * semantic name and index an input goes by. A shader input is looked up by its usage code, a
 * format's element by comparing semantic ids made from kind names. The functions keep no state;
 * the caller holds the one running counter.
 */
#include "engine/render/dx11/streams/PCDX11VertexFormats.h"

#include <iterator>

#include "engine/render/params/VertexDecl.h"

namespace zyn {
namespace {

// DXGI formats of the vertex element types 0-20.
constexpr uint32_t kElementFormats[] = {41, 16, 6, 2, 28, 28, 28, 28, 30, 38, 14,
                                        28, 37, 13, 35, 11, 25, 24, 0,  37, 13};

struct NamedSemantic {
  const char* name;
  uint32_t index;
};
// Usage codes 1-17.
constexpr NamedSemantic kUsageSemantics[] = {
    {"POSITION", 0}, {"BLENDWEIGHT", 0}, {"BLENDINDICES", 0}, {"NORMAL", 0}, {"BINORMAL", 0}, {"TANGENT", 0},
    {"COLOR", 0},    {"COLOR", 1},       {"TEXCOORD", 0},     {"TEXCOORD", 1}, {"TEXCOORD", 2}, {"TEXCOORD", 3},
    {"TEXCOORD", 4}, {"TEXCOORD", 5},    {"TEXCOORD", 6},     {"TEXCOORD", 7}, {"NORMAL", 1}};

// The element kinds of vertex formats by the names their semantic ids are made of.
struct KindSemantic {
  const char* kind;
  NamedSemantic semantic;
};
constexpr KindSemantic kKindSemantics[] = {
    {"Position", {"POSITION", 0}},        {"Normal", {"NORMAL", 0}},         {"Normal1", {"NORMAL", 1}},
    {"Tangent", {"TANGENT", 0}},          {"Binormal", {"BINORMAL", 0}},     {"BlendWeight", {"BLENDWEIGHT", 0}},
    {"BlendIndices", {"BLENDINDICES", 0}}, {"Color", {"COLOR", 0}},          {"Color1", {"COLOR", 1}},
    {"TexCoord0", {"TEXCOORD", 0}},       {"TexCoord1", {"TEXCOORD", 1}},    {"TexCoord2", {"TEXCOORD", 2}},
    {"TexCoord3", {"TEXCOORD", 3}}};
constexpr uint32_t kFirstExtraTexcoord = 4;

}  // namespace

// Type 18 sits in the table with format 0, so it gives the same answer as a type of 21 or more.
uint32_t VertexFormatToDxgi(uint8_t type) { return type < std::size(kElementFormats) ? kElementFormats[type] : 0; }

InputSemantic SetSemantic(uint16_t usage) {
  if (usage < 1 || usage > std::size(kUsageSemantics)) return InputSemantic{nullptr, 0};
  // Codes start at 1 and the table at 0: usage 17 reads entry 16, NORMAL 1.
  const NamedSemantic& semantic = kUsageSemantics[usage - 1];
  return InputSemantic{semantic.name, semantic.index};
}

InputSemantic SemanticFromElementKind(uint32_t semanticId, uint32_t* extraTexcoords) {
  for (const KindSemantic& kind : kKindSemantics) {
    if (VertexDecl::SemanticId(kind.kind) == semanticId) return InputSemantic{kind.semantic.name, kind.semantic.index};
  }
  // With the counter at 0, the first unknown id gives TEXCOORD 4 and the second TEXCOORD 5, so the
  // caller starts it at 0 for each format.
  return InputSemantic{"TEXCOORD", kFirstExtraTexcoord + (*extraTexcoords)++};
}

}  // namespace zyn
