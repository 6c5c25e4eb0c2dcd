/*
 * Decides from a material's tessellation record whether its draw is tessellated, and updates its
 * wave particles when the mode asks for it. The draw step goes through a replaceable service,
 * whose default finds the parameter block in the record's domain constants and hands it to the
 * material's own particles. The answer to the caller depends on the mode alone, not on whether an
 * update took place.
 */
#include "engine/render/dx11/draws/WaveParticles.h"

#include "engine/render/dx11/draws/MaterialSetup.h"
#include "engine/render/dx11/materials/PCDX11Material.h"
#include "engine/render/dx11/materials/PCDX11MaterialData.h"
#include "engine/render/dx11/water/PCDX11WaveParticles.h"

namespace zyn {

namespace {

constexpr uint32_t kDomainRegisterBytes = 16;
// 92 bytes of settings and 4 of padding make 96, which is 6 registers of 16 bytes.
static_assert(sizeof(WaveParticleSettings) + sizeof(float) == kWaveParticleBlockRegisters * kDomainRegisterBytes,
              "the block and its padding fill the registers the domain stage reads");

/// Each material runs its own particles from its own block.
class MaterialWaveParticles final : public PCDX11WaveParticleSystem {
 public:
  void Update(PCDX11RenderDevice* device, const PCDX11Material& material) override {
    const WaveParticleSettings* settings = WaveParticleSettingsOf(material);
    // Without a block the particles stay as they were, and the binding cache is kept because
    // nothing was bound.
    if (settings == nullptr) return;
    material.GetWaveParticles().Update(device, *settings);
    // The passes and the domain bindings changed state the binding cache believes it holds.
    MaterialSetup::Invalidate();
  }
};

}  // namespace

ServiceSlot<PCDX11WaveParticleSystem>& WaveParticleSystemSlot() {
  // Declared before the slot that refers to it, so it is built first and destroyed last.
  static MaterialWaveParticles particles;
  static ServiceSlot<PCDX11WaveParticleSystem> slot(particles, ServiceDefault::kReal);
  return slot;
}

const WaveParticleSettings* WaveParticleSettingsOf(const PCDX11Material& material) {
  const MaterialPassRecord* record = material.GetTessellationRecord();
  if (record == nullptr || record->secondary.Get() == nullptr) return nullptr;
  const MaterialSecondaryRecord& secondary = *record->secondary;
  // The material's layout check placed these registers inside its data.
  if (secondary.domainRegisters < kWaveParticleBlockRegisters || secondary.domainConstants.Get() == nullptr) {
    return nullptr;
  }
  // Points into the material's own constants, so it must not outlive them.
  return reinterpret_cast<const WaveParticleSettings*>(secondary.domainConstants.Get());
}

bool UpdateWaveParticles(PCDX11RenderDevice* device, const PCDX11Material& material) {
  const MaterialPassRecord* record = material.GetTessellationRecord();
  if (!material.IsTessellationSettingOn() || record == nullptr) return false;
  // Bits outside the mode mask are ignored.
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
