/*
 * Creates the sight-query slot on first use; by default every line is clear.
 */
#include "game/npc/NpcSightQueries.h"

namespace zyn {

ServiceSlot<NpcSightQueries>& NpcSightQueriesSlot() {
  static LeastNpcSightQueries least;
  static ServiceSlot<NpcSightQueries> slot(least);
  return slot;
}

}  // namespace zyn
