#include "net/objects/protocol/JoinSide.h"

#include <vector>

#include "net/objects/protocol/ObjDupMessages.h"

namespace Corvane {

bool LeastJoinSide::ReadWelcome(ByteStream& in, bool /*parseTree*/) {
  std::vector<StationEntry> stations;
  return ReadStationList(in, stations);
}

zyn::ServiceSlot<JoinSide>& JoinSideSlot() {
  static LeastJoinSide least;
  static zyn::ServiceSlot<JoinSide> slot(least);
  return slot;
}

}  // namespace Corvane
