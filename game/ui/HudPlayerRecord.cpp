/*
 * Maps a movie id to the record's field holding that movie's live id, so a caller can read or
 * change it through one pointer.
 */
#include "game/ui/HudPlayerRecord.h"

namespace zyn {

uint32_t* HudPlayerRecord::MovieSlot(int32_t movieId) {
  switch (movieId) {
    case kHudMoviePrompt: return &prompt;
    case kHudMovieActionPrompt: return &actionPrompt;
    case kHudMovieStatusPanel: return &statusPanelMovie;
    case kHudMovieStatusMenu: return &statusMenu;
    case kHudMovieCampsiteSkillsTab: return &skillsTab;
    case kHudMovieCampsiteTravelTab: return &travelTab;
    case kHudMovieCampsiteSalvageTab: return &salvageTab;
    case kHudMovieWorldMap: return &worldMap;
    case kHudMovieCampsiteMain: return &campsiteMain;
    case kHudMovieCampsiteExtra: return &campsiteExtra;
    case kHudMovieWeaponA: return &weaponA;
    // Ids 31 and 32 share one field, as 35 and 49 do below, so a live id stored under one is read
    // back under the other.
    case kHudMovieWeaponB:
    case kHudMovieWeaponBAlias: return &weaponB;
    case kHudMovieWeaponSelect:
    case kHudMovieWeaponSelectOnline: return &weaponSelect;
    case kHudMovieReticle: return &reticle;
    case kHudMovieAmmoCounter: return &ammoCounter;
    case kHudMovieReload: return &reload;
    case kHudMovieSkillsPanel: return &skillsPanel;
    case kHudMovieTravelPanel: return &travelPanel;
    case kHudMovieSalvagePanel: return &salvagePanel;
    case kHudMovieMarkers: return &markers;
    case kHudMovieInstinct: return &instinct;
    case kHudMovieTutorial: return &tutorial;
    case kHudMovieMain: return &mainHud;
    // Group id 28 has no field of its own, and ids 55 and 57 keep their movies in arrays, so
    // callers must test for null.
    default: return nullptr;
  }
}

}  // namespace zyn
