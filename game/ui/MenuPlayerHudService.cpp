#include "game/ui/MenuPlayerHudService.h"

#include "engine/instance/Instance.h"
#include "game/ui/MenuManagerImpl.h"

namespace zyn {

void MenuPlayerHudService::SetWeaponSelectBlock(Instance& player, bool blocked) {
  GetMenuManagerImpl().ForceCloseWeaponSelect(player.uniqueId, blocked);
}

void MenuPlayerHudService::AddPlayer(Instance& player) { GetMenuManagerImpl().AddHudRecord(player); }

void MenuPlayerHudService::RemovePlayer(Instance& player) { GetMenuManagerImpl().ReleaseHudRecord(player); }

MenuPlayerHudService& GetMenuPlayerHudService() {
  static MenuPlayerHudService service;
  return service;
}

}  // namespace zyn
