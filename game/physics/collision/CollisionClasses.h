#pragma once
// The game's collision classes (the class byte of a physics shape) and the surface types of
// primitives that the class table's filters and handlers test.

#include <cstdint>

namespace zyn::collision_class {

inline constexpr uint8_t kStaticWorld = 0;
inline constexpr uint8_t kInstanceCollision = 1;
inline constexpr uint8_t kLooseObject = 2;
inline constexpr uint8_t kDataProxy = 4;
inline constexpr uint8_t kPlayer = 5;
inline constexpr uint8_t kNpc = 6;
inline constexpr uint8_t kPlant = 7;
inline constexpr uint8_t kNeverSolid = 8;
inline constexpr uint8_t kThrown = 9;

/// Surface types: none, ignores the static world, offensive (7 in the wider tests, 9 always),
/// struck by offensive primitives.
inline constexpr uint8_t kNoSurface = 0;
inline constexpr uint8_t kIgnoresStaticA = 6;
inline constexpr uint8_t kOffensiveWide = 7;
inline constexpr uint8_t kStruck = 8;
inline constexpr uint8_t kOffensive = 9;

}  // namespace zyn::collision_class
