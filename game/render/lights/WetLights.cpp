#include "game/render/lights/WetLights.h"

#include <cmath>

#include "engine/core/random/Random.h"

namespace zyn {
namespace {

class LeastWetLightData final : public WetLightData {
 public:
  const WetVolumeRecord* FindWetVolume(const Instance&) override { return nullptr; }
  WetLightSettings* FindWetLightSettings(int32_t) override { return nullptr; }
};

struct WetVolumeRegistry {
  InstanceHandle entries[kMaxWetVolumes] = {};
  uint32_t count = 0;
};
WetVolumeRegistry g_wetVolumes;

}  // namespace

ServiceSlot<WetLightData>& WetLightDataSlot() {
  static LeastWetLightData least;
  static ServiceSlot<WetLightData> slot(least);
  return slot;
}

void StepWetLightJitter(WetLightSettings& settings, float dt) {
  // At least the smallest rate (NaN too): a rate of 0 updates once every 1000 seconds.
  const float rate = settings.jitterRate > kMinWetJitterRate ? settings.jitterRate : kMinWetJitterRate;
  const float interval = 1.0f / rate;
  settings.jitterTimer += dt;
  uint32_t steps = 0;
  while (settings.jitterTimer >= interval && steps < kMaxWetJitterSteps) {
    settings.jitterTimer -= interval;
    settings.jitter1 = RandomFloatInRange(0.0f, settings.jitterAmplitude);
    settings.jitter2 = RandomFloatInRange(0.0f, settings.jitterAmplitude);
    ++steps;
  }
  // A rate so high (or a timer so large) that the subtraction changes nothing would never
  // end: the backlog beyond the bound is dropped.
  if (settings.jitterTimer >= interval) settings.jitterTimer = std::fmod(settings.jitterTimer, interval);
  if (!std::isfinite(settings.jitterTimer)) settings.jitterTimer = 0.0f;
}

void RegisterWetVolume(InstanceHandle object) {
  if (g_wetVolumes.count < kMaxWetVolumes) g_wetVolumes.entries[g_wetVolumes.count++] = object;
}

uint32_t UnregisterWetVolume(InstanceHandle object) {
  for (uint32_t i = 0; i < g_wetVolumes.count; ++i) {
    if (g_wetVolumes.entries[i] == object) {
      g_wetVolumes.entries[i] = g_wetVolumes.entries[--g_wetVolumes.count];
      return i;
    }
  }
  return g_wetVolumes.count;
}

uint32_t WetVolumeCount() { return g_wetVolumes.count; }
InstanceHandle WetVolumeAt(uint32_t index) {
  return index < g_wetVolumes.count ? g_wetVolumes.entries[index] : InstanceHandle{0, 0};
}
void ClearWetVolumes() { g_wetVolumes.count = 0; }

}  // namespace zyn
