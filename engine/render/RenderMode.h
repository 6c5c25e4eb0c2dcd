#pragma once
// Process-wide render words: which back end runs, and the level-of-detail factor model
// drawing reads with its default. Set at start-up by the chosen back end's device manager;
// game rendering derives the current factor from the default while it sets a view up.
//
//   if (zyn::RenderMode == zyn::kRenderModeD3D11) { ... }     // shared code branches on it
//   zyn::LodFactor = zyn::DefaultLodFactor;

#include <cstdint>

namespace zyn {

inline constexpr uint32_t kRenderModeD3D9 = 0;
inline constexpr uint32_t kRenderModeD3D11 = 1;
/// What neither back end answers to: code shared by the back ends does nothing for it.
inline constexpr uint32_t kRenderModeNone = 0xFFFFFFFFu;

/// The running back end; kRenderModeNone until one is chosen.
extern uint32_t RenderMode;
/// The level-of-detail factor (1.0 at load).
extern float LodFactor;
/// LodFactor's default, set with it from the "LODScale" setting.
extern float DefaultLodFactor;

}  // namespace zyn
