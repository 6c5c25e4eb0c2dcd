#pragma once
// The game's render glue: it keeps the frame length, sets up the vision mode and gives the
// game render object its deferred light manager at start-up (GameRender.h).

#include "game/render/RenderGlue.h"

namespace zyn {

class GameRenderGlue final : public RenderGlue {
 public:
  void Reset(float frameSeconds) override { frameSeconds_ = frameSeconds; }
  void ResetRenderOverrides() override {}
  void CreateShaderLibrary() override {}
  /// Makes the deferred light manager, which joins the world's light listeners.
  void SetUpGameRender(GameRender& render) override;
  void CreateRenderOverrideHolder() override {}
  void CreateVisionMode() override;
  void FrameStep(float) override {}

  /// The frame length of the last reset.
  float FrameSeconds() const { return frameSeconds_; }

 private:
  float frameSeconds_ = 0.0f;
};

}  // namespace zyn
