/*
 * Keeps one shared slot over the least answers; as local statics, they are built first and outlive
 * the slot.
 */
#include "game/ui/menus/extras/UiSkillScreenServices.h"

namespace zyn {

ServiceSlot<UiSkillScreenServices>& UiSkillScreenServicesSlot() {
  static LeastUiSkillScreenServices least;
  static ServiceSlot<UiSkillScreenServices> slot(least);
  return slot;
}

UiSkillScreenServices& GetUiSkillScreenServices() { return UiSkillScreenServicesSlot().Get(); }

}  // namespace zyn
