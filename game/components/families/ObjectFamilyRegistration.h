#pragma once
// Fills the object-family registry for the game, once at the instance system's start-up after
// the engine's families: the birth hooks and the removal hook, the families of the physics
// components (registered from their own one place), then the game's families in their fixed
// order with this layer's shared words, and the game's named shared-object slots.
//
// A word whose routine belongs to a subsystem not built yet keeps what the record held
// before (the engine's or the physics components' routine, else null); the shared Message
// word fills a word nobody has set, and the settling families take the shared settle routine
// as their post-physics word. Family 2 is registered again, so the game's record
// replaces the engine's.
//
//   zyn::CreateObjectRegistry(); zyn::RegisterUberObjectFamilies(); ...   // the engine's
//   zyn::RegisterObjectFamilies();                                       // the game's

#include <cstdint>

namespace zyn {

/// The game's families, in their order of registration.
inline constexpr uint32_t kGameObjectFamilies[] = {130, 6, 5, 21, 48, 29, 30, 31, 33, 34, 35,
                                                   50, 42, 46, 47, 36, 2, 24, 59, 44, 45};
inline constexpr uint32_t kGameObjectFamilyCount = sizeof(kGameObjectFamilies) / sizeof(kGameObjectFamilies[0]);
/// The game's named shared-object slots, in order.
inline constexpr const char* kGameNamedSlots[] = {"bullet_hit", "bullet_hit_shotgun", "fx_grapple_bling", ""};
inline constexpr uint32_t kGameNamedSlotCount = sizeof(kGameNamedSlots) / sizeof(kGameNamedSlots[0]);

/// What the registration did, for the start-up log.
struct ObjectFamilyRegistration {
  uint32_t familiesBound = 0;                  ///< game families registered
  uint32_t wordsBound = 0;                     ///< their non-null routine words
  uint32_t namedSlots[kGameNamedSlotCount] = {};  ///< the indices the slots got
};

/// Registers the game's hooks, families and named slots; returns what it bound.
ObjectFamilyRegistration RegisterObjectFamilies();
/// The last registration's record.
const ObjectFamilyRegistration& GetObjectFamilyRegistration();

}  // namespace zyn
