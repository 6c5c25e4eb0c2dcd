#pragma once
// The render glue as the game start, game initialisation and level changes drive it: its
// reset to a frame length, its per-frame step, the shader library, the game render object's lights and
// terrain hook, the render override holder and the vision mode, and their resets. The game's
// glue (GameRenderGlue.h) is in force unless a test installs another.
//
//   zyn::GetRenderGlue().Reset(zyn::kRenderGlueFrameSeconds);   // game start
//   per in-game frame: zyn::GetRenderGlue().FrameStep(frameSeconds);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class GameRender;

/// The frame length the glue is reset to.
constexpr float kRenderGlueFrameSeconds = 1.0f / 30.0f;

class RenderGlue {
 public:
  virtual ~RenderGlue() = default;
  /// Resets the glue to a frame length in seconds.
  virtual void Reset(float frameSeconds) = 0;
  /// The render override holder's reset.
  virtual void ResetRenderOverrides() = 0;
  /// Creates the shader library of the chosen back end (game initialisation).
  virtual void CreateShaderLibrary() = 0;
  /// Gives the game render object its deferred light manager and terrain hook.
  virtual void SetUpGameRender(GameRender& render) = 0;
  /// Creates the render override holder.
  virtual void CreateRenderOverrideHolder() = 0;
  /// Creates the vision-mode state.
  virtual void CreateVisionMode() = 0;
  /// The per-frame step with the frame's seconds.
  virtual void FrameStep(float frameSeconds) = 0;
};

/// The slot of the render glue in force (the game's unless another is installed).
ServiceSlot<RenderGlue>& RenderGlueSlot();
/// The render glue in force; never null.
RenderGlue& GetRenderGlue();

}  // namespace zyn
