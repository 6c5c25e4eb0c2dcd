// Light records and render light parameters as unit files carry them, through the deferred
// light renderer: the input fills the settings the renderer reads (type, mode, radius and
// scale, capsule length, box sizes, separate-buffer and projection values, the falloff
// curve, the weights, the shadow and fade fields), the light's parameters (colour,
// intensity, spot distances and angles, world matrix) and a point; the light is offered,
// drawn into every pass route and evaluated at the point. No crash, no hang, no read
// outside the records.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "game/render/lights/LightRenderer.h"
#include "tests/support/DeferredLightFakes.h"

namespace {

// The settings bytes the renderer reads: from the range scale to the end of the fade fields.
constexpr size_t kSettingsStart = offsetof(zyn::LightRecord, rangeScale);
constexpr size_t kSettingsEnd = offsetof(zyn::LightRecord, pad658);
constexpr uint32_t kAllPasses = 0xFFFFFFFFu;

struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  void Fill(void* out, size_t count) {
    auto* bytes = static_cast<uint8_t*>(out);
    for (size_t i = 0; i < count; ++i) bytes[i] = at < size ? data[at++] : 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zyn::NullRenderDevice* device = [] {
    auto* made = new zyn::NullRenderDevice();
    zyn::g_renderDevice = made;
    return made;
  }();
  device->BeginFrame(1.0f / 30.0f);
  zyn::SceneViewDesc view;
  std::memset(&view, 0, sizeof view);
  view.nearDistance = 1.0f;
  view.farDistance = 1000.0f;
  view.fieldOfView = 1.0f;
  view.aspect = 1.5f;
  view.camera.SetIdentity();
  device->BeginScene(&view, nullptr, nullptr, 0, 0, 0);

  Input in{data, size};
  test::LightUnderTest light(zyn::kLightPoint, zyn::kLightModeStandard);
  in.Fill(reinterpret_cast<uint8_t*>(&light.settings) + kSettingsStart, kSettingsEnd - kSettingsStart);
  light.settings.projectionTexture = nullptr;  // a loaded word would name a texture of the unit
  zyn::LightParams& params = light.renderLight.params;
  in.Fill(&params.color, sizeof params.color);
  in.Fill(&params.intensity, sizeof(float) * 6);  // intensity to the outer angle
  in.Fill(&params.world, sizeof params.world);
  zyn::Vector3 point;
  in.Fill(&point, sizeof point);
  uint8_t routes = 0;
  in.Fill(&routes, 1);

  static zyn::LightShaderSet set;
  zyn::LightRenderer renderer;
  renderer.shaderSet = &set;
  renderer.lowResPassMask = 1u << 20;
  renderer.wetPassMask = 1u << 21;
  renderer.probeEnabled = routes & 1;
  renderer.AddLight(light.light);
  for (int32_t mode = zyn::kLightModeUnset; mode <= zyn::kLightModeSeparateBuffer; ++mode) {
    zyn::LightDrawContext context(&light.light, zyn::LightRenderer::CurrentScene());
    context.mode = mode;
    context.secondDraw = (routes >> 1) & 1;
    renderer.DrawLight(context, kAllPasses);
  }
  zyn::Vector4 colour = {};
  zyn::Vector3 direction = {};
  zyn::LightRenderer::EvaluateLightAtPoint(light.light, point, &colour, &direction);

  device->EndScene();
  device->EndFrame();
  return 0;
}
