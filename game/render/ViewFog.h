#pragma once
// A view's fog as the lighting code hands it and the scene takes it: a block of two halves
// (a distance fog and a height fog, each with a colour, two distances or heights and a
// 256-entry density table), the colour and table operations the mixing uses, and the
// accumulation of the zones' weighted contributions with the scaling that makes up for
// zones whose half is off.
//
//   zyn::AddFogContribution(view, zoneFog, 0.25f, unitOrigin);   // once per zone
//   zyn::NormaliseFogHalves(view);                                // before the layers mix in
//   zyn::MixFogLayers(view, layers, playerUnitHeight);

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/render/scene/FogVolume.h"

namespace zyn {

struct GameRenderView;
struct OverrideLayers;

/// One half of a fog block (stored): in the first half a and b are distances, in the
/// second heights.
struct FogHalf {
  static constexpr uint32_t kTableSize = FogVolume::kTableSize;
  uint8_t enabled;
  uint8_t pad[3];
  uint32_t colour;  ///< a in the top byte, then r, g, b
  float a;
  float b;
  uint8_t table[kTableSize];
};
static_assert(sizeof(FogHalf) == 272);
static_assert(offsetof(FogHalf, colour) == 4 && offsetof(FogHalf, a) == 8 && offsetof(FogHalf, table) == 16);

/// The distance fog, then the height fog: a unit's post-process block, the data of an NLHFog
/// override and the fog argument of AddFogContribution.
struct FogBlock {
  static constexpr int kHalfCount = 2;
  FogHalf halves[kHalfCount];
};
static_assert(sizeof(FogBlock) == 544);

// The fog settings record the scene takes is the render core's fog volume.
static_assert(sizeof(FogVolume) == 536);

/// Each float x 255 truncated and limited to 0..255: a in the top byte, then r, g and b.
uint32_t PackColour(float r, float g, float b, float a);
/// (r, g, b, a) of a packed colour, each divided by 255.
Vector4 UnpackColour(uint32_t word);
/// a (1 - t) + b t on four components.
Vector4 LerpVector(const Vector4& a, const Vector4& b, float t);
/// Each entry to the rounded t x target + (1 - t) x entry, at most 255.
void LerpTable(uint8_t (&table)[FogHalf::kTableSize], const uint8_t (&target)[FogHalf::kTableSize], float t);

/// Adds a zone's fog at its weight; the second half's values are raised by the origin's
/// height. A half that is off adds its weight to the view's fog-off weight of that half.
/// The view's fog range ends no nearer than the first half's accumulated b.
void AddFogContribution(GameRenderView& view, const FogBlock& fog, float weight, const Vector3& origin);
/// Scales each half's accumulated colour and values up to the weight of the zones that had
/// it on (fog-off weights strictly between 0 and 1; tables are kept).
void NormaliseFogHalves(GameRenderView& view);
/// Moves each half toward the NLHFog layers' data (layer 3 to 0, by weight): a layer whose half
/// is off fades the table to zeros and the colour to transparent black. The layers' second
/// half is raised by `secondHalfHeight` first.
void MixFogLayers(GameRenderView& view, const OverrideLayers& layers, float secondHalfHeight);
/// The scene's fog settings record of the view's fog (enabled).
FogVolume FogSettingsOf(const GameRenderView& view);

}  // namespace zyn
