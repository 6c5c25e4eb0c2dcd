#pragma once
// The render device's masks of passes that model instances are kept out of: two disabled-pass
// masks, a third for instances that bring no lights of their own (Direct3D 9: full-pass
// instances without an own light list; Direct3D 11: pipeline instances drawn without shadow
// lights), and the switch that forces every pass. Nothing is kept out until they are set.
//
//   zyn::ModelPassMasks masks;
//   masks.disabled[0] = 0x8;   // no model drawables in pass 3 from now on
//   device->SetModelPassMasks(masks);
//   uint32_t passes = device->GetModelPassMasks().InstancePasses(instanceMask, withoutOwnLights);

#include <cstdint>

namespace zyn {

struct ModelPassMasks {
  uint32_t disabled[2] = {};
  uint32_t withoutOwnLights = 0;
  bool forceAllPasses = false;

  /// The union of the two disabled-pass masks.
  uint32_t Disabled() const { return disabled[0] | disabled[1]; }
  /// An instance's pass mask less the disabled passes, and less the third mask when the
  /// instance draws without lights of its own; the whole mask while every pass is forced.
  uint32_t InstancePasses(uint32_t instanceMask, bool withoutLights) const {
    if (forceAllPasses) return instanceMask;
    instanceMask &= ~Disabled();
    return withoutLights ? instanceMask & ~withoutOwnLights : instanceMask;
  }
};

}  // namespace zyn
