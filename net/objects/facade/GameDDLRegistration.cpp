/*
 * Sets up a slot whose default registers nothing; the product tag is set before the declarations
 * are registered, both from the registration installed at the call.
 */
#include "net/objects/facade/GameDDLRegistration.h"

#include "net/kit/session/KitSettings.h"

namespace Corvane {

zyn::ServiceSlot<GameDDLRegistration>& GameDDLRegistrationSlot() {
  static LeastGameDDLRegistration least;
  static zyn::ServiceSlot<GameDDLRegistration> slot(least);
  return slot;
}

void RegisterGameDDLDeclarations() {
  GameDDLRegistration& registration = GameDDLRegistrationSlot().Get();
  SetProductTag(registration.GetProductName());
  registration.RegisterDeclarations();
}

}  // namespace Corvane
