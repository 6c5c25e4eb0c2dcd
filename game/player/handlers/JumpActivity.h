#pragma once
// The jump activity (entry 84 of controller 0) as far as its flight physics go: entering, and
// each frame while a slide contact is fresh, she slides down the steep surface she touches;
// each frame her flight keeps to a moving target or to the platform that carries her. Its
// take-off bookkeeping, layer blends and in-air solve are not built yet.
//
//   records: Running(84, &Jump_Begin, &Jump_Begin, nullptr, &Jump_Update)

#include <cstdint>

namespace zyn {

class StateControl;

/// Whole 30 Hz frames since the controller's last slide contact; -1 without one.
int32_t FramesSinceWallContact(const StateControl* ctx);
/// Enter and Continue: the wall slide, recording her launch, while the contact is under three
/// frames old.
void Jump_Begin(StateControl* ctx);
/// Update: the moving-target velocity for the candidate's flight time left, then the wall slide
/// while the contact is one or two frames old.
void Jump_Update(StateControl* ctx);

}  // namespace zyn
