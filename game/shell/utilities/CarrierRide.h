#pragma once
// Instances that stand on moving objects ride them: the instance's hierarchy names the
// carrier's intro id and bone with its placement relative to that bone, and each frame the
// bone's move is handed on to the instance.
//
//   result |= zyn::RideCarrier(rider, cart, bone, hitPoint, flags, normal);   // from ProbeGround
//   zyn::FollowCarrier(playerInstance);                                       // once a frame

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// Object-component state flags: the object carries others; it is ridden now.
inline constexpr uint32_t kCarrierObjectFlag = 0x800;
inline constexpr uint32_t kRiddenObjectFlag = 0x200;
/// A link change below this share of the position's length is taken as no change.
inline constexpr float kCarrierChangeEpsilon = 1.1920929e-5f;
/// The largest yaw change one ride turns an instance by.
inline constexpr float kCarrierMaxYawChange = 1.5707964f;

/// Links the instance to the carrier's bone (-1: its root) or follows the link it has;
/// with ProbeGround's apply bit moves and turns it. Returns kGroundRidingCarrier.
uint32_t RideCarrier(Instance& instance, Instance& carrier, int32_t bone, const Vector3& hitPoint, uint32_t flags,
                     const Vector3& normal);
/// Moves a player with its valid linked carrier (one without a rigid body, whose bodies
/// carry it themselves) by the carried point's displacement this frame.
void FollowCarrier(Instance& instance);

}  // namespace zyn
