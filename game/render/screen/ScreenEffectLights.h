#pragma once
// Every screen-effect pass starts with no scene lights current, so its full-screen quads are
// lit by nothing the scene left behind.

namespace zyn {

/// Empties the device's current light set (Direct3D 11 and 9; the other back ends keep none).
void ClearCurrentLights();

}  // namespace zyn
