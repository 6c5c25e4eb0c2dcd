#pragma once
// Every screen-effect pass starts with no scene lights current, so its full-screen quads are
// lit by nothing the scene left behind; the light rig makes its own three lights current.

#include <cstdint>

namespace zyn {

class IRenderLight;

/// Makes the lights the device's current set, for both light lists (Direct3D 11; the other
/// back ends keep none). Null entries are left out.
void SetCurrentLights(IRenderLight* const* lights, uint32_t count);

/// Empties the device's current light set (Direct3D 11 and 9; the other back ends keep none).
void ClearCurrentLights();

}  // namespace zyn
