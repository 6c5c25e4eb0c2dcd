#pragma once
// Frames put on screen without running the world (movies, loading screens, start-up, game
// flow switches): one begin/end pair renders the current camera's view, the Flash UI, the
// deferred immediate draws and the queued debug text.
//
//   zyn::BeginStandaloneFrame();
//   ...                              // draws of the caller
//   zyn::EndStandaloneFrame();
//   zyn::RenderStandaloneFrames();   // four whole frames with an effects step each
//
// Main thread only.

#include <cstdint>

namespace zyn {

/// Frames RenderStandaloneFrames renders.
inline constexpr int kStandaloneFrameBurst = 4;
/// The game state's flag that steps frames by the unscaled frame time.
inline constexpr uint32_t kGameStateUnscaledStep = 0x10000000;

/// The device's step for a stand-alone frame: 0 while the world's time is suppressed, else
/// the frame time scale / 30, or the unscaled frame time / 60 under the unscaled-step flag.
float StandaloneFrameStep();
void BeginStandaloneFrame();
void EndStandaloneFrame();
void RenderStandaloneFrames();

}  // namespace zyn
