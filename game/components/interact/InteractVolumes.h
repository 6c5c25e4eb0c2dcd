#pragma once
// Where an interaction may happen: the world frame of a point of interest on an instance, the
// six volume shapes placed on it with their inner and outer zones, the facing and
// line-of-sight tests of a candidate (usually a character) against a volume, and the range test
// of an interact profile.
//
//   zyn::Matrix frame;
//   zyn::GetPoiFrame(frame, volume.poi, *door);
//   if (zyn::PassesVolumeTests(volume, *door, *hero)) ...   // inner zone, or outer zone facing; then sight

#include <cstdint>

#include "engine/core/math/Matrix.h"

namespace zyn {

class Instance;
class MountedWeaponSeats;
struct InteractProfile;
struct InteractVolume;
struct PointOfInterest;

/// Model matrix `index` of the instance: the transform's root (index 0) or bone matrices,
/// else (index 0 only) the placement. False when the instance has too few.
bool GetModelMatrix(const Instance& instance, uint32_t index, Matrix& out);

/// The world frame of a point of interest on an instance; without a record, the instance's
/// first model matrix (identity when it has none) with no local offset.
void GetPoiFrame(Matrix& out, const PointOfInterest* poi, const Instance& instance);

/// The candidate's frame a volume tests: its second model matrix for point kind 1, else its
/// first; the identity when it has too few.
void GetTestedPoint(Matrix& out, const Instance& candidate, uint32_t pointKind);

/// The bounding radius of the volume's outer zone (0 for an unknown shape).
float GetVolumeReach(const InteractVolume& volume);

/// The inner-zone test (shapes with an inner zone only; false for the others).
bool IsInInnerZone(const InteractVolume& volume, const Instance& owner, const Instance& candidate);
/// The outer-zone test.
bool IsInOuterZone(const InteractVolume& volume, const Instance& owner, const Instance& candidate);
/// True without the facing flag, else whether the candidate faces the point of interest.
bool PassesFacingTest(const InteractVolume& volume, const Instance& owner, const Instance& candidate);
/// True without the line-of-sight flag, else whether nothing stands between them.
bool PassesLineOfSight(const InteractVolume& volume, const Instance& owner, const Instance& candidate);
/// (Inner zone, or outer zone and facing) and line of sight.
bool PassesVolumeTests(const InteractVolume& volume, const Instance& owner, const Instance& candidate);

/// The profile range test: the candidate is its own network master, the profile admits it
/// (busy-gated profiles refuse a busy player, others need `key` among their keys) and both the
/// owner and the point of interest are within reach; a busy player owner refuses.
bool IsInInteractRange(const Instance& candidate, const Instance& owner, const InteractProfile* profile, uint32_t key);

/// The interaction bit of the instance's proxy mask as a profile switches in: cleared for a
/// profile of alignment mode 1, set for mode 2, unchanged otherwise (and without a proxy).
void ApplyProfileProxyBit(Instance& instance, const InteractProfile& profile);
/// Clears the bit as the profile switches out, when forced or when the profile has a mode.
void ClearProfileProxyBit(Instance& instance, const InteractProfile& profile, bool force);
/// Clears the bit as the instance leaves entry `index` of a mounted weapon's seat list, when
/// that seat's proxy word is set; an index outside the list changes nothing.
void ClearEntryProxyBit(const MountedWeaponSeats& list, int32_t index, Instance& instance);

}  // namespace zyn
