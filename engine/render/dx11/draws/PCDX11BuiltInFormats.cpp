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

struct Input {
  const char* semantic;
  uint8_t type;
};

VertexDecl* MakeFormat(std::initializer_list<Input> inputs) {
  std::vector<VertexDeclElement> elements;
  for (const Input& input : inputs) {
    elements.push_back({VertexDecl::SemanticId(input.semantic), VertexDeclElement::kAutoOffset, input.type, 0});
  }
  return VertexDecl::Create(elements.data(), static_cast<uint16_t>(elements.size()), VertexDecl::kStrideFromElements);
}

}  // namespace

PCDX11BuiltInFormats::PCDX11BuiltInFormats() {
  formats_[kFormatScreenQuad] =
      MakeFormat({{"Position", kPosition}, {"Color1", kColour}, {"Texcoord1", kTexcoord}, {"Texcoord2", kTexcoord}});
  formats_[kFormatTexturedNormal] = MakeFormat({{"Position", kPosition}, {"Texcoord1", kTexcoord}, {"Normal", kNormal}});
  formats_[kFormatColoured] = MakeFormat({{"Position", kPosition}, {"Color1", kColour}});
  formats_[kFormatColouredNormal] =
      MakeFormat({{"Position", kPosition}, {"Color1", kColour}, {"Texcoord1", kTexcoord}, {"Normal", kNormal}});
  formats_[kFormatColouredTextured] = MakeFormat({{"Position", kPosition}, {"Color1", kColour}, {"Texcoord1", kTexcoord}});
  formats_[kFormatPosition] = MakeFormat({{"Position", kPosition}});
}

PCDX11BuiltInFormats::~PCDX11BuiltInFormats() {
  for (VertexDecl* format : formats_) {
    if (format != nullptr) VertexDecl::Free(format);
  }
}

}  // namespace zyn
