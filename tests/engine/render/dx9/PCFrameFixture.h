#pragma once
// A Direct3D 9 render device on the recording device with an open frame, the
// state manager's targets bound and every drawable the device adds captured in
// order: what the frame tests read the device's drawables and call log from.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/dx11/draws/ImmediateLineBatch.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/drawables/PCPrimitiveDraws.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/RecordingDevice9.h"

namespace zyn {

namespace frame_test_d3d = platform::d3d;

constexpr uint32_t kFrameWindow = 1;
constexpr uint32_t kFrameQuadKind = 1u << kPrimitiveKindShift;

/// Keeps every drawable the device adds, in order.
class CapturedDrawables final : public RenderViewSink {
 public:
  void ReceiveView(const void*, uint32_t, uintptr_t, uintptr_t, uint32_t, uint32_t) override {}
  void ReceiveDrawable(IRenderDrawable* drawable, bool, int32_t) override { drawables.push_back(drawable); }

  template <typename T>
  std::vector<T*> Of() const {
    std::vector<T*> found;
    for (IRenderDrawable* drawable : drawables) {
      if (auto* typed = dynamic_cast<T*>(drawable)) found.push_back(typed);
    }
    return found;
  }
  std::vector<IRenderDrawable*> drawables;
};

class PCFrameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_test_d3d::ResetD3DSystem();
    ASSERT_NE(CreateD3D9CommonRenderDevice(kFrameWindow, 640, 360), nullptr);
    device_ = GetPCRenderDevice();
    std::string reason;
    ASSERT_TRUE(device_->CreateBuiltInShaderTables(BuiltInShaderSectionBytes(), &reason)) << reason;
    d3d_ = GetPCDeviceManager()->GetDevice();
    states_ = GetPCDeviceManager()->GetStateManager();
    ASSERT_TRUE(states_->SetDepthBuffer(&depth_));
    target_.surface = d3d_->GetRenderTarget(0);
    states_->SetRenderTargets(&target_, nullptr, nullptr, nullptr, 1);
    device_->SetViewSink(&captured_);
    ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
  }
  void TearDown() override {
    device_->SetViewSink(nullptr);
    states_->SetDepthBuffer(nullptr);
    DestroyD3D9CommonRenderDevice();
    frame_test_d3d::ResetD3DSystem();
  }
  std::vector<frame_test_d3d::CallRecord9> Calls(frame_test_d3d::Call9 call) const {
    std::vector<frame_test_d3d::CallRecord9> found;
    for (const frame_test_d3d::CallRecord9& record : d3d_->GetCalls()) {
      if (record.call == call) found.push_back(record);
    }
    return found;
  }
  /// `count` vertices of the first built-in format, vertex i at x = i.
  static std::vector<BatchVertex> Vertices(uint32_t count) {
    std::vector<BatchVertex> vertices(count);
    for (uint32_t i = 0; i < count; ++i) vertices[i] = {static_cast<float>(i), 0.0f, 0.0f, 0xFF000000u + i, 0, 0, {}};
    return vertices;
  }

  PCRenderDevice* device_ = nullptr;
  frame_test_d3d::Device9* d3d_ = nullptr;
  PCStateManager* states_ = nullptr;
  PCBoundDepthBuffer depth_{reinterpret_cast<frame_test_d3d::Surface9*>(1)};
  PCBoundTarget target_;
  CapturedDrawables captured_;
};


}  // namespace zyn
