/*
 * Binds nothing for any instance, so BindSeizeFromReplica always returns false.
 */
#include "game/player/melee/SeizeReplica.h"

namespace zyn {

bool BindSeizeFromReplica(Instance*) { return false; }
void EnsureSeizeBound(Instance*) {}

}  // namespace zyn
