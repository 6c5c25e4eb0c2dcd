#pragma once
// Choosing a spawner markup: the level's spawner markups are the use records of the loaded
// units (their slots the records' spots). A markup is accepted for an anchor (usually a
// player) by one of three distance windows: the one for a markup a player sees, for one in a
// camera's view but hidden, and for one outside every view; then by its reuse time, its
// excluded spawn keys and a free slot or navigable spot.
//
//   SpawnSlot* slot = nullptr;
//   if (SpawnMarkup* markup = FindSpawnMarkup(anchor, proximity, key, false, &slot))
//     SpawnAtMarkup(definition, nullptr, nullptr, unitId, *markup, slot, group);

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/units/UnitAiData.h"

using SpawnMarkup = zyn::UseRecord;
using SpawnSlot = zyn::UseSpot;

/// The distance windows of a markup test, as placements store them (six floats).
struct SpawnProximity {
  float seenMin = 0.0f;  ///< a markup some player sees
  float seenMax = 0.0f;
  float hiddenMin = 0.0f;  ///< in a camera's view but hidden
  float hiddenMax = 0.0f;
  float offscreenMin = 0.0f;  ///< outside every camera's view
  float offscreenMax = 0.0f;
};
static_assert(sizeof(SpawnProximity) == 24 && offsetof(SpawnProximity, offscreenMax) == 20);

/// Rays from the players' cameras test at most this many markups per game-clock millisecond.
inline constexpr uint32_t kSpawnRayTestsPerMs = 5;
/// The sight rays' collision mask and their aim above the markup.
inline constexpr uint32_t kSpawnSightMask = 0xC7A41B83u;
inline constexpr float kSpawnSightRaise = 150.0f;

/// dx² + dy² + v², the vertical difference v counted ten times over beyond 250.
float SpawnDistanceSquared(const zyn::Vector3& anchor, const zyn::Vector3& point);
/// The markup's world position (its unit's origin plus its own; the origin without a unit).
zyn::Vector3 SpawnMarkupPosition(const SpawnMarkup& markup);
/// Where something made at the markup stands: the slot's place and angles, else the markup's.
void SpawnPlace(const SpawnMarkup& markup, const SpawnSlot* slot, zyn::Vector3* outPosition, zyn::Euler* outRotation);
/// The markup is used now: its reuse time and (with a slot) the slot's are stamped.
void MarkSpawnMarkupUsed(SpawnMarkup& markup, SpawnSlot* slot);
/// The last checks of a markup: enabled, its reuse time come, `key` (negative: none) not
/// excluded, and a free slot (written to `outSlot`) or, without slots, a navigable spot.
bool SpawnMarkupUsable(SpawnMarkup& markup, SpawnSlot** outSlot, int32_t key);
/// The whole markup test against the anchor's position and the windows; `requireWord` asks
/// that the markup's required word be set. `outSlot` gets the free slot (null without slots).
bool SpawnMarkupAccepts(SpawnMarkup* markup, const zyn::Vector3& anchor, const SpawnProximity& proximity, int32_t key,
                        bool requireWord, SpawnSlot** outSlot);
/// From a random loaded unit with markups and a random markup in it, the first markup that
/// passes SpawnMarkupAccepts, walking each unit's markups and then the units in turn; null
/// after a full round.
SpawnMarkup* FindSpawnMarkup(const zyn::Vector3& anchor, const SpawnProximity& proximity, int32_t key,
                             bool requireWord, SpawnSlot** outSlot);
