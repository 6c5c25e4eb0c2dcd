#pragma once
// The process-wide render mode word: which back end runs. Set once at start-up as the
// renderer is chosen; code shared by both back ends branches on it and does nothing for any
// other value.
//
//   if (zyn::RenderMode == zyn::kRenderModeD3D11) { ... }

#include <cstdint>

namespace zyn {

inline constexpr uint32_t kRenderModeD3D9 = 0;
inline constexpr uint32_t kRenderModeD3D11 = 1;
/// What neither back end answers to.
inline constexpr uint32_t kRenderModeNone = 0xFFFFFFFFu;

/// The running back end; kRenderModeNone until one is chosen.
extern uint32_t RenderMode;

}  // namespace zyn
