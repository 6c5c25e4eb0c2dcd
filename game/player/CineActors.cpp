// The cinematic actor table of the player characters.

#include "game/player/CineActors.h"

#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/PlayerOperations.h"

namespace zyn {
namespace {

struct CineActorRow {
  uint8_t variant;
  int32_t key;
  CineActor actor;
};
// Actor ids are unique across the rows, while slots 1 and 2 recur for each variant.
constexpr CineActorRow kCineActors[] = {{1, 0, {-2, 1}}, {1, 1, {-3, 2}}, {0, 0, {-4, 1}}, {0, 1, {-5, 2}}};

}  // namespace

// Variant 0 with key 1 gives actor -5 in slot 2; without a matching row, out is left untouched.
bool AssignCineActor(uint8_t variant, int32_t key, CineActor* out) {
  for (const CineActorRow& row : kCineActors) {
    if (row.variant != variant || row.key != key) continue;
    *out = row.actor;
    return true;
  }
  return false;
}

Instance* CinematicActorToPlayerInstance(int32_t actorId) {
  for (const CineActorRow& row : kCineActors) {
    if (row.actor.actorId != actorId) continue;
    // Only the slot picks the player, so -2 and -4 both lead to whoever holds slot 1.
    Player* player = GetPlayerList().FindByCineSlot(row.actor.slot);
    return player != nullptr ? player->instance : nullptr;
  }
  return nullptr;
}

}  // namespace zyn
