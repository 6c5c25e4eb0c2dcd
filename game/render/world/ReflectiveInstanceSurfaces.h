#pragma once
// The render front's answer to reflective instances: each surface a drawn instance registers
// joins the reflection-plane record of the view being drawn.
//
//   zyn::InstallReflectiveInstanceSurfaces();   // game start-up, once

namespace zyn {

/// Puts the render front's reflection record behind the instances' reflective-surface slot.
void InstallReflectiveInstanceSurfaces();

}  // namespace zyn
