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

void MenuPlayerDamageHud::ReportDamage(Instance& player, Instance* responsible, int32_t, int32_t) {
  MenuManagerImpl& menus = GetMenuManagerImpl();
  if (menus.GetPlayerHud(player.uniqueId).playerInstanceId != player.uniqueId) return;  // not a HUD player
  menus.AddDamageDirection(player.uniqueId, responsible);
  menus.ShowDamageFrom(player.uniqueId, responsible);
}

MenuPlayerDamageHud& GetMenuPlayerDamageHud() {
  static MenuPlayerDamageHud hud;
  return hud;
}

}  // namespace zyn
