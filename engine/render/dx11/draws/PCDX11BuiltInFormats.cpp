/*
 * Builds the device's fixed vertex declarations in the constructor and frees them in the
 * destructor. Each declaration starts as a short list of semantic name and element type pairs,
 * which MakeFormat turns into elements and passes to VertexDecl::Create. The object owns the
 * results, so a pointer handed out by Get must not be used after the object is gone. Slot 3 is
 * never assigned and stays null from the array's initialiser.
 */
#include "engine/render/dx11/draws/PCDX11BuiltInFormats.h"

#include <initializer_list>
#include <vector>

#include "engine/render/params/VertexDecl.h"

namespace zyn {

namespace {

constexpr uint8_t kPosition = VertexDeclElement::kTypeThreeFloats;
constexpr uint8_t kColour = VertexDeclElement::kTypePackedColor;
constexpr uint8_t kTexcoord = VertexDeclElement::kTypeTwoFloats;
constexpr uint8_t kNormal = VertexDeclElement::kTypeThreeFloats;

// The element kinds the device's stream declarations read as POSITION, COLOR0, TEXCOORD0,
// TEXCOORD1 and NORMAL, so that the built-in shaders' inputs find them.
constexpr const char* kPositionName = "Position";
constexpr const char* kColourName = "Color";
constexpr const char* kFirstTexcoordName = "TexCoord0";
constexpr const char* kSecondTexcoordName = "TexCoord1";
constexpr const char* kNormalName = "Normal";

struct Input {
  const char* semantic;
  uint8_t type;
};

VertexDecl* MakeFormat(std::initializer_list<Input> inputs) {
  std::vector<VertexDeclElement> elements;
  for (const Input& input : inputs) {
    // No byte offset is worked out here: kAutoOffset leaves it to VertexDecl::Create, as
    // kStrideFromElements below does for the stride. A format is therefore changed by editing its
    // input list alone.
    elements.push_back({VertexDecl::SemanticId(input.semantic), VertexDeclElement::kAutoOffset, input.type, 0});
  }
  return VertexDecl::Create(elements.data(), static_cast<uint16_t>(elements.size()), VertexDecl::kStrideFromElements);
}

}  // namespace

PCDX11BuiltInFormats::PCDX11BuiltInFormats() {
  formats_[kFormatScreenQuad] = MakeFormat({{kPositionName, kPosition},
                                            {kColourName, kColour},
                                            {kFirstTexcoordName, kTexcoord},
                                            {kSecondTexcoordName, kTexcoord}});
  formats_[kFormatTexturedNormal] =
      MakeFormat({{kPositionName, kPosition}, {kFirstTexcoordName, kTexcoord}, {kNormalName, kNormal}});
  formats_[kFormatColoured] = MakeFormat({{kPositionName, kPosition}, {kColourName, kColour}});
  formats_[kFormatColouredNormal] = MakeFormat(
      {{kPositionName, kPosition}, {kColourName, kColour}, {kFirstTexcoordName, kTexcoord}, {kNormalName, kNormal}});
  formats_[kFormatColouredTextured] =
      MakeFormat({{kPositionName, kPosition}, {kColourName, kColour}, {kFirstTexcoordName, kTexcoord}});
  formats_[kFormatPosition] = MakeFormat({{kPositionName, kPosition}});
}

PCDX11BuiltInFormats::~PCDX11BuiltInFormats() {
  for (VertexDecl* format : formats_) {
    // The check is needed for slot 3, which holds null for the object's whole life.
    if (format != nullptr) VertexDecl::Free(format);
  }
}

}  // namespace zyn
