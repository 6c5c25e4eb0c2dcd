#pragma once
// Store achievements by achievement id: the award ids that have one map to the store's
// indexes 0 to 49, named "NEW_ACHIEVEMENT_<index / 32 + 2>_<index mod 32>".
//
//   char name[zyn::kStoreAchievementNameBytes];
//   if (zyn::MakeStoreAchievementName(zyn::GetStoreAchievementIndex(id), name)) ...

#include <cstdint>

namespace zyn {

constexpr uint32_t kStoreAchievementNameBytes = 64;
/// The achievement ids a store achievement may have.
constexpr uint32_t kFirstStoreAchievementId = 56;
constexpr uint32_t kLastStoreAchievementId = 130;

/// The store index of an achievement id; -1 when it has none.
int32_t GetStoreAchievementIndex(uint32_t achievementId);
/// Writes the store name of an index into name (64 bytes); false for an index out of 0..49.
bool MakeStoreAchievementName(int32_t index, char (&name)[kStoreAchievementNameBytes]);
/// The store achievements the store reports as achieved.
uint32_t CountUnlockedStoreAchievements();

}  // namespace zyn
