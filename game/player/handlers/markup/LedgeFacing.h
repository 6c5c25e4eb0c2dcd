#pragma once
// Which way the player faces along the ledge she holds and whether her arrival exceeded the
// hang limits: her hang side (0 across the markup, 1 along its tangent, 2 against it) with
// the ledge heading that goes with it, the four-way heading class of condition 84, the
// first-segment facing test, the hang-limit flag of entry 54 and the vertical probe samples.
//
//   zyn::Ledge::SetHangSideFromHeading(ctx);
//   zyn::Ledge::UpdateHangLimitFlag(ctx, {height, frames, speed});

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class StateControl;

namespace Ledge {

/// Heading classes: facing against the ledge normal, with it, back along the segment, along it.
inline constexpr int32_t kFacesWall = 1, kFacesAway = 2, kFacesBack = 3, kFacesAlong = 4;

/// From her heading (the ledge heading with entry 637): within 20 degrees of the tangent she
/// hangs along it (side 1, heading 0) or against it (side 2, pi); more than 70 degrees off it
/// across it (side 0, +-pi/2); otherwise nothing changes.
void SetHangSideFromHeading(StateControl* ctx);
/// Her movement input reads the stick in the frame of her ledge tangent T (against it for hang
/// side 2): rows unit(D x up), D, up, about her position, classified again at once. Nothing
/// while T is near zero (alias Ledge::FaceAlongTangent).
void FaceAlongTangent(StateControl* ctx);
/// FaceAlongTangent, then her movement goal turns at entry 407's rate (degrees; 15 when unset
/// or not positive) (alias Ledge::FaceAlongTangentWithTurnRate).
void FaceAlongTangentWithTurnRate(StateControl* ctx);
/// Keeps her parameter below the segment count, then her movement input's frame is the
/// segment's horizontal direction, against her ledge normal, up, about her position (alias
/// Ledge::FaceSegmentAgainstNormal). Nothing without a target.
void FaceSegmentAgainstNormal(Instance& instance);
/// Her heading's class against the segment under her (kFacesWall ... kFacesAlong); 0 without
/// a target. Keeps her parameter below the segment count.
int32_t ClassifyHeading(Instance& instance);
/// Her horizontal facing lies within the facing limit of the target's first segment (either
/// way along it); a facing without horizontal length counts with cosine 1. False without a
/// target (alias Ledge::FacesAlongFirstSegment).
bool FacesAlongFirstSegment(const Instance& instance, float* cosine, Vector3* segmentDirection, Vector3* facing);
/// The hang-limit flag from the three measures (x a drop height, y frames, z a fall speed):
/// entry 136's truth value when it has one; 1 for a target with markup flag 3; else 1 when a
/// measure exceeds its tuning limit (the injured set while she is injured), unless the target
/// has markup flag 4 and entry 152 does not force the check.
void UpdateHangLimitFlag(StateControl* ctx, const Vector3& measures);
/// Whether a vertical ray at distance a + x ahead along the direction (entries 241 and 242)
/// hits (alias StateControl::ProbeVerticalAhead).
bool ProbeVerticalAhead(StateControl* ctx, const Vector3& direction, float x);
/// The vertical probe holds at 0, d, 2d ... (entry 155's count, default 5; entry 119's spacing,
/// default 10) along the direction; the first failing sample gives false.
bool SamplesAllPass(StateControl* ctx, const Vector3& direction);

}  // namespace Ledge

/// Entry 54's PreEnter and PreContinue: the hang-limit flag from the drop below her reference
/// height, the 30 Hz frames since the state control's measure start, and her fall speed.
void Ledge_HangLimit_PreEnter(StateControl* ctx);
}  // namespace zyn
