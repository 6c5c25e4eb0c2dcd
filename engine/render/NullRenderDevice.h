#pragma once
// A render device that draws nothing and keeps what it is asked to draw, for headless runs
// and tests. Its scene and thread queries and its view are set by the caller.
//
//   zyn::NullRenderDevice device;
//   zyn::g_renderDevice = &device;
//   ... zyn::DebugText::Flush(true) ...
//   EXPECT_EQ(device.GetDraws().size(), 1u);

#include <cstdint>
#include <vector>

#include "engine/render/CommonRenderDevice.h"

namespace zyn {

/// A texture of a given size that holds no texels.
class NullRenderTexture : public RenderTexture {
 public:
  NullRenderTexture(int32_t width, int32_t height) : width_(width), height_(height) {}
  int32_t GetWidth() const override { return width_; }
  int32_t GetHeight() const override { return height_; }

 private:
  int32_t width_;
  int32_t height_;
};

class NullRenderDevice : public CommonRenderDevice {
 public:
  /// One immediate-mesh draw as it was handed over (the vertices copied).
  struct ImmediateDraw {
    RenderTexture* texture;
    uint32_t primitiveCount;
    uint32_t formatAndState;
    float depth;
    std::vector<uint8_t> vertices;
  };

  bool IsDeviceThreadBusy() const override { return deviceThreadBusy; }
  bool IsSceneOpen() const override { return sceneOpen; }
  bool IsSceneFlagged() const override { return sceneFlagged; }
  const RenderView* GetCurrentView() const override { return hasView ? &view : nullptr; }
  void DrawImmediateMesh(const Matrix& transform, RenderTexture* texture, const void* vertices,
                         uint32_t primitiveCount, uint32_t formatAndState, float depth) override;

  /// The draws so far, oldest first.
  const std::vector<ImmediateDraw>& GetDraws() const { return draws_; }
  void ClearDraws() { draws_.clear(); }

  bool deviceThreadBusy = false;
  bool sceneOpen = false;
  bool sceneFlagged = false;
  bool hasView = false;
  RenderView view{0.0f, 1.0f};

 private:
  std::vector<ImmediateDraw> draws_;
};

}  // namespace zyn
