#pragma once
// The render core's stencil record, as draws and model instances carry it: the front and
// back words (bit 0 enable, bits 1-3 compare, 4-7 pass, 8-11 depth-fail, 12-15 fail
// operation, 16-23 reference, 24-31 read mask) and the mask word, whose low byte is the
// write mask.

#include <cstdint>

namespace zyn {

struct StencilState {
  uint32_t words[3] = {};
  bool operator==(const StencilState&) const = default;
};

/// Both faces off, compare always, read and write masks all ones: what a draw starts with.
constexpr StencilState kStencilStateDisabled = {{0xFF00000Eu, 0xFF00000Eu, 0x0000FFFFu}};

}  // namespace zyn
