#pragma once
// The engine's 32-bit blend word and its translation into a render target's blend description.
// Bit 0 blend on; bits 1-3 colour operation; 4-7 colour source factor; 8-11 colour destination
// factor; bit 12 separate alpha; 13-15 alpha operation; 16-19 alpha source factor; 20-23 alpha
// destination factor; 24-26 alpha-test mode (7: no alpha test).
//
//   zyn::PCDX11TargetBlendDesc target = zyn::BlendTargetFromWord(word, writeMask);

#include <cstdint>

#include "engine/render/dx11/state/PCDX11StateDescriptions.h"

namespace zyn {

constexpr uint32_t kBlendOnBit = 0x1;
constexpr uint32_t kBlendSeparateAlphaBit = 0x1000;
constexpr int kBlendColourOpShift = 1;
constexpr int kBlendColourSourceShift = 4;
constexpr int kBlendColourDestinationShift = 8;
constexpr int kBlendAlphaOpShift = 13;
constexpr int kBlendAlphaSourceShift = 16;
constexpr int kBlendAlphaDestinationShift = 20;
constexpr int kBlendAlphaTestShift = 24;
constexpr uint32_t kBlendOpMask = 0x7;
constexpr uint32_t kBlendFactorMask = 0xF;
constexpr uint32_t kAlphaTestNone = 7;
constexpr uint32_t kColourWriteAll = 0xF;

inline uint32_t BlendField(uint32_t word, int shift, uint32_t mask) { return (word >> shift) & mask; }

/// Device blend operation of an operation code (0-7).
int32_t BlendOperation(uint32_t code);
/// Device factor of a colour factor code (0-15), and of its alpha counterpart.
int32_t BlendColourFactor(uint32_t code);
int32_t BlendAlphaFactor(uint32_t code);

/// Render target 0's description of a blend word and colour write mask.
PCDX11TargetBlendDesc BlendTargetFromWord(uint32_t word, uint32_t writeMask);

}  // namespace zyn
