#pragma once
// The wave particles of tessellated materials: a draw function brings the material's
// particles up to date for the frame before it sets the material up. The particle system
// fills the seam; until it does, no material has particles and an update does nothing.
//
//   const bool tessellated = zyn::UpdateWaveParticles(device, *material);
//   zyn::ScopedService<zyn::PCDX11WaveParticleSystem> use(zyn::WaveParticleSystemSlot(), fake);  // tests

#include "engine/core/statics/Service.h"

namespace zyn {

class PCDX11Material;
class PCDX11RenderDevice;

class PCDX11WaveParticleSystem {
 public:
  virtual ~PCDX11WaveParticleSystem() = default;
  /// Brings the material's particle buffers up to date for the frame, making them on first
  /// use; what it binds behind the material binding cache's back it resets the cache for.
  virtual void Update(PCDX11RenderDevice* device, const PCDX11Material& material) = 0;
};
ServiceSlot<PCDX11WaveParticleSystem>& WaveParticleSystemSlot();

/// The draw functions' particle step: with "EnableTessellation" on, a material whose
/// tessellation record has mode 0x10000 has its particles updated and answers true; modes
/// 0x20000 and 0x30000 answer true without an update; anything else answers false.
bool UpdateWaveParticles(PCDX11RenderDevice* device, const PCDX11Material& material);

}  // namespace zyn
