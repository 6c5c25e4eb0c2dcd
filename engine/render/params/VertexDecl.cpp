/*
 * Builds, checks and searches vertex layouts held as one block, a header followed by its elements.
 * Create fills the block and leaves offsets, strides, order and hash to Finalize, which works once
 * per declaration. FindStoredProblem is a separate check that changes nothing and expects offsets
 * and strides already resolved.
 */
#include "engine/render/params/VertexDecl.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Crc32.h"
#include "engine/core/Crc64.h"
#include "engine/render/params/DeclMemory.h"

namespace zyn {

namespace {
constexpr uint32_t kDeclStreamCount = 2;
constexpr uint32_t kDeclHeaderHashedBytes = 8;  // count, the two strides and the spare word
}  // namespace

VertexDecl* VertexDecl::Alloc(uint16_t count, uint8_t stride0) {
  auto* decl = static_cast<VertexDecl*>(AllocDeclMemory(sizeof(VertexDecl) + count * sizeof(VertexDeclElement)));
  decl->count = count;
  decl->stride0 = stride0;
  return decl;
}

void VertexDecl::Free(VertexDecl* decl) { FreeDeclMemory(decl); }

VertexDecl* VertexDecl::Create(const VertexDeclElement* elements, uint16_t count, uint8_t stride0) {
  VertexDecl* decl = Alloc(count, stride0);
  if (count != 0) memcpy(decl->Elements(), elements, count * sizeof(VertexDeclElement));
  decl->Finalize();
  return decl;
}

bool VertexDecl::IsDrawableType(uint8_t type) {
  constexpr uint8_t kLastType = 20;
  constexpr uint8_t kTypeWithoutFormat = 18;
  return type <= kLastType && type != kTypeWithoutFormat;
}

const char* VertexDecl::FindStoredProblem() const {
  if (count > kMaxStoredElements) return "a vertex format with more elements than a shader reads";
  for (uint16_t i = 0; i < count; ++i) {
    const VertexDeclElement& element = Elements()[i];
    if (!IsDrawableType(element.type)) return "a vertex format element of a type no device draws";
    if (element.stream >= kDeclStreamCount) return "a vertex format element of a stream past the second";
    const uint32_t stride = element.stream == 0 ? stride0 : stride1;
    // Widened to 32 bits so that the sum cannot wrap. An unresolved automatic offset, 65535, fails
    // here because a stride is at most 255.
    if (uint32_t{element.offset} + ElementSize(element.type) > stride) {
      return "a vertex format element reaching past its vertex";
    }
  }
  return nullptr;
}

uint32_t VertexDecl::ElementSize(uint8_t type) {
  switch (type) {
    case 1:
    case 10:
    case 13:
    case 15:
    case 20:
      return 8;
    case 2:
      return 12;
    case 3:
      return 16;
    default:
      // The remaining types up to 20 take 4 bytes, including 18, which IsDrawableType refuses.
      return type >= 21 ? 0 : 4;
  }
}

uint32_t VertexDecl::SemanticId(const char* name) { return Crc32(name, strlen(name)); }

void VertexDecl::Finalize() {
  // A nonzero hash marks a finished declaration, whose elements are already sorted and placed.
  if (hashLow != 0 || hashHigh != 0) return;
  uint32_t running[kDeclStreamCount] = {0, 0};
  VertexDeclElement* elements = Elements();
  for (uint16_t i = 0; i < count; ++i) {
    VertexDeclElement& element = elements[i];
    // The low bit picks the stream's running size and keeps the index inside the two-entry array.
    uint32_t& size = running[element.stream & 1u];
    const uint32_t bytes = ElementSize(element.type);
    // Automatic offsets follow the caller's element order, so this loop must run before the sort.
    // In stream 0, a type 2 element gets offset 0 and a type 1 element after it gets 12, for a
    // stride of 20.
    if (element.offset == VertexDeclElement::kAutoOffset) {
      element.offset = static_cast<uint16_t>(size);
      size += bytes;
    } else {
      // An explicit offset can only raise the running size, so elements may overlap or come out of
      // order without shrinking the stride.
      size = std::max(size, element.offset + bytes);
    }
  }
  // A given stride0 leaves both strides as they are; stride1 is computed only together with
  // stride0.
  if (stride0 == 0) {
    stride0 = static_cast<uint8_t>(running[0]);
    stride1 = static_cast<uint8_t>(running[1]);
  }
  std::stable_sort(elements, elements + count,
                   [](const VertexDeclElement& a, const VertexDeclElement& b) { return a.semantic < b.semantic; });
  // Hashed last because it covers the strides, the resolved offsets and the sorted order, as well
  // as the spare word.
  const uint64_t hash = Crc64(&this->count, kDeclHeaderHashedBytes + count * sizeof(VertexDeclElement));
  hashLow = static_cast<uint32_t>(hash);
  hashHigh = static_cast<uint32_t>(hash >> 32);
}

uint16_t VertexDecl::FindElement(uint32_t semantic) const {
  const VertexDeclElement* elements = Elements();
  for (uint16_t i = 0; i < count; ++i)
    if (elements[i].semantic == semantic) return i;
  return kNotFound;
}

}  // namespace zyn
