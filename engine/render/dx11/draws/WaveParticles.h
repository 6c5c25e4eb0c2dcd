#pragma once
// The wave particles of tessellated materials: a draw function brings the material's
// particles up to date for the frame before it sets the material up. The material's 92-byte
// parameter block is the start of its tessellation record's domain constants (six registers,
// the last word padding), where the domain stage reads it; the particles live with the
// material.
//
//   const bool tessellated = zyn::UpdateWaveParticles(device, *material);
//   zyn::ScopedService<zyn::PCDX11WaveParticleSystem> use(zyn::WaveParticleSystemSlot(), fake);  // tests

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class PCDX11Material;
class PCDX11RenderDevice;
struct WaveParticleSettings;

class PCDX11WaveParticleSystem {
 public:
  virtual ~PCDX11WaveParticleSystem() = default;
  /// Brings the material's particle buffers up to date for the frame, making them on first
  /// use; what it binds behind the material binding cache's back it resets the cache for.
  virtual void Update(PCDX11RenderDevice* device, const PCDX11Material& material) = 0;
};
/// By default the material's own particles run from its parameter block.
ServiceSlot<PCDX11WaveParticleSystem>& WaveParticleSystemSlot();

/// Domain-constant registers that hold the parameter block and its padding.
constexpr uint32_t kWaveParticleBlockRegisters = 6;

/// The material's wave-particle block: the first registers of its tessellation record's
/// domain constants; null when the material has no tessellation record or fewer registers.
const WaveParticleSettings* WaveParticleSettingsOf(const PCDX11Material& material);

/// The draw functions' particle step: with "EnableTessellation" on, a material whose
/// tessellation record has mode 0x10000 has its particles updated and answers true; modes
/// 0x20000 and 0x30000 answer true without an update; anything else answers false.
bool UpdateWaveParticles(PCDX11RenderDevice* device, const PCDX11Material& material);

}  // namespace zyn
