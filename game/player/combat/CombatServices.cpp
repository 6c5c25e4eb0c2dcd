/*
 * Holds the combat object's four service slots as function-local statics, built on first use, so a
 * getter also works during another file's static initialization.
 */
#include "game/player/combat/CombatNetwork.h"
#include "game/player/combat/CombatNpcs.h"
#include "game/player/combat/CombatPresentation.h"
#include "game/player/combat/CombatSenses.h"
#include "game/player/senses/PlayerCombatSenses.h"

namespace zyn {

ServiceSlot<CombatNpcs>& CombatNpcsSlot() {
  // Declared before the slot that takes it, so it is built first and destroyed last.
  static LeastCombatNpcs least;
  static ServiceSlot<CombatNpcs> slot(least);
  return slot;
}

ServiceSlot<CombatPresentation>& CombatPresentationSlot() {
  static LeastCombatPresentation least;
  static ServiceSlot<CombatPresentation> slot(least);
  return slot;
}

ServiceSlot<CombatNetwork>& CombatNetworkSlot() {
  static LeastCombatNetwork least;
  static ServiceSlot<CombatNetwork> slot(least);
  return slot;
}

ServiceSlot<CombatSenses>& CombatSensesSlot() {
  static PlayerCombatSenses own;
  // This slot starts from the real senses, the other three from least implementations.
  static ServiceSlot<CombatSenses> slot(own, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
