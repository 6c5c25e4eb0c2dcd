#pragma once
// The game's answers to the cinematic handler: the frame time it scales (the game flow's frame
// scale), the display's aspect ratio, the sound's subtitle queue, the subtitle language setting
// and the current language. What the game does not keep yet (a run state that suspends
// cinematics, the frame lock, the render settings) stays as the least host gives it.
//
//   zyn::InstallGameCinematicHost();   // the game's start, once

namespace zyn {

class CinematicHost;

/// The game's cinematic host (a test puts it in force for a scope).
CinematicHost& GetGameCinematicHost();
/// Installs it in CinematicHostSlot.
void InstallGameCinematicHost();

}  // namespace zyn
