/*
 * Maps a menu state id to a newly built screen object through one switch, covering the score,
 * status and loadout screens as well as the match screens. Nothing is cached: two calls with the
 * same id give two separate objects, each owned by its caller. The screen headers are included
 * because make_unique needs the complete classes, while callers of this function see only the base
 * type.
 */
#include "game/ui/menus/multiplayer/MultiplayerStateFactory.h"

#include "game/ui/MenuLayer.h"
#include "game/ui/menus/loadouts/UiMenuStateLoadoutsEditViewAccessories.h"
#include "game/ui/menus/loadouts/UiMenuStateLoadoutsEditViewWeapon.h"
#include "game/ui/menus/loadouts/UiMenuStateWeaponLoadoutSelector.h"
#include "game/ui/menus/loadouts/UiMenuStateWeaponLoadoutsOverview.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"
#include "game/ui/menus/multiplayer/UiMenuStateAccolades.h"
#include "game/ui/menus/multiplayer/UiMenuStateCharacterProfile.h"
#include "game/ui/menus/multiplayer/UiMenuStateCharacterSelection.h"
#include "game/ui/menus/multiplayer/UiMenuStateCustomMatchMap.h"
#include "game/ui/menus/multiplayer/UiMenuStateFindMatchRanking.h"
#include "game/ui/menus/multiplayer/UiMenuStateLeaderboards.h"
#include "game/ui/menus/multiplayer/UiMenuStateLobby.h"
#include "game/ui/menus/multiplayer/UiMenuStateMatchFound.h"
#include "game/ui/menus/multiplayer/UiMenuStateMatchMode.h"
#include "game/ui/menus/multiplayer/UiMenuStateMatchOptions.h"
#include "game/ui/menus/multiplayer/UiMenuStateMultiplayerMenu.h"
#include "game/ui/menus/multiplayer/UiMenuStatePlayerProfile.h"
#include "game/ui/menus/multiplayer/UiMenuStateSearchResults.h"
#include "game/ui/menus/multiplayer/UiMenuStateSearching.h"
#include "game/ui/menus/scores/UiMenuStateGameOver.h"
#include "game/ui/menus/scores/UiMenuStateResults.h"
#include "game/ui/menus/scores/UiMenuStateRoundHighlights.h"
#include "game/ui/menus/scores/UiMenuStateStatus.h"

namespace zyn {

// The three arguments go to the chosen constructor unchanged. The object is returned as a pointer
// to UiMenuStateBase, so a class added here must derive from it, and a caller needs that class's
// full definition to destroy the result. A new state needs its include and its case; two ids with
// the same number would not compile, as case labels must differ.
std::unique_ptr<UiMenuStateBase> CreateMultiplayerState(int32_t id, int32_t movieNumber, const char* panelClip) {
  switch (id) {
    case kMenuStateMultiplayerHub: return std::make_unique<UiMenuStateMultiplayerMenu>(id, movieNumber, panelClip);
    // The co-op entry is built directly from the basic match set-up class and has no class of its
    // own name here, so a change to that class reaches this screen too.
    case kMenuStateCoop: return std::make_unique<UiMenuStateBasicMatchSetup>(id, movieNumber, panelClip);
    case kMenuStateFindMatchMode: return std::make_unique<UiMenuStateFindMatchMode>(id, movieNumber, panelClip);
    case kMenuStateFindMatchRanking: return std::make_unique<UiMenuStateFindMatchRanking>(id, movieNumber, panelClip);
    case kMenuStateCustomMatchMode: return std::make_unique<UiMenuStateCustomMatchMode>(id, movieNumber, panelClip);
    case kMenuStateCustomMatchMap: return std::make_unique<UiMenuStateCustomMatchMap>(id, movieNumber, panelClip);
    case kMenuStateMatchOptions: return std::make_unique<UiMenuStateMatchOptions>(id, movieNumber, panelClip);
    case kMenuStateMpCharacterProfile:
      return std::make_unique<UiMenuStateCharacterProfile>(id, movieNumber, panelClip);
    case kMenuStateMpCharacterSelection:
      return std::make_unique<UiMenuStateCharacterSelection>(id, movieNumber, panelClip);
    case kMenuStateMpAccolades: return std::make_unique<UiMenuStateAccolades>(id, movieNumber, panelClip);
    case kMenuStatePlayerProfile: return std::make_unique<UiMenuStatePlayerProfile>(id, movieNumber, panelClip);
    case kMenuStateMpLeaderboards: return std::make_unique<UiMenuStateLeaderboards>(id, movieNumber, panelClip);
    case kMenuStateMpLobby: return std::make_unique<UiMenuStateLobby>(id, movieNumber, panelClip);
    // The normal and the quick search share one class. The id handed to the constructor is what
    // tells the two apart, so it must be passed on as received and not replaced by a fixed
    // constant.
    case kMenuStateSearching:
    case kMenuStateSearchingQuick: return std::make_unique<UiMenuStateSearching>(id, movieNumber, panelClip);
    case kMenuStateSearchResults: return std::make_unique<UiMenuStateSearchResults>(id, movieNumber, panelClip);
    // Paired in the same way as the searching states: both ids give the same class, and each
    // object is built with its own id.
    case kMenuStateMatchFound:
    case kMenuStateMatchFoundQuick: return std::make_unique<UiMenuStateMatchFound>(id, movieNumber, panelClip);
    // The three status screens have separate classes, unlike the paired states above, so a change
    // to one of these cases leaves the other two as they are.
    case kMenuStateStatusCompetitive:
      return std::make_unique<UiMenuStateStatusCompetitive>(id, movieNumber, panelClip);
    case kMenuStateStatusIndividual: return std::make_unique<UiMenuStateStatusIndividual>(id, movieNumber, panelClip);
    case kMenuStateStatusCoop: return std::make_unique<UiMenuStateStatusCoop>(id, movieNumber, panelClip);
    // Results and game over each have a second, individual variant with its own class; the id
    // alone decides which one is built.
    case kMenuStateScoreResults: return std::make_unique<UiMenuStateResults>(id, movieNumber, panelClip);
    case kMenuStateScoreResultsIndividual:
      return std::make_unique<UiMenuStateIndividiualPlayersResults>(id, movieNumber, panelClip);
    case kMenuStateResultsGameOver: return std::make_unique<UiMenuStateGameOver>(id, movieNumber, panelClip);
    case kMenuStateResultsGameOverIndividual:
      return std::make_unique<UiMenuStateIndividualGameOver>(id, movieNumber, panelClip);
    case kMenuStateRoundHighlights: return std::make_unique<UiMenuStateRoundHighlights>(id, movieNumber, panelClip);
    case kMenuStateWeaponLoadoutsOverview:
      return std::make_unique<UiMenuStateWeaponLoadoutsOverview>(id, movieNumber, panelClip);
    // Primary and secondary weapons are edited by one class, so a change made there for one slot
    // shows in the other unless it depends on the id.
    case kMenuStatePrimaryWeaponEditView:
    case kMenuStateSecondaryWeaponEditView:
      return std::make_unique<UiMenuStateLoadoutsEditViewWeapon>(id, movieNumber, panelClip);
    // Four ids fall through to the accessories editor. Giving one of them its own screen means
    // moving its label out of this group, since the labels share the single return.
    case kMenuStateThrownEditView:
    case kMenuStateBoosterEditView:
    case kMenuStateRelicEditView:
    case kMenuStateSkinEditView:
      return std::make_unique<UiMenuStateLoadoutsEditViewAccessories>(id, movieNumber, panelClip);
    case kMenuStateLoadoutSelector:
      return std::make_unique<UiMenuStateWeaponLoadoutSelector>(id, movieNumber, panelClip);
    // An unknown id is an ordinary outcome and not an error: the null lets a caller try elsewhere,
    // and it must be checked before the result is used.
    default: return nullptr;
  }
}

}  // namespace zyn
