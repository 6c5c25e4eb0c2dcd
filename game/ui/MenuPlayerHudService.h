#pragma once
// The player's HUD questions answered by the menu manager: a local player entering the world
// takes the HUD record (and opens her weapon select and main HUD), leaving gives it back, and
// the weapon-select block is the record's force-close; a hit on her shows where it came from,
// and her injury shows or flashes her ammunition counter. Installed by the menu manager's set-up.

#include <cstdint>

#include "engine/instance/components/health/PlayerDamageHud.h"
#include "game/player/services/presentation/PlayerHudService.h"
#include "game/player/services/presentation/PlayerInjuryHud.h"
#include "game/ui/hud/HudPlayerMarkers.h"
#include "game/ui/match/HudMatchScores.h"

namespace zyn {

class MenuManagerImpl;

class MenuPlayerHudService final : public PlayerHudService {
 public:
  /// The player's marker on the HUD player's indicators (the multiplayer HUD's states).
  void SetPlayerMarkerState(Instance& player, int32_t state) override;
  void SetWeaponSelectBlock(Instance& player, bool blocked) override;
  void AddPlayer(Instance& player) override;
  void RemovePlayer(Instance& player) override;
};

/// The one service the menu manager installs.
MenuPlayerHudService& GetMenuPlayerHudService();

/// The players' marker states, kept by the menu manager's indicators.
class MenuPlayerMarkers final : public HudPlayerMarkers {
 public:
  void SetPlayerMarkerState(uint32_t playerInstanceId, uint32_t controlInstanceId, int32_t state, bool force) override;
  void FlashVoiceIndicator(uint32_t playerInstanceId, uint32_t controlInstanceId) override;
};

MenuPlayerMarkers& GetMenuPlayerMarkers();

/// A player's scoring on her HUD: a popup waits in her record's queue while another message
/// shows, a new level shows at once, the score list is the main HUD's score indicator.
class MenuHudMatchScores final : public HudMatchScores {
 public:
  void ShowScorePopup(uint32_t markerId, int32_t points, const char* text, int16_t eventId, uint8_t kind) override;
  void SetPlayerLevel(uint32_t markerId, uint32_t level) override;
  void RefreshScores() override;
};

MenuHudMatchScores& GetMenuHudMatchScores();

/// A hit on the record's player: a new damage direction for a player or NPC responsible (3 s, or
/// the listed one's time back), then the direction's events (ShowDamageFrom).
class MenuPlayerDamageHud final : public PlayerDamageHud {
 public:
  void ReportDamage(Instance& player, Instance* responsible, int32_t amount, int32_t damageType) override;
};

MenuPlayerDamageHud& GetMenuPlayerDamageHud();

/// Her injury on the ammunition counter (her weapon panel): an injury shows it, a hit reaction
/// or a cured injury flashes it for 2 s.
class MenuInjuryHud final : public PlayerInjuryHud {
 public:
  explicit MenuInjuryHud(MenuManagerImpl& menus) : menus_(menus) {}
  void FlashWeaponPanel(uint32_t introUniqueId) override;
  void ShowWeaponPanel(uint32_t introUniqueId, bool showAmmunition) override;

 private:
  MenuManagerImpl& menus_;
};

/// The one over the menu manager, which its set-up installs.
MenuInjuryHud& GetMenuInjuryHud();

}  // namespace zyn
