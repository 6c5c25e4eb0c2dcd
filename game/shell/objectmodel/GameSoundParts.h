#pragma once
// The instance layer's sound seams answered by the objects' sound components: the lighter
// births make the component when the object lists sounds, an instance's state record saves
// and restores it, and fragment commands play and stop its sounds by index. The other steps
// of these seams (collision, markup, drawable and effects states, lights, effect spawns,
// global sound parameters) stay empty until their owners land. Installed with the instance
// steps.
//
//   zyn::InstallGameSoundParts();     // InstallGameInstanceSteps

namespace zyn {

/// Installs the light birth steps, instance state parts and fragment command parts for good.
void InstallGameSoundParts();

}  // namespace zyn
