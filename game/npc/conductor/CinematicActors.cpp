// The cinematic system's special actors as the battle conductor's start-up names them: a
// negative actor id is a player (-1 the first), a sub of -107 to -101 one of her related
// instances, any other sub her character.
#include <cstdint>
#include <iterator>

#include "engine/cinematic/CinematicActorResolver.h"
#include "game/npc/conductor/CinematicActors.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

namespace {

/// The related-instance numbers of subs -107 to -101, in that order.
constexpr int32_t kFirstRelatedSub = -107;
constexpr int32_t kRelatedOfSub[] = {17, 3, 8, 1, 0, 2, 14};

}  // namespace

zyn::Instance* ResolvePlayerCinematicActor(int32_t id, int32_t sub) {
  zyn::Player* player = zyn::GetPlayerList().FindByCineId(id);
  if (player == nullptr) return nullptr;
  const int32_t row = sub - kFirstRelatedSub;
  if (row >= 0 && row < static_cast<int32_t>(std::size(kRelatedOfSub)))
    return player->GetRelatedInstance(kRelatedOfSub[row]);
  return player->instance;
}

void InstallCinematicActorResolver() { zyn::SetCinematicActorResolver(&ResolvePlayerCinematicActor); }
