/*
 * Creates the request slot on first use, with the refusing least implementation as its default.
 */
#include "game/net/services/NetSessionRequests.h"

namespace zyn {

ServiceSlot<NetSessionRequests>& NetSessionRequestsSlot() {
  static LeastNetSessionRequests least;
  static ServiceSlot<NetSessionRequests> slot(least);
  return slot;
}

}  // namespace zyn
