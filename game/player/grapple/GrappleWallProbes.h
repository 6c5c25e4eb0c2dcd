#pragma once
// How the grapple handlers find and face a wall while she hangs on the rope: the scaled plane
// component every wall measure uses, the probe toward a direction and the probe for the wall
// under the swing (both fill a grapple target slot), hanging her bone-1 point on the rope's
// user body while she turns toward the wall, and the point the rope aim blends look at. Rays
// ignore her and refuse surface-flagged hits; every routine does nothing, or answers false,
// while she holds no grapple.
//
//   zyn::GrappleTargetSlot scratch = {};
//   if (zyn::Grapple::FindWallInDirection(&scratch, *player, zyn::activity::Negate(slot.direction))) ...
//   zyn::Grapple::HangFromRope(*player, *data);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Player;
struct GrappleTargetSlot;
struct PlayerActivityData;
struct RayHit;

/// v when every lane of the axis is within 1/16384 of zero; else ((a x u) x a) scaled by
/// sin(angle(a, v)) x |v|, u being v normalised. For a unit axis that is the part of v in the
/// plane across a, of length sin^2(angle) x |v|: the wall measures are tuned to that length.
Vector3 PlaneComponentScaled(const Vector3& a, const Vector3& v);

namespace Grapple {

/// The ray mask of the wall probes and the surface flags (static, dynamic) that reject a hit.
inline constexpr uint32_t kWallRayMask = 0x2418C7;
inline constexpr uint32_t kRejectStaticSurface = 512, kRejectDynamicSurface = 64;

/// A normal lies strictly between 60 and 120 degrees from up: a wall she can run or hang on.
bool IsSteepWall(const Vector3& normal);
/// A hit she must not use: its surface flags reject it.
bool IsSurfaceFlagged(const RayHit& hit);

/// Her bone-1 point (her position without that bone), the position of her reach bone (the
/// bone the tuning names at 1116) and her unit facing direction.
Vector3 BoneOnePoint(const Player& player);
Vector3 ReachBonePoint(const Player& player);
Vector3 FacingDirection(const Player& player);

/// A wall within her reach along d from the rope's user body (her bone-1 point without one),
/// the reach shortened by how far the anchor stands off an open wall. Refuses a near-zero d, a
/// rope without an anchor body, a missed or flagged ray and a wall more than 30 degrees off
/// vertical. Writes the slot (miss counter 0) only on success.
bool FindWallInDirection(GrappleTargetSlot* slot, Player& player, const Vector3& d);
/// The wall under her swing: along the rope's line down to the bottom of its arc, else 150
/// units out from that bottom along her facing and its three quarter turns. Clears the slot
/// first; on success writes it and counts one more in its miss counter.
bool FindSwingWall(GrappleTargetSlot* slot, Player& player);
/// Moves her so her bone-1 point lies on the rope's user body, then, with the first or third
/// slot holding a wall, turns her toward it (or against her swing while her entry 369 holds)
/// at most 4 degrees of pitch and roll and 12 of heading per 30 Hz frame; the rope's heading
/// follows. Nothing without the rope's user and rappel bodies.
void HangFromRope(Player& player, PlayerActivityData& data);
/// The point the rope aims at: the anchor body, else her stored aim point in the aim-target
/// mode, else her combat target, else 1000 units ahead of her bone-1 point. Zero without the
/// grapple.
const Vector3& GetAimPoint(Player& player, Vector3* out);

}  // namespace Grapple
}  // namespace zyn
