#pragma once
// What the game render front asks of the layers above it: the display's aspect ratio, the
// game mode, the world draw of a view, the overlay entries, the Flash UI passes, the debug
// text queues, the world's pending streaming callback and the end of the frame's text. The
// game shell installs its host at start-up; the least host (16:9, single player) draws
// nothing.
//
//   zyn::GameRenderHost& host = zyn::GetGameRenderHost();
//   host.DrawGameWorld(view.cameraSettings);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

struct CameraState;

class GameRenderHost {
 public:
  /// The Flash UI manager's passes: 1 inside every view, 0 once after all views.
  static constexpr int32_t kFlashPassOverlay = 0;
  static constexpr int32_t kFlashPassView = 1;

  virtual ~GameRenderHost() = default;
  /// The game shell's display aspect ratio, width over height.
  virtual float AspectRatio() = 0;
  /// The current game mode; 0 outside a multiplayer match.
  virtual int32_t GameMode() = 0;
  /// Draws the game world for the view's camera into the current scene.
  virtual void DrawGameWorld(const CameraState& settings) = 0;
  /// Draws the world's registered reflective surfaces (their ids) as the view's camera
  /// sees them in their plane, into the current scene.
  virtual void DrawReflectedWorld(const CameraState& settings, const int32_t* surfaceIds, int32_t count) = 0;
  /// Draws the world's registered overlay entries into the current scene.
  virtual void DrawOverlayEntries() = 0;
  /// Renders a pass of the Flash UI manager.
  virtual void RenderFlashPass(int32_t pass) = 0;
  /// Flushes a debug text queue (0 inside views, 1 after them) into the current scene.
  virtual void FlushDebugText(int32_t queue) = 0;
  /// Runs the world's pending streaming callback once, when one is set, and clears it.
  virtual void RunStreamingCallback() = 0;
  /// Empties the world's per-frame text buffer after the device frame ended.
  virtual void EndFrameText() = 0;
  /// True while the world's debug view is on: the views' text then stays with the view drawn.
  virtual bool IsDebugViewActive() = 0;
};

class LeastGameRenderHost final : public GameRenderHost {
 public:
  static constexpr float kAspectRatio = 16.0f / 9.0f;

  float AspectRatio() override { return kAspectRatio; }
  int32_t GameMode() override { return 0; }
  void DrawGameWorld(const CameraState&) override {}
  void DrawReflectedWorld(const CameraState&, const int32_t*, int32_t) override {}
  void DrawOverlayEntries() override {}
  void RenderFlashPass(int32_t) override {}
  void FlushDebugText(int32_t) override {}
  void RunStreamingCallback() override {}
  void EndFrameText() override {}
  bool IsDebugViewActive() override { return false; }
};

ServiceSlot<GameRenderHost>& GameRenderHostSlot();
inline GameRenderHost& GetGameRenderHost() { return GameRenderHostSlot().Get(); }

}  // namespace zyn
