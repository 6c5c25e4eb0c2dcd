/*
 * Holds the matchmaking services in force, starting with the least ones.
 */
#include "game/net/session/matching/MatchmakingServices.h"

namespace zyn {

ServiceSlot<MatchmakingServices>& MatchmakingServicesSlot() {
  static LeastMatchmakingServices least;
  static ServiceSlot<MatchmakingServices> slot(least);
  return slot;
}

}  // namespace zyn
