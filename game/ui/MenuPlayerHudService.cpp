/*
 * Adapts the game's player, marker, score, damage and injury calls to the menu manager, passing
 * instances on as unique ids where the manager wants ids. Two paths look up the player's HUD
 * record first: a marker change needs to know whose HUD to draw on, and a damage report is dropped
 * unless the record is the player's own. Each getter returns one static object built at its first
 * call.
 */
#include "game/ui/MenuPlayerHudService.h"

#include "engine/instance/Instance.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/hud/HudPlayerMarkers.h"

namespace zyn {

void MenuPlayerHudService::SetPlayerMarkerState(Instance& player, int32_t state) {
  // The record found for this player may name another one as its HUD player, so the HUD's id and
  // the marked player's id are passed on separately.
  const uint32_t hudPlayer = GetMenuManagerImpl().GetPlayerHud(player.uniqueId).playerInstanceId;
  // The change goes through the marker interface and not straight to the menu manager, so
  // whichever marker object is in force receives it. It is sent unforced.
  GetHudPlayerMarkers().SetPlayerMarkerState(hudPlayer, player.uniqueId, state, false);
}

void MenuPlayerHudService::SetWeaponSelectBlock(Instance& player, bool blocked) {
  GetMenuManagerImpl().ForceCloseWeaponSelect(player.uniqueId, blocked);
}

void MenuPlayerHudService::AddPlayer(Instance& player) { GetMenuManagerImpl().AddHudRecord(player); }

void MenuPlayerHudService::RemovePlayer(Instance& player) { GetMenuManagerImpl().ReleaseHudRecord(player); }

MenuPlayerHudService& GetMenuPlayerHudService() {
  static MenuPlayerHudService service;
  return service;
}

void MenuPlayerMarkers::SetPlayerMarkerState(uint32_t playerInstanceId, uint32_t controlInstanceId, int32_t state,
                                             bool force) {
  GetMenuManagerImpl().SetPlayerMarkerState(playerInstanceId, controlInstanceId, state, force);
}

void MenuPlayerMarkers::FlashVoiceIndicator(uint32_t playerInstanceId, uint32_t controlInstanceId) {
  GetMenuManagerImpl().FlashVoiceIndicator(playerInstanceId, controlInstanceId);
}

MenuPlayerMarkers& GetMenuPlayerMarkers() {
  static MenuPlayerMarkers markers;
  return markers;
}

void MenuHudMatchScores::ShowScorePopup(uint32_t markerId, int32_t points, const char* text, int16_t eventId,
                                        uint8_t kind) {
  GetMenuManagerImpl().DisplayXPQueued(markerId, points, text, eventId, kind);
}

void MenuHudMatchScores::SetPlayerLevel(uint32_t markerId, uint32_t level) {
  GetMenuManagerImpl().ShowLevelUp(markerId, level);
}

void MenuHudMatchScores::RefreshScores() { GetMenuManagerImpl().UpdateScoreIndicator(); }

MenuHudMatchScores& GetMenuHudMatchScores() {
  static MenuHudMatchScores scores;
  return scores;
}

// The amount and the damage type are unnamed because neither affects what is shown; only the
// player and the one responsible count.
void MenuPlayerDamageHud::ReportDamage(Instance& player, Instance* responsible, int32_t, int32_t) {
  MenuManagerImpl& menus = GetMenuManagerImpl();
  if (menus.GetPlayerHud(player.uniqueId).playerInstanceId != player.uniqueId) return;  // not a HUD player
  // The direction is listed before its events are sent, so ShowDamageFrom runs with the hit
  // already recorded.
  menus.AddDamageDirection(player.uniqueId, responsible);
  menus.ShowDamageFrom(player.uniqueId, responsible);
}

MenuPlayerDamageHud& GetMenuPlayerDamageHud() {
  static MenuPlayerDamageHud hud;
  return hud;
}

void MenuInjuryHud::FlashWeaponPanel(uint32_t introUniqueId) { menus_.FlashAmmoCounter(introUniqueId); }

void MenuInjuryHud::ShowWeaponPanel(uint32_t introUniqueId, bool showAmmunition) {
  menus_.ShowAmmoCounterFor(introUniqueId, showAmmunition);
}

MenuInjuryHud& GetMenuInjuryHud() {
  // The manager is fetched once, at the first call, and kept by reference, whereas the other
  // classes here fetch it on each call. It must therefore outlive this object.
  static MenuInjuryHud hud(GetMenuManagerImpl());
  return hud;
}

}  // namespace zyn
