#pragma once
// The running game as the sound layer reads it: the combined time scale its delays and
// envelopes count in, the main tracker's main-menu state, the player list and the points its
// players hear from, the views' sound listeners that the cameras keep, and the world's
// cinematic streams over the sound layer's (SoundCinstreams). Installed once at
// start-up, before the sound layer starts and before any view exists.
//
//   zyn::InstallGameSoundServices();

namespace zyn {

void InstallGameSoundServices();

}  // namespace zyn
