#pragma once
// A vertex declaration of the recording Direct3D 9 device: the element array it was made
// from, up to and without the end element.
//
//   const platform::d3d::VertexElement9 elements[] = {{0, 0, kDeclType9Float3, 0, kDeclUsage9Position, 0},
//                                                     platform::d3d::kDeclEnd9};
//   device->CreateVertexDeclaration(elements, &declaration);

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/d3d/RecordedObject.h"

namespace platform::d3d {

/// One element of a vertex declaration, eight bytes as the device reads them.
struct VertexElement9 {
  uint16_t stream;
  uint16_t offset;
  uint8_t type;
  uint8_t method;
  uint8_t usage;
  uint8_t usageIndex;
};
static_assert(sizeof(VertexElement9) == 8, "a declaration element is eight bytes");

/// Element types.
constexpr uint8_t kDeclType9Float1 = 0;
constexpr uint8_t kDeclType9Float2 = 1;
constexpr uint8_t kDeclType9Float3 = 2;
constexpr uint8_t kDeclType9Float4 = 3;
constexpr uint8_t kDeclType9Color = 4;
constexpr uint8_t kDeclType9UByte4 = 5;
constexpr uint8_t kDeclType9Short2 = 6;
constexpr uint8_t kDeclType9Short4 = 7;
constexpr uint8_t kDeclType9UByte4N = 8;
constexpr uint8_t kDeclType9Short2N = 9;
constexpr uint8_t kDeclType9Short4N = 10;
constexpr uint8_t kDeclType9UShort2N = 11;
constexpr uint8_t kDeclType9UShort4N = 12;
constexpr uint8_t kDeclType9UDec3 = 13;
constexpr uint8_t kDeclType9Dec3N = 14;
constexpr uint8_t kDeclType9Unused = 17;
/// Element usages.
constexpr uint8_t kDeclUsage9Position = 0;
constexpr uint8_t kDeclUsage9BlendWeight = 1;
constexpr uint8_t kDeclUsage9BlendIndices = 2;
constexpr uint8_t kDeclUsage9Normal = 3;
constexpr uint8_t kDeclUsage9TexCoord = 5;
constexpr uint8_t kDeclUsage9Tangent = 6;
constexpr uint8_t kDeclUsage9Binormal = 7;
constexpr uint8_t kDeclUsage9Color = 10;
/// The stream of the element that ends an array.
constexpr uint16_t kDeclEndStream9 = 0xFF;
constexpr VertexElement9 kDeclEnd9 = {kDeclEndStream9, 0, kDeclType9Unused, 0, 0, 0};
/// Elements a declaration takes at most before its end element.
constexpr uint32_t kMaxDeclElements9 = 64;

class Declaration9 final : public RecordedObject {
 public:
  explicit Declaration9(std::vector<VertexElement9> elements) : elements_(std::move(elements)) {}
  /// The elements without the end element.
  const std::vector<VertexElement9>& GetElements() const { return elements_; }

 private:
  std::vector<VertexElement9> elements_;
};

}  // namespace platform::d3d
