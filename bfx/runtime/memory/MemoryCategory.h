#pragma once
// Middleware memory categories: a one-byte id per name, registered at program start, that
// every middleware allocation carries so the memory manager can keep statistics by who
// asked. Ids 0-2 are built in; each registration takes the next id.
//
//   const uint8_t kMine = bfx::RegisterMemoryCategory("mine");   // static initialisation
//   bfx::GetMemoryManager()->Alloc(64, kMine);

#include <cstdint>

namespace bfx {

/// Built-in categories.
inline constexpr uint8_t kCategoryDefault = 0;
inline constexpr uint8_t kCategoryDebug = 1;
inline constexpr uint8_t kCategoryTemp = 2;
/// Ids the statistics table holds records for (0-254).
inline constexpr uint32_t kMemoryCategoryCount = 255;

/// Takes the next id for `name` (a static string; no duplicate check). Call only during
/// static initialisation, before any thread starts.
uint8_t RegisterMemoryCategory(const char* name);
/// The name registered at `id`, or null for an id not in use.
const char* GetMemoryCategoryName(uint8_t id);
/// The last id in use.
uint8_t GetLastMemoryCategory();

// The runtime's and the modules' categories, registered in this order at program start.
extern const uint8_t kCategoryMover;
extern const uint8_t kCategoryMover3D;
extern const uint8_t kCategoryNavigator;
extern const uint8_t kCategoryPlanner;
extern const uint8_t kCategoryPaths;
extern const uint8_t kCategoryUnwrappedPaths;
extern const uint8_t kCategoryPolylinePaths;
extern const uint8_t kCategoryObstacles;
extern const uint8_t kCategoryDynamicAreas;
extern const uint8_t kCategoryIslands;
extern const uint8_t kCategoryCrossGraph;
extern const uint8_t kCategoryPlanner3D;
extern const uint8_t kCategoryNBody;
extern const uint8_t kCategoryNBodyEndpoints;
extern const uint8_t kCategoryNBodyPairs;
extern const uint8_t kCategoryString;
extern const uint8_t kCategorySystem;
extern const uint8_t kCategoryReplay;

}  // namespace bfx
