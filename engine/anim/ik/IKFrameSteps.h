#pragma once
// The steps after the solver's passes, in order: reach check, blend update, rotation speed
// limit, orientation goals, result blend, result write, forward kinematics of every chain on.

#include "engine/anim/ik/IKRecords.h"

namespace zyn {

/// Runs the after-pass steps of one component.
void RunIKFrameSteps(IKSolveData* data);

/// A blend curve's value at weight w (0 six points, 1 four points, 2 linear, else 0).
float IKBlendCurveValue(uint32_t curve, float w);

}  // namespace zyn
