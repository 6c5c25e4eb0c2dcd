#pragma once
// What the light-stage tests draw through: a null device that makes render lights and
// records what each entity was handed (its lights, its shadow lights, its cascade mask) and
// whose terrain instances count their draws, a render light that records its receiver
// bounds, and a camera looking east.
//
//   lighting_test::LightingDevice device;
//   zyn::Scene scene{&device};
//   scene.ComputeVisibility(lighting_test::LookEast(0, 0, 1.5f), nullptr, 0, nullptr);
//   device.submissions ...

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/lights/CommonRenderLight.h"
#include "engine/render/params/RenderParams.h"
#include "engine/scene/Scene.h"
#include "engine/scene/entities/SceneLight.h"
#include "tests/engine/scene/entities/EntityFixtures.h"
#include "tests/engine/scene/visibility/TerrainDrawFixtures.h"

namespace lighting_test {

class TestRenderLight final : public zyn::CommonRenderLight {
 public:
  using CommonRenderLight::CommonRenderLight;
  void Release() override {}
  bool HasShadowMapThisFrame() const override { return false; }
  uintptr_t GetDrawRecordWord() const override { return 0; }
  uint32_t GetObjectSize() const override { return sizeof(*this); }
  void AddReceiverBounds(const zyn::Vector4& boxMin, const zyn::Vector4& boxMax) override {
    receivers.emplace_back(boxMin, boxMax);
  }
  std::vector<std::pair<zyn::Vector4, zyn::Vector4>> receivers;
};

/// What one SetViewSubmission was given.
struct Submission {
  bool visible;
  std::vector<zyn::IRenderLight*> lights;
  std::vector<zyn::IRenderLight*> shadowLights;
  uint32_t cascades;
};

class LightingDevice final : public visibility_test::TerrainDrawDevice {
 public:
  zyn::IRenderLight* CreateRenderLight(const void* resource) override {
    auto* light = new TestRenderLight(static_cast<zyn::LightResource*>(const_cast<void*>(resource)));
    lights.emplace_back(light);
    return light;
  }
  void SetViewSubmission(bool enable, const void* array, uint32_t count, uintptr_t wordA, uintptr_t wordB,
                         uint32_t limit, uint32_t mirrorFlags) override {
    TerrainDrawDevice::SetViewSubmission(enable, array, count, wordA, wordB, limit, mirrorFlags);
    auto* const* handed = static_cast<zyn::IRenderLight* const*>(array);
    auto* const* shadows = reinterpret_cast<zyn::IRenderLight* const*>(wordA);
    submissions.push_back({enable, {handed, handed + count}, {shadows, shadows + wordB}, limit});
  }
  std::vector<std::unique_ptr<TestRenderLight>> lights;
  std::vector<Submission> submissions;
};

/// A camera at the point looking along +x (right -y, up +z), square, 60 degrees high.
inline zyn::RenderParams LookEast(float x, float y, float z) {
  zyn::RenderParams view;
  view.fieldOfView = 1.0f;
  view.nearDistance = 0.5f;
  view.farDistance = 500.0f;
  view.camera.SetRows({0, -1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {x, y, z, 1});
  return view;
}

/// A light of its own resource (kept in `resources`) whose resource casts shadows: placed,
/// enabled, in its light mode, with its shadows switched on or off.
inline zyn::SceneLight* MakeShadowingLight(zyn::Scene& scene, std::deque<entities_test::FakeLightResource>& resources,
                                           uint32_t kind, float range, const zyn::Matrix& at, int32_t mode,
                                           bool shadows) {
  entities_test::FakeLightResource& resource = resources.emplace_back(kind, range);
  resource.parameters.castsShadows = true;
  zyn::SceneLight* light = scene.CreateSceneLight(&resource);
  light->SetMatrix(at);
  light->SetLightMode(mode);
  light->SetEnabled(true);
  light->SetShadowsEnabled(shadows);
  return light;
}

}  // namespace lighting_test
