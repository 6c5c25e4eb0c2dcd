#pragma once
// The device's built-in vertex formats, made with the device and freed with it: the formats
// its own draws hand to the common immediate draw and to the screen-quad queue, in fixed
// slots (one left empty).
//
//   zyn::PCDX11BuiltInFormats formats;
//   const zyn::VertexDecl* quad = formats.Get(zyn::kFormatScreenQuad);

#include <array>
#include <cstdint>

namespace zyn {

class VertexDecl;

/// The slots: (position, colour, two texture coordinates), (position, texture coordinate,
/// normal), (position, colour), none, (position, colour, texture coordinate, normal),
/// (position, colour, texture coordinate), (position).
constexpr uint32_t kFormatScreenQuad = 0;
constexpr uint32_t kFormatTexturedNormal = 1;
constexpr uint32_t kFormatColoured = 2;
constexpr uint32_t kFormatColouredNormal = 4;
constexpr uint32_t kFormatColouredTextured = 5;
constexpr uint32_t kFormatPosition = 6;
constexpr uint32_t kBuiltInFormatSlots = 7;

class PCDX11BuiltInFormats {
 public:
  PCDX11BuiltInFormats();
  ~PCDX11BuiltInFormats();
  PCDX11BuiltInFormats(const PCDX11BuiltInFormats&) = delete;
  PCDX11BuiltInFormats& operator=(const PCDX11BuiltInFormats&) = delete;

  /// The format of a slot; null for the empty slot and past the last.
  const VertexDecl* Get(uint32_t slot) const { return slot < kBuiltInFormatSlots ? formats_[slot] : nullptr; }

 private:
  std::array<VertexDecl*, kBuiltInFormatSlots> formats_ = {};
};

}  // namespace zyn
