#pragma once
// The game's answers to the cinematic handler: the frame time it scales (the game flow's frame
// scale), the display's aspect ratio, the sound's subtitle queue. What the game does not keep
// yet (a run state that suspends cinematics, the frame lock, the subtitle language, the
// render settings) stays as the least host gives it.
//
//   zyn::InstallGameCinematicHost();   // the game's start, once

namespace zyn {

void InstallGameCinematicHost();

}  // namespace zyn
