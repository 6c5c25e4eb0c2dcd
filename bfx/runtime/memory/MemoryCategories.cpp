// The middleware's memory categories, registered in one file so that their ids follow
// this order whatever order the linker gives the files.
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {

// Initialisers within one file run from top to bottom, so these ids are consecutive. If no other
// file has registered before, the table's last id is 2, this line takes 3 and kCategoryReplay
// takes 20; a line put in between shifts every id after it.
const uint8_t kCategoryMover = RegisterMemoryCategory("bfxMover");
const uint8_t kCategoryMover3D = RegisterMemoryCategory("bfxMover3D");
const uint8_t kCategoryNavigator = RegisterMemoryCategory("bfxNavigator");
const uint8_t kCategoryPlanner = RegisterMemoryCategory("bfxPlanner");
const uint8_t kCategoryPaths = RegisterMemoryCategory("paths");
const uint8_t kCategoryUnwrappedPaths = RegisterMemoryCategory("upaths");
const uint8_t kCategoryPolylinePaths = RegisterMemoryCategory("ppaths");
const uint8_t kCategoryObstacles = RegisterMemoryCategory("obstacles");
const uint8_t kCategoryDynamicAreas = RegisterMemoryCategory("dynAreas");
const uint8_t kCategoryIslands = RegisterMemoryCategory("islands");
const uint8_t kCategoryCrossGraph = RegisterMemoryCategory("xgraph");
const uint8_t kCategoryPlanner3D = RegisterMemoryCategory("bfxPlanner3D");
const uint8_t kCategoryNBody = RegisterMemoryCategory("NBody");
const uint8_t kCategoryNBodyEndpoints = RegisterMemoryCategory("NBody endpts");
const uint8_t kCategoryNBodyPairs = RegisterMemoryCategory("NBody pairs");
// A const at namespace scope is local to its file unless declared extern first, so a new category
// needs its declaration in the header too.
const uint8_t kCategoryString = RegisterMemoryCategory("String");
const uint8_t kCategorySystem = RegisterMemoryCategory("bfxSystem");
const uint8_t kCategoryReplay = RegisterMemoryCategory("Replay");

}  // namespace bfx
