// The draw paths below the render core reach its draw parameters and draw submission
// through this device, installed before the program's entry (the library is linked whole).
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/params/DrawParams.h"
#include "game/physics/cloth/RenderStatePackers.h"

namespace zyn {
namespace {

class RenderDrawParamDevice final : public DrawParamDevice {
 public:
  void SetFlags(DrawParams* params, uint32_t flags) override { params->SetFlags(flags); }
  void SetMaterial(DrawParams* params, Material* material) override { params->SetMaterial(material); }
  void SetStreamWord(DrawParams* params, uint32_t word) override { params->SetStreamWord(word); }
  void SetDepthRange(DrawParams* params, float minimum, float maximum) override {
    params->SetDepthRange(minimum, maximum);
  }
  void SubmitDraw(DrawParams* params, uint32_t word, uint32_t count, float sortValue) override {
    if (g_renderDevice != nullptr) g_renderDevice->DrawIndexed(params, word, count, sortValue);
  }
};

struct InstallRenderDrawParamDevice {
  InstallRenderDrawParamDevice() {
    static RenderDrawParamDevice device;
    DrawParamDeviceSlot().Install(device);
  }
} gInstallRenderDrawParamDevice;

}  // namespace
}  // namespace zyn
