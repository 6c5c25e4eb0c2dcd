#pragma once
// The running game as the sound layer reads it: the combined time scale its delays and
// envelopes count in and the main tracker's main-menu state. Installed once at start-up,
// before the sound layer starts.
//
//   zyn::InstallGameSoundServices();

namespace zyn {

void InstallGameSoundServices();

}  // namespace zyn
