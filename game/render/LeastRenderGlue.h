#pragma once
// The render glue until game rendering is built: it keeps the frame length and sets up the
// vision mode, and does nothing else.

#include "game/render/RenderGlue.h"
#include "game/render/vision/VisionMode.h"

namespace zyn {

class LeastRenderGlue final : public RenderGlue {
 public:
  void Reset(float frameSeconds) override { frameSeconds_ = frameSeconds; }
  void ResetRenderOverrides() override {}
  void CreateShaderLibrary() override {}
  void SetUpGameRender(GameRender&) override {}
  void CreateRenderOverrideHolder() override {}
  void CreateVisionMode() override { GetVisionMode().Create(); }
  void FrameStep(float) override {}

 private:
  float frameSeconds_ = 0.0f;
};

}  // namespace zyn
