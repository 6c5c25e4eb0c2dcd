// The world's lighting-zone mix reaches the render front's views through this target,
// installed before the program's entry (the registrations are linked whole).
#include "game/render/GameViewEnvironment.h"

namespace zyn {
namespace {

struct InstallGameViewEnvironment {
  InstallGameViewEnvironment() {
    static GameViewEnvironment environment;
    ViewEnvironmentTargetSlot().Install(environment);
  }
} gInstallGameViewEnvironment;

}  // namespace
}  // namespace zyn
