#pragma once
// The cinematic fade (entry 328 of controller 0): on entry the local player's sound mix is
// dipped, her instance hears the screen-fade message and her ledge-grab prompts end; once the
// delay of entry 595 has run out and fade channel 10 has settled, the local screen fades to
// black over entry 596's frames; leaving lifts the mix and the fade over entry 597's frames.
//
//   Running(328, &CinematicFade_Enter, nullptr, &CinematicFade_Exit, &CinematicFade_Update)

namespace zyn {

class StateControl;

void CinematicFade_Enter(StateControl* ctx);
void CinematicFade_Update(StateControl* ctx);
void CinematicFade_Exit(StateControl* ctx);

}  // namespace zyn
