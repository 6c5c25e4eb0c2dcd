#include "engine/render/dx11/draws/WaveParticles.h"

#include "engine/render/dx11/materials/PCDX11Material.h"
#include "engine/render/dx11/materials/PCDX11MaterialData.h"

namespace zyn {

namespace {

/// No material has particles yet.
class NoWaveParticles final : public PCDX11WaveParticleSystem {
 public:
  void Update(PCDX11RenderDevice*, const PCDX11Material&) override {}
};

}  // namespace

ServiceSlot<PCDX11WaveParticleSystem>& WaveParticleSystemSlot() {
  static NoWaveParticles least;
  static ServiceSlot<PCDX11WaveParticleSystem> slot(least);
  return slot;
}

bool UpdateWaveParticles(PCDX11RenderDevice* device, const PCDX11Material& material) {
  const MaterialPassRecord* record = material.GetTessellationRecord();
  if (!material.IsTessellationSettingOn() || record == nullptr) return false;
  switch (record->mode & kTessellationModeMask) {
    case kTessellationModeSize:
      WaveParticleSystemSlot().Get().Update(device, material);
      return true;
    case kTessellationModeDistance:
    case kTessellationModeAlways:
      return true;
    default:
      return false;
  }
}

}  // namespace zyn
