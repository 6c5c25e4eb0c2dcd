#pragma once
// The blend values her first animation layer is handed before a jump or a switch between
// targets: how high, how far (signed or not) the candidate point lies from her or her attach
// point, each as a fraction of a range the state's entries 30-35 give. Entries 28 and 29 then
// swap her current target for the candidate.
//
//   const float up = zyn::TargetBlend::HeightFraction(position, candidate, 20.0f, 220.0f);  // [0, 1]
//   zyn::TargetBlend_Jump15(ctx);   // entry 15 PreEnter

#include "engine/core/math/Vector.h"

namespace zyn {

class StateControl;

namespace TargetBlend {

/// ((b - a).z - lo) / (hi - lo) held in [0, 1]; 0 for an empty or reversed range.
float HeightFraction(const Vector3& a, const Vector3& b, float lo, float hi);
/// (d - lo) / (hi - lo) held in [0, 1], d the horizontal distance from a to b; 0 for an empty
/// or reversed range.
float DistanceFraction(const Vector3& a, const Vector3& b, float lo, float hi);
/// (d - lower) / (upper - start) held in [-1, 1] with the same d; 0 when upper <= start.
float SignedDistanceFraction(const Vector3& a, const Vector3& b, float start, float lower, float upper);

}  // namespace TargetBlend

/// Entry 12 PreEnter and PreContinue: blend input 0 = the candidate's (else her attach point's)
/// height above her over entries 31-32; nothing without either.
void TargetBlend_Height12(StateControl* ctx);
/// Entry 15: blend input 0 = the candidate's distance from her attach point (signed while entry
/// 30 is above 0), blend input 1 = its height above her (entries 34-35).
void TargetBlend_Jump15(StateControl* ctx);
/// Entries 28 and 29: with a usable candidate and a current target, the signed distance
/// (entry 28) or entry 15's values (29), then the current target is dropped and the candidate
/// acquired.
void TargetBlend_Switch28(StateControl* ctx);
void TargetBlend_Switch29(StateControl* ctx);

}  // namespace zyn
