#pragma once
// The wet-light state the co-lighting effect reads: the process-wide registry of wet
// volumes (objects whose object data holds a wet-volume record, kept by instance handle), the
// wet-volume record itself and the wet-light settings of a stream unit, with its texture
// jitter. Where the records live in object and unit data is reached through one service
// whose least default knows none, so no volume counts and no unit has wet settings.
//
//   zyn::RegisterWetVolume(puddle->handle);      // a script native
//   zyn::StepWetLightJitter(settings, dt);       // once per frame for the view's unit

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class RenderTexture;

/// The wet-volume record of an object's data.
struct WetVolumeRecord {
  /// The volume counts only when this is exactly 1.
  uint8_t enabled = 0;
  /// Half sizes along x, y and z.
  Vector3 extents = {};
  /// Values below kMinWetFadeDistance count as it.
  float fadeDistance = 0.0f;
  /// Also drawn into the low-resolution pass.
  uint8_t alsoLowRes = 0;
};
inline constexpr float kMinWetFadeDistance = 0.1f;

/// The wet-light settings of a stream unit; the jitter values and timer change every frame.
struct WetLightSettings {
  RenderTexture* wetTextureA = nullptr;
  RenderTexture* wetTextureB = nullptr;
  RenderTexture* wetTextureC = nullptr;
  float sizeA = 1.0f;
  float sizeB = 1.0f;
  float sizeC = 1.0f;
  float valueA = 0.0f;
  float valueC = 0.0f;
  float jitterAmplitude = 0.0f;
  /// Updates per second; values at or below 0 count as kMinWetJitterRate.
  float jitterRate = 0.0f;
  float jitter1 = 0.0f;
  float jitter2 = 0.0f;
  float jitterTimer = 0.0f;
};
inline constexpr float kMinWetJitterRate = 0.001f;
/// The most jitter updates one frame makes; a longer backlog is dropped.
inline constexpr uint32_t kMaxWetJitterSteps = 8;

/// Advances the jitter timer by dt; every whole interval (1 / rate) draws the two jitter
/// values in (0, amplitude), at most kMaxWetJitterSteps times a frame.
void StepWetLightJitter(WetLightSettings& settings, float dt);

class WetLightData {
 public:
  virtual ~WetLightData() = default;
  /// The wet-volume record of the instance's object data; null for none.
  virtual const WetVolumeRecord* FindWetVolume(const Instance& instance) = 0;
  /// The wet-light settings of a loaded stream unit; null when it is not loaded or has none.
  virtual WetLightSettings* FindWetLightSettings(int32_t streamUnitId) = 0;
};
ServiceSlot<WetLightData>& WetLightDataSlot();

/// The registry's capacity; later registrations are ignored.
inline constexpr uint32_t kMaxWetVolumes = 128;
/// Appends while there is room.
void RegisterWetVolume(InstanceHandle object);
/// Removes the first equal entry (the last moves into its place); the index where it was
/// found, or the count when it is absent.
uint32_t UnregisterWetVolume(InstanceHandle object);
uint32_t WetVolumeCount();
InstanceHandle WetVolumeAt(uint32_t index);
/// Empties the registry (level changes, tests).
void ClearWetVolumes();

}  // namespace zyn
