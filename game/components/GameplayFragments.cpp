#include "game/components/GameplayFragments.h"

namespace zyn {

void GameplayFragment(Instance&, const void*) {}

}  // namespace zyn
