/*
 * Keeps the constant description of the menu states in an array whose position is the state's id,
 * so the row order is the numbering and no row stores its own id. One lookup goes from id to row
 * by plain indexing, the other from name to id by scanning the rows, and an id found by the second
 * can be handed to the first once it is known not to be -1. Nothing here changes at run time, so
 * there is no set-up call and no order of calls to keep. A row inserted in the middle renumbers
 * the rows after it, so code that holds ids as numbers would then reach the wrong states.
 */
#include "game/ui/menus/MenuStateTable.h"

#include <cstring>

namespace zyn {
namespace {

// Id 13 has no screen of its own: set-up fills it with a bare state named "counter".
constexpr MenuStateEntry kMenuStateEntries[kMenuStateCount] = {
    {"dtp::MENU_STATE_LEGAL", 66, "menu_mc", kMenuStateNotStackable},
    {"dtp::MENU_STATE_TITLE_SCREEN", -1, nullptr, 0},
    {"dtp::MENU_STATE_PRESS_START", 67, "menu_mc", 0},
    {"dtp::MENU_STATE_PROFILE_LOAD", 67, "State_ProfileLoad_mc", 0},
    {"dtp::MENU_STATE_ATTRACT_MODE", -1, nullptr, 0},
    {"dtp::MENU_STATE_MAIN_MENU", 61, "menu_mc", kMenuStateSharedMovie | kMenuStateKeepsSelection},
    {"dtp::MENU_STATE_EXTRAS", 63, "menu_mc", kMenuStateSharedMovie | kMenuStateKeepsSelection},
    {"dtp::MENU_STATE_OPTIONS", 65, "menu_mc", kMenuStateSharedMovie | kMenuStateKeepsSelection},
    {"dtp::MENU_STATE_CREDITS", 70, "credits_mc", 0},
    {"dtp::MENU_STATE_OPTIONS_CONTROLS", 64, "controls_mc", 0},
    {"dtp::MENU_STATE_OPTIONS_MKB", 43, "Options_MKB_mc", 0},
    {"dtp::MENU_STATE_OPTIONS_CONTROLS_PC", 44, "controls_PC_mc", 0},
    {"dtp::MENU_STATE_OPTIONS_DISPLAY", 64, "display_mc", 0},
    {"counter", -1, nullptr, 0},
    {"dtp::MENU_STATE_IN_GAME_SAVE_SLOT", 98, "save_game_slot_mc", 0},
    {"dtp::MENU_STATE_OPTIONS_GRAPHICS", 99, "GraphicsMenu_mc", 0},
    {"dtp::MENU_STATE_MORVANE", 91, "morvane_mc", 0},
    {"dtp::MENU_STATE_MAIN_MENU_2_MAIN_MENU_MULTIPLAYER", -1, nullptr, kMenuStateNotStackable},
    {"dtp::MENU_STATE_MAIN_MENU_2_SP_GAME", -1, nullptr, 0},
    {"dtp::MENU_STATE_MAIN_MENU_MULTIPLAYER", 62, "menu_mc", kMenuStateSharedMovie | kMenuStateKeepsSelection},
    {"dtp::MENU_STATE_MAIN_MENU_MULTIPLAYER_OLD", -1, nullptr, 0},
    {"dtp::MENU_STATE_LEADERBOARDS", 42, "State_Leaderboards_mc", 0},
    {"dtp::MENU_STATE_TEST", -1, nullptr, 0},
    {"dtp::MENU_STATE_TEST2", -1, nullptr, 0},
    {"dtp::MENU_STATE_COOP", 47, "State_Coop_mc", 0},
    {"dtp::MENU_STATE_CUSTOM_MATCH_MODE", 69, "state_matchmaking_mc", kMenuStateKeepsSelection},
    {"dtp::MENU_STATE_CUSTOM_MATCH_MAP", 69, "state_matchmaking_mc", kMenuStateKeepsSelection},
    {"dtp::MENU_STATE_FIND_MATCH_MODE", 69, "state_matchmaking_mc", kMenuStateKeepsSelection},
    {"dtp::MENU_STATE_FIND_MATCH_RANKING", 69, "state_matchmaking_mc", kMenuStateKeepsSelection},
    {"dtp::MENU_STATE_LEVEL_SELECT", -1, nullptr, 0},
    {"dtp::MENU_STATE_MODE_SELECT", -1, nullptr, 0},
    {"dtp::MENU_STATE_CUSTOM_MATCH_OPTIONS", 51, "state_matchoptions_mc", 0},
    {"dtp::MENU_STATE_SEARCHING", 69, "state_popup_mc", kMenuStateNotStackable},
    {"dtp::MENU_STATE_SEARCH_RESULTS", 47, "State_SearchResults_mc", kMenuStateNotStackable},
    {"dtp::MENU_STATE_LOBBY", 51, "State_Lobby_mc", 0},
    {"dtp::MENU_STATE_CHARACTER_SELECT", -1, nullptr, 0},
    {"dtp::MENU_STATE_EXTRAS_CINEMATICS", 58, "cinematics_mc", 0},
    {"dtp::MENU_STATE_EXTRAS_VIDEOS", 58, "video_gallery_mc", 0},
    {"dtp::MENU_STATE_EXTRAS_CONCEPTS", 58, "concept_art_mc", 0},
    {"dtp::MENU_STATE_EXTRAS_CHARACTER_GALLERY", 58, "character_gallery_mc", 0},
    {"dtp::MENU_STATE_EXTRAS_CREDITS", 58, "credits_mc", 0},
    {"dtp::MENU_STATE_EXTRAS_COSTUMES", 58, nullptr, 0},
    {"dtp::MENU_STATE_EXTRAS_TRUE_SURVIVORS", 58, nullptr, 0},
    {"dtp::MENU_STATE_EXTRAS_CODE", 58, nullptr, 0},
    {"dtp::MENU_STATE_EXTRAS_CHARACTER_SCENE_VIEWER", 58, "CharacterSceneViewer_mc", 0},
    {"dtp::MENU_STATE_EXTRAS_ART_GALLERY", 58, "image_gallery_mc", 0},
    {"dtp::MENU_STATE_EXTRAS_VIDEO_PLAYER", 58, "Video_Player_mc", 0},
    {"dtp::MENU_STATE_CHARACTER_PROFILE", 60, "State_CharacterProfile_mc", 0},
    {"dtp::MENU_STATE_CHARACTER_SELECTION", 60, "State_CharacterSelection_mc", 0},
    {"dtp::MENU_STATE_PAUSE", 8, "clip_mc", kMenuStateReleasesMovieAtOnce},
    {"dtp::MENU_STATE_STATUS_COMPETITIVE", 75, "State_StatusCompetitive_mc", kMenuStateReleasesMovieAtOnce},
    {"dtp::MENU_STATE_STATUS_INDIVIDUAL", 75, "State_StatusIndividual_mc", kMenuStateReleasesMovieAtOnce},
    {"dtp::MENU_STATE_STATUS_COOP", 75, "State_StatusCoop_mc", kMenuStateReleasesMovieAtOnce},
    {"dtp::MENU_STATE_SCORE_RESULTS", 56, "State_CompetitiveResults_mc", 0},
    {"dtp::MENU_STATE_RESULTS_GAME_OVER", 56, "State_CompGameOver", 0},
    {"dtp::MENU_STATE_STREAM_LAYER_DEMO", -1, nullptr, 0},
    {"dtp::MENU_STATE_CALIBRATION_SCREEN", 67, "calibration_mc", 0},
    {"dtp::MENU_STATE_SAFE_FRAME_SCREEN", 67, "safe_frame_mc", 0},
    {"dtp::MENU_STATE_DLC_MOUNT_POST_PROFILE_LOAD", 67, "State_ProfileLoad_mc", 0},
    {"dtp::MENU_STATE_DLC_STORE", 71, "State_DLC_Store_mc", 0},
    {"dtp::MENU_STATE_DLC_ENUMERATE_OFFERS", 71, "State_DLC_EnumerateOffers_mc", kMenuStateNotStackable},
    {"dtp::MENU_STATE_SELECT_SAVE_SLOT", 61, "save_game_slot_mc", kMenuStateSharedMovie},
    {"dtp::MENU_STATE_SELECT_DIFFICULTY", 61, "difficulty_select_mc", kMenuStateSharedMovie},
    {"dtp::MENU_STATE_INTRO_MOVIE", -1, nullptr, 0},
    {"dtp::MENU_STATE_RESULTS_GAME_OVER_INDIVIDUAL", 56, "State_GameOverIndividual_mc", 0},
    {"dtp::MENU_STATE_SCORE_RESULTS_INDIVIDUAL", 56, "State_IndividiualPlayersResults_mc", 0},
    {"dtp::MENU_STATE_WEAPON_LOADOUTS_OVERVIEW", 73, "State_LoadoutOverview_mc", 0},
    {"dtp::MENU_STATE_WEAPON_LOADOUTS_PRIMARY_WEAPON_EDIT_VIEW", 73, "State_LoadoutWeaponEditView_mc", 0},
    {"dtp::MENU_STATE_WEAPON_LOADOUTS_SECONDARY_WEAPON_EDIT_VIEW", 73, "State_LoadoutWeaponEditView_mc", 0},
    {"dtp::MENU_STATE_WEAPON_LOADOUTS_THROWN_EDIT_VIEW", 73, "State_LoadoutAccessoriesEditView_mc", 0},
    {"dtp::MENU_STATE_WEAPON_LOADOUTS_BOOSTER_EDIT_VIEW", 73, "State_LoadoutAccessoriesEditView_mc", 0},
    {"dtp::MENU_STATE_WEAPON_LOADOUTS_RELIC_EDIT_VIEW", 73, "State_LoadoutAccessoriesEditView_mc", 0},
    {"dtp::MENU_STATE_WEAPON_LOADOUTS_SKIN_EDIT_VIEW", 73, "State_LoadoutAccessoriesEditView_mc", 0},
    {"dtp::MENU_STATE_WEAPON_LOADOUT_IN_GAME_SELECTOR", 74, "State_WeaponLoadoutSelector_mc", kMenuStateNotStackable},
    {"dtp::MENU_STATE_ACCOLADES", 87, "State_Accolades_mc", 0},
    {"dtp::MENU_STATE_PLAYER_PROFILE", 88, "State_PlayerProfile_mc", 0},
    {"dtp::MENU_STATE_MORVANE_MEMBERS", 92, "KVR_mc", kMenuStateOverlay},
    {"dtp::MENU_STATE_ROUND_HIGHLIGHTS", 56, "State_RoundHighlights_mc", 0},
    {"dtp::MENU_STATE_MATCH_FOUND", 69, "state_popup_mc", kMenuStateNotStackable},
    {"dtp::MENU_STATE_MATCH_FOUND_QUICK", 62, "state_popup_mc", kMenuStateNotStackable | kMenuStateSharedMovie},
    {"dtp::MENU_STATE_SEARCHING_QUICK", 62, "state_popup_mc", kMenuStateNotStackable | kMenuStateSharedMovie},
    {"dtp::MENU_STATE_CHAPTER_SELECT", 61, "State_ChapterSelect_mc", kMenuStateSharedMovie},
    {"dtp::MENU_STATE_TUTORIAL_SKILLS", 96, "State_TutorialSkills_mc", 0},
    {"dtp::MENU_STATE_MORVANE_VIDEOS", 97, "morvane_videos_mc", 0},
    {"dtp::MENU_STATE_OPTIONS_MATCHMAKING", 64, "matchmaking_mc", 0},
};

}  // namespace

// Indexes the array directly, so the id must already be in range: test it with IsValidMenuStateId,
// above all when it came from FindMenuStateIdByName, which can give -1. The reference is to
// constant static data, so it may be kept for the life of the program. Callers must check the
// fields separately: id 41 has movie 58 but a null clip, and id 1 has movie -1 and a null clip. A
// movie and clip do not identify a state either, as ids 25 to 28 share movie 69 and
// "state_matchmaking_mc".
const MenuStateEntry& GetMenuStateEntry(int32_t id) { return kMenuStateEntries[id]; }

// Scans from id 0 upwards and compares whole names, case included, so the "dtp::" prefix is part
// of what must match. "dtp::MENU_STATE_PAUSE" fails against rows 0 to 48 and returns 49, while
// "MENU_STATE_PAUSE" runs through the 85 rows and returns -1. The bare name "counter" is found
// like the others and gives 13. The cost grows with the id, so a caller that needs the same state
// often does better to keep the id.
int32_t FindMenuStateIdByName(const char* name) {
  // strcmp needs two real strings, so a null name has to be turned away before the loop.
  if (name == nullptr) return -1;
  // The loop trusts that each row up to kMenuStateCount has a name. If the count were raised
  // without adding a row, the array would be filled up with zeroed entries and strcmp would be
  // given a null name, so count and rows must change together. The names are distinct today; with
  // a duplicate, the lower id would win.
  for (int32_t id = 0; id < kMenuStateCount; ++id)
    if (std::strcmp(kMenuStateEntries[id].name, name) == 0) return id;
  // -1 lies outside the valid ids, so it cannot be confused with state 0. It is unrelated to the
  // -1 in a row's movie field, which belongs to a state that does exist.
  return -1;
}

}  // namespace zyn
