#pragma once
// Which render passes geometry of a material is drawn in, from the material's flag words and
// a blend word: the opaque mask from its own blend word, the translucent one from the word its
// translucency kind gives.
//
//   const zyn::MaterialPassInputs inputs{flagsA, flagsB, hasPassRecord7, renderMode};
//   uint32_t opaque = zyn::ComputeMaterialPassMask(inputs, blendWord);
//   uint32_t translucent = zyn::ComputeMaterialPassMask(inputs, zyn::TranslucentBlendWord(kind, blendWord));

#include <cstdint>

namespace zyn {

/// What of the material the pass mask depends on besides the blend word.
struct MaterialPassInputs {
  uint32_t flagsA;
  uint32_t flagsB;
  /// The material has a pass record of kind 7.
  bool hasPassRecord7;
  /// The process's render mode (1: Direct3D 11).
  int32_t renderMode;
};

/// The pass mask (bit i: pass i) for geometry drawn with `blendWord`.
uint32_t ComputeMaterialPassMask(const MaterialPassInputs& inputs, uint32_t blendWord);

/// The blend word translucent geometry of the translucency kind (0-5) draws with; `own` is the
/// material's own blend word.
uint32_t TranslucentBlendWord(uint32_t kind, uint32_t own);

}  // namespace zyn
