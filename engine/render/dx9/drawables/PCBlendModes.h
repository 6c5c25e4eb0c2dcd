#pragma once
// The seven blend modes of primitives and batch drawables (bits 0-2 of their flags): the
// packed blend word the state manager takes, the alpha reference each kind draws with and the
// blend factor. Modes past the table draw as mode 0.
//
//   const zyn::PCBlendMode& mode = zyn::GetPCBlendMode(flags);
//   states->SetBlendState(mode.word, mode.primitiveReference, mode.factor);

#include <cstdint>

#include "engine/render/dx9/PCStateManager.h"

namespace zyn {

struct PCBlendMode {
  uint32_t word;
  uint32_t primitiveReference;
  uint32_t batchReference;
  uint32_t factor;
};

inline constexpr PCBlendMode kPCBlendModes[] = {
    {0x07010010, 128, 127, 0},          // opaque
    {0x06010010, 128, 127, 0},          // alpha test
    {0x06540541, 1, 1, 0},              // alpha blend
    {0x26140141, 1, 1, 0},
    {0x26144145, 1, 1, 0},
    {0x47460461, 128, 1, 0},
    {0x07BA0BA1, 128, 1, 0x80808080u},
};
inline constexpr uint32_t kPCBlendModeMask = 7;

inline const PCBlendMode& GetPCBlendMode(uint32_t flags) {
  const uint32_t mode = flags & kPCBlendModeMask;
  return kPCBlendModes[mode < sizeof(kPCBlendModes) / sizeof(kPCBlendModes[0]) ? mode : 0];
}
/// The word blends (rather than replacing the target).
inline bool BlendWordBlends(uint32_t word) { return (word & kBlendOn) != 0; }
/// The word tests alpha.
inline bool BlendWordTestsAlpha(uint32_t word) { return (word >> kAlphaTestShift & 0x7u) != kAlphaTestOff; }

}  // namespace zyn
