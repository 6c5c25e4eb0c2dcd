#pragma once
// The ground the player moves on as her activities read it: the direction down the slope,
// the up vector of what supports her, her stored forward, and the two downward probes that
// lift her clear of what she stands in.
//
//   const zyn::Vector3 down = zyn::PlayerSlope::DownhillDirection(ctx);
//   player.facing.FaceDirection(down);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class StateControl;

namespace PlayerSlope {

/// The markup flags whose target gives the attach direction as the downhill direction.
inline constexpr uint32_t kAttachDirectionFlags = 0x1818000;
/// The markup flag whose target surface decides the support up vector.
inline constexpr uint32_t kSurfaceUpFlag = 0x800000;
/// Frames after a ground or slide contact during which the last ground normal holds.
inline constexpr uint32_t kSupportHoldFrames = 3;

/// A unit vector down the slope: the attach direction of a target with kAttachDirectionFlags;
/// else down the fall line of her ground normal (the previous one when the first has no
/// horizontal part); her heading's direction on level or unknown ground (alias
/// Player::GetDownhillDirection).
Vector3 DownhillDirection(const StateControl* ctx);
/// The up vector of what supports her: (0, 0, 1); across the target's surface normal for a
/// target with kSurfaceUpFlag; her last ground normal within kSupportHoldFrames of a contact
/// (alias Player::GetSupportUpVector).
Vector3 GroundNormal(const StateControl* ctx);

}  // namespace PlayerSlope

/// Stores the owner's forward (the negated second row of her world matrix) in the work area
/// (alias Player::StoreForward).
void StoreFacingDirection(StateControl* ctx);

/// Two probes down at either side of the owner (along her side axis, the tuning half-width
/// apart, the tuning length above and below her); when the deeper one's correction times the
/// tuning scale exceeds 1, she is lifted along her up axis by it as motion source 3.
void LiftClear_TwoProbe(Instance* owner);

}  // namespace zyn
