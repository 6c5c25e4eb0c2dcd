// The frame's check of what she carries: her states say, through four truths, whether she may
// still hold her carried portable and the object in her other hand; what she may not hold is
// sent the drop message. A portable of kind 2 is also dropped while truth 584 says false.

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "game/player/Player.h"
#include "game/player/handlers/CarriedObjects.h"

namespace zyn {

namespace player_carried_checks {

constexpr EventId kDropEvent = MakeEventId("evObjectDrop");
constexpr uint32_t kMainController = 0;
// Truths of her states: whether she may carry at all (any controller), whether her main
// controller lets her keep the portable and the second object, and whether a portable of
// kind 2 stays held (any controller).
constexpr int16_t kMayCarryEntry = 581;
constexpr int16_t kKeepsPortableEntry = 582;
constexpr int16_t kKeepsSecondEntry = 583;
constexpr int16_t kKeepsKind2Entry = 584;
constexpr int32_t kPortableKind2 = 2;

// A truth that holds when the controller has no value for it (or is not ready).
bool TruthOrTrue(const Player& player, int16_t entry, uint32_t controller) {
  bool truth = true;
  return player.GetStateControlBool(entry, &truth, controller) ? truth : true;
}

void Drop(Instance* carried) {
  if (EventManager* events = GetEventManager()) events->SendMessage(carried, kDropEvent, 0);
}

}  // namespace player_carried_checks

void Player::CheckCarriedObjects() {
  namespace check = player_carried_checks;
  const bool mayCarry = check::TruthOrTrue(*this, check::kMayCarryEntry, kMergedController);
  if (Instance* portable = GetCarriedPortable()) {
    bool drop = !mayCarry || !check::TruthOrTrue(*this, check::kKeepsPortableEntry, check::kMainController);
    bool keepsKind2 = true;
    if (!drop && CarriedPortableKind(*portable) == check::kPortableKind2 &&
        GetStateControlBool(check::kKeepsKind2Entry, &keepsKind2, kMergedController))
      drop = !keepsKind2;
    if (drop) check::Drop(portable);
  }
  if (Instance* second = GetSecondCarriedPortable())
    if (!mayCarry || !check::TruthOrTrue(*this, check::kKeepsSecondEntry, check::kMainController)) check::Drop(second);
}

}  // namespace zyn
