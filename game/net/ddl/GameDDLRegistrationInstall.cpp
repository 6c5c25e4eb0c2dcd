// The game's registration reaches the kit's first start through the facade's hook,
// installed before the program's entry (the registrations are linked whole).
#include "game/net/ddl/GameDDLDeclarations.h"

namespace Corvane {
namespace {

struct InstallGameNetDDLRegistration {
  InstallGameNetDDLRegistration() {
    static GameNetDDLRegistration registration;
    GameDDLRegistrationSlot().Install(registration);
  }
} gInstallGameNetDDLRegistration;

}  // namespace
}  // namespace Corvane
