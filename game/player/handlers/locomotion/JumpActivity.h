#pragma once
// The jump activity (entry 84 of controller 0): entering, and each frame while a slide contact
// is fresh, she slides down the steep surface she touches; her candidate is refreshed for the
// markups that ask it and the layer follows her flight's blends; each frame her flight keeps
// to a moving target or to the platform that carries her, is solved again onto a live
// candidate while enough flight time is left, and turns her toward the candidate heading. Her
// movement-mode word follows whether she still rises, and the activity counts its frames.
//
//   records: Running(84, &Jump_Begin, &Jump_Begin, nullptr, &Jump_Update)

#include <cstdint>

namespace zyn {

class StateControl;

/// Whole 30 Hz frames since the controller's last slide contact; -1 without one.
int32_t FramesSinceWallContact(const StateControl* ctx);
/// Enter and Continue: her current target dropped, the activity's timer zeroed, her
/// movement-mode word 1 while she rises and 19 (taking off) otherwise, the candidate refreshed
/// and the layer's jump
/// blends set for a live candidate, then the wall slide, recording her launch, while the
/// contact is under three frames old.
void Jump_Begin(StateControl* ctx);
/// Update: the timer counts the frame step, bits 0x12 of her movement-mode word are set while
/// she does not rise and cleared while she does, the candidate refreshed for the in-flight
/// markup flags and then again for the narrower set, the layer's jump blends, the moving-target velocity for
/// the candidate's flight time, the flight solved again (PlayerTuning 4316 passes while her
/// remaining flight time exceeds word 4320) and her turn toward a live candidate, then the wall
/// slide while the contact is one or two frames old.
void Jump_Update(StateControl* ctx);

}  // namespace zyn
