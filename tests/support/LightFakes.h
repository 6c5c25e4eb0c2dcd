#pragma once
// A recording scene for the world's lights: scene lights that keep what they were given,
// a cell group per unit (the unit's address), a global cell group and a scriptable
// network state; with the world light manager made for the fake's lifetime.
//
//   ::test::LightStage stage;                 // scene in force, manager created
//   int32_t slot = stage.manager.AddLight(record, true);
//   EXPECT_EQ(stage.scene.lights.size(), 1u);

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/world/lights/DynamicLights.h"
#include "engine/world/lights/LightScene.h"
#include "engine/world/lights/WorldLightManager.h"

namespace test {

class FakeSceneLight final : public zyn::ISceneLight {
 public:
  void SetTransform(const zyn::Matrix& matrix) override {
    transform = matrix;
    ++transforms;
  }
  void Move(const zyn::Vector3& offset) override { moved += offset; }
  void SetActive(bool on) override { active = on; }
  bool IsActive() const override { return active; }
  void SetRange(float radius) override { range = radius; }
  void SetIntensity(float value) override { intensity = value; }
  void SetColour(const zyn::Vector4& value) override { colour = value; }
  void SetView(const void* given) override { view = given; }
  float ShapeDistance(const zyn::Vector3&) const override { return shapeDistance; }
  void PlaceInCellGroup(void* group) override { cellGroup = group; }
  void SetParameters(const zyn::SceneLightParameters& given) override {
    parameters = given;
    ++placements;
  }
  void SetDescription(const zyn::LightDescription& given) override {
    description = given;
    ++descriptions;
  }
  zyn::Matrix transform = {};
  zyn::Vector3 moved = {};
  bool active = true;
  float range = 0.0f;
  float intensity = -1.0f;
  zyn::Vector4 colour = {};
  const void* view = nullptr;
  float shapeDistance = 0.0f;
  void* cellGroup = nullptr;
  zyn::SceneLightParameters parameters;
  zyn::LightDescription description;
  int transforms = 0;
  int placements = 0;
  int descriptions = 0;
};

class FakeLightScene final : public zyn::LightScene {
 public:
  ~FakeLightScene() override {
    for (FakeSceneLight* light : lights) delete light;
  }
  zyn::ISceneLight* CreateSceneLight(const zyn::LightDescription& given, zyn::LightRecord&) override {
    if (refuse) return nullptr;
    auto* light = new FakeSceneLight();
    light->description = given;
    lights.push_back(light);
    return light;
  }
  void ReleaseSceneLight(zyn::ISceneLight& light) override {
    for (auto it = lights.begin(); it != lights.end(); ++it) {
      if (*it == &light) {
        delete *it;
        lights.erase(it);
        ++released;
        return;
      }
    }
  }
  void* UnitCellGroup(zyn::StreamUnit& unit) override { return &unit; }
  void* GlobalCellGroup() override { return &globalGroup; }
  bool IsOffline() override { return offline; }

  std::vector<FakeSceneLight*> lights;
  int released = 0;
  bool refuse = false;
  bool offline = true;
  int globalGroup = 0;
};

/// Steps of a scripted size.
class FakeDynamicLightParts final : public zyn::DynamicLightParts {
 public:
  bool AttachmentMatrix(zyn::Instance&, int16_t attachment, zyn::Matrix& out) override {
    if (attachment == zyn::DynamicLight::kAtPosition) return false;
    out = attachmentMatrix;
    return true;
  }
  int32_t FrameStep() override { return step; }
  bool FollowedMarkerMatrix(zyn::Instance&, uint16_t part, const uint8_t (&)[6], zyn::Matrix& out) override {
    followedPart = part;
    out = markerMatrix;
    return hasMarker;
  }
  void* InstanceCellGroup(zyn::Instance&) override { return &instanceCellGroup; }
  zyn::Matrix attachmentMatrix = {};
  zyn::Matrix markerMatrix = {};
  bool hasMarker = true;
  uint16_t followedPart = 0;
  int instanceCellGroup = 0;
  int32_t step = 1;
};

class LightStage {
 public:
  LightStage() : manager(zyn::CreateWorldLightManager()) {}
  ~LightStage() {
    zyn::ClearDynamicLights();
    zyn::DestroyWorldLightManager();
  }
  LightStage(const LightStage&) = delete;
  LightStage& operator=(const LightStage&) = delete;

  FakeLightScene scene;
  zyn::ScopedService<zyn::LightScene> useScene{zyn::LightSceneSlot(), scene};
  FakeDynamicLightParts parts;
  zyn::ScopedService<zyn::DynamicLightParts> useParts{zyn::DynamicLightPartsSlot(), parts};
  zyn::WorldLightManager& manager;
};

/// A zeroed record ready to register (no slot).
inline zyn::LightRecord BlankLightRecord() {
  zyn::LightRecord record;
  std::memset(&record, 0, sizeof record);
  record.slot = zyn::WorldLightManager::kNoSlot;
  zyn::Matrix identity;
  identity.SetIdentity();
  record.matrix.Set(identity);
  return record;
}

}  // namespace test
