#include "game/shell/objectmodel/GameMatchNeighbour.h"

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/components/neighbours/MatchNeighbour.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

namespace zyn {

namespace {

// Offline answers for everything but the capture request's player look-up, which the player
// list can give now.
class GameMatchNeighbour final : public LeastMatchNeighbour {
 public:
  // The intro unique id is compared sign-extended, as the request carries it.
  Instance* FindPlayerByIntroId(int64_t id) override {
    PlayerList& players = GetPlayerList();
    for (uint32_t i = 0; i < players.Count(); ++i) {
      Instance* instance = players.At(i).instance;
      if (instance != nullptr && static_cast<int64_t>(static_cast<int32_t>(instance->uniqueId)) == id) return instance;
    }
    return nullptr;
  }
};

}  // namespace

void InstallGameMatchNeighbour() {
  static GameMatchNeighbour match;
  MatchNeighbourSlot().Install(match);
}

}  // namespace zyn
