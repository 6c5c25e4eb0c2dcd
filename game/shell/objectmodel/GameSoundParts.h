#pragma once
// The instance layer's sound seams answered by the objects' sound components: the lighter
// births make the component when the object lists sounds, an instance's state record saves
// and restores it, fragment commands play and stop its sounds by index, sound events start
// sounds that may follow the instance, the multibody wind sets its sounds' parameters, a
// bendable prop sways audibly, a unit part's activation starts and stops its world sound
// objects, and a pass of unit part waits pauses the wait group's sounds.
// The other steps of these seams (collision, markup, drawable and effects states, lights,
// effect spawns, vocal lines, global sound parameters) stay empty until their owners land.
// Installed with the instance steps.
//
//   zyn::InstallGameSoundParts();     // InstallGameInstanceSteps

namespace zyn {

/// Installs the light birth steps, instance state, fragment command and event handler parts,
/// the unit part services, the bendable props' parts and the multibody links' sound hook,
/// for good.
void InstallGameSoundParts();

}  // namespace zyn
