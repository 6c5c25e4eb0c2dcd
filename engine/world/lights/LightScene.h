#pragma once
// What the world's lights need of the render device and the scene: a scene light made from
// a light's description, its parameters and placement, the unit's and the scene's global
// cell groups, and whether a network game runs. Until the scene lands, the least scene
// makes no scene lights, so lights are registered but never drawn.
//
//   zyn::ScopedService<zyn::LightScene> use(zyn::LightSceneSlot(), fake);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/world/lights/LightRecord.h"

namespace zyn {

class IRenderLight;

/// What the render device needs to make a light's resource.
struct LightDescription {
  int32_t type = 0;
  float radius = 0.0f;
  float intensity = 0.0f;
  uint32_t typeWords[3] = {};
  uint8_t colour[3] = {};
  uint8_t falloff[LightRecord::kFalloffSteps] = {};
  uint8_t typeBytes[2] = {};
  uint32_t typeWordsB[3] = {};
  float typeFloats[5] = {};
  uint8_t coneByte = 0;
  float coneFloats[3] = {};
  uint8_t shadowByte = 0;
  float shadowFloats[3] = {};
  float projection[4] = {};
};

/// The parameters a scene light takes when it is placed.
struct SceneLightParameters {
  static constexpr uint32_t kKind = 15;
  /// How the scene culls the light: by its own cell, or none for attached lights.
  static constexpr uint8_t kCullAttached = 2;
  uint32_t kind = kKind;
  Vector4 colour = {};
  float intensity = 0.0f;
  float range = 0.0f;
  uint32_t flagWords[2] = {};
  uint8_t specular = 0;
  uint8_t sceneBytes[2] = {};
  uint8_t coneByte = 0;
  float coneFloats[3] = {};
  uint8_t shadowByte = 0;
  float shadowFloats[3] = {};
  float projection[4] = {};
  uint8_t wantsView = 0;
  uint32_t viewWords[2] = {};
  const char* name = nullptr;
  uint8_t cullMode = 0;
  bool hasCullingCell = true;
  uint32_t cullWords[2] = {};
};

/// What the world drives of a light of the scene; the scene's lights implement it.
class ISceneLight {
 public:
  virtual ~ISceneLight() = default;
  virtual void SetTransform(const Matrix& matrix) = 0;
  /// Moves the light's transform by an offset.
  virtual void Move(const Vector3& offset) = 0;
  virtual void SetActive(bool active) = 0;
  virtual bool IsActive() const = 0;
  virtual void SetRange(float radius) = 0;
  virtual void SetIntensity(float intensity) = 0;
  virtual void SetColour(const Vector4& colour) = 0;
  /// Hands the light the view it is drawn for (lights that ask for the view).
  virtual void SetView(const void* view) = 0;
  /// The distance from a point to the light's shape.
  virtual float ShapeDistance(const Vector3& from) const = 0;
  /// Places the light in a cell group; null for none.
  virtual void PlaceInCellGroup(void* cellGroup) = 0;
  virtual void SetParameters(const SceneLightParameters& parameters) = 0;
  /// Rewrites the light's resource from a new description.
  virtual void SetDescription(const LightDescription& description) = 0;

  // What the deferred light renderer reads of a light the scene offers it.
  /// The light's settings record; null for a light that keeps none.
  virtual LightRecord* GetLightSettings() const { return nullptr; }
  /// The render light that draws it (the render core's; null for none).
  virtual IRenderLight* GetRenderLight() const { return nullptr; }
  /// The scene's flag word of the light (kSceneLightDrawnQueued: a queued standard light is
  /// drawn).
  virtual uint32_t GetSceneLightFlags() const { return kSceneLightDrawnQueued; }
  /// Whether the scene's own forward lighting takes the light (`pass` 0: the main pass).
  virtual bool IsForwardLightFor(int32_t pass) const {
    (void)pass;
    return true;
  }
  static constexpr uint32_t kSceneLightDrawnQueued = 0x4;
};

class LightScene {
 public:
  virtual ~LightScene() = default;
  /// A scene light (low heap) with a light resource made from the description; null when
  /// there is no scene.
  virtual ISceneLight* CreateSceneLight(const LightDescription& description, LightRecord& record) = 0;
  /// Takes the scene light's dependent object, releases the light, then destroys the object.
  virtual void ReleaseSceneLight(ISceneLight& light) = 0;
  /// The cell group of a unit; null when it has none.
  virtual void* UnitCellGroup(StreamUnit& unit) = 0;
  virtual void* GlobalCellGroup() = 0;
  /// True while no multiplayer network layer runs.
  virtual bool IsOffline() = 0;
};
ServiceSlot<LightScene>& LightSceneSlot();

}  // namespace zyn
