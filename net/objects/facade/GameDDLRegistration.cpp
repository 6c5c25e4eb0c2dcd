#include "net/objects/facade/GameDDLRegistration.h"

namespace Corvane {

zyn::ServiceSlot<GameDDLRegistration>& GameDDLRegistrationSlot() {
  static LeastGameDDLRegistration least;
  static zyn::ServiceSlot<GameDDLRegistration> slot(least);
  return slot;
}

void RegisterGameDDLDeclarations() { GameDDLRegistrationSlot().Get().RegisterDeclarations(); }

}  // namespace Corvane
