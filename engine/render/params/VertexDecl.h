#pragma once
// A vertex layout: a 16-byte header and `count` 8-byte elements, sorted by semantic and
// hashed with zyn::Crc64 once finalized, so equal layouts compare by their two hash words.
// The back ends turn declarations into input layouts.
//
//   const zyn::VertexDeclElement elements[] = {
//       {zyn::VertexDecl::SemanticId("Position"), zyn::VertexDeclElement::kAutoOffset, 2, 0},
//       {zyn::VertexDecl::SemanticId("TexCoord0"), zyn::VertexDeclElement::kAutoOffset, 1, 0}};
//   zyn::VertexDecl* decl = zyn::VertexDecl::Create(elements, 2, 0);   // stride 20
//   ...
//   zyn::VertexDecl::Free(decl);

#include <cstddef>
#include <cstdint>

namespace zyn {

class Allocator;

struct VertexDeclElement {
  /// An offset placing the element after the earlier elements of its stream.
  static constexpr uint16_t kAutoOffset = 0xFFFF;
  /// Element types: two floats, three floats, and the two packed-colour types.
  static constexpr uint8_t kTypeTwoFloats = 1;
  static constexpr uint8_t kTypeThreeFloats = 2;
  static constexpr uint8_t kTypeColor = 4;
  static constexpr uint8_t kTypePackedColor = 11;

  uint32_t semantic;  ///< VertexDecl::SemanticId of the semantic's name
  uint16_t offset;
  uint8_t type;
  uint8_t stream;     ///< 0 or 1
};
static_assert(sizeof(VertexDeclElement) == 8);

class VertexDecl {
 public:
  /// FindElement's answer for a semantic the declaration lacks.
  static constexpr uint16_t kNotFound = 0xFFFF;
  /// A stride0 that Finalize computes from the elements.
  static constexpr uint8_t kStrideFromElements = 0;

  /// A zeroed declaration with room for `count` elements.
  static VertexDecl* Alloc(uint16_t count, uint8_t stride0);
  static void Free(VertexDecl* decl);
  /// Allocates, copies the elements and finalizes.
  static VertexDecl* Create(const VertexDeclElement* elements, uint16_t count, uint8_t stride0);
  /// Bytes of an element of a type: 8, 12, 16, 4, or 0 for types 21 and above.
  static uint32_t ElementSize(uint8_t type);
  /// Whether both back ends can draw an element of the type: 0-20 less 18, which neither has.
  static bool IsDrawableType(uint8_t type);
  /// The most elements a stored format may have: the input slots of a Direct3D 11 input
  /// layout, fewer than a Direct3D 9 declaration holds.
  static constexpr uint16_t kMaxStoredElements = 32;
  /// The CRC-32 of a semantic's name without its terminating zero.
  static uint32_t SemanticId(const char* name);

  /// Places automatic offsets, computes strides (unless given), sorts by semantic and
  /// hashes; nothing once hashed.
  void Finalize();
  /// The index of the element of that semantic, or kNotFound.
  uint16_t FindElement(uint32_t semantic) const;
  /// Null when a device can make a stream declaration of this stored format, else what is
  /// wrong with it: too many elements, a type no back end draws, a stream past the second,
  /// or an element reaching past its stream's stride. The elements must be readable.
  const char* FindStoredProblem() const;

  VertexDeclElement* Elements() { return reinterpret_cast<VertexDeclElement*>(this + 1); }
  const VertexDeclElement* Elements() const { return reinterpret_cast<const VertexDeclElement*>(this + 1); }

  uint32_t hashLow;
  uint32_t hashHigh;
  uint16_t count;
  uint8_t stride0;
  uint8_t stride1;
  uint32_t spare;
};
static_assert(sizeof(VertexDecl) == 16 && offsetof(VertexDecl, count) == 8);

/// Where declarations are allocated; the global heap while null.
extern Allocator* g_declAllocator;

}  // namespace zyn
