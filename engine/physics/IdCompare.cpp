#include "engine/physics/IdCompare.h"

#include <cstring>

namespace zyn {

bool AreIdsEqual(const void* a, const void* b) { return std::memcmp(a, b, kIdBytes) == 0; }

}  // namespace zyn
