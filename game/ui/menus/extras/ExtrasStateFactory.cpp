/*
 * Maps a menu state id to a newly built screen object, handing the id, movie number and panel clip
 * on unchanged. Nothing is cached: a second call with the same id builds a second, independent
 * object, owned by the caller.
 */
#include "game/ui/menus/extras/ExtrasStateFactory.h"

#include "game/ui/menus/extras/ExtrasStateIds.h"
#include "game/ui/menus/extras/UiMenuStateArtGallery.h"
#include "game/ui/menus/extras/UiMenuStateCharacterGallery.h"
#include "game/ui/menus/extras/UiMenuStateCharacterSceneViewer.h"
#include "game/ui/menus/extras/UiMenuStateExtras.h"
#include "game/ui/menus/extras/UiMenuStateExtrasGalleries.h"
#include "game/ui/menus/extras/UiMenuStateExtrasScreens.h"
#include "game/ui/menus/extras/UiMenuStateExtrasVideoPlayer.h"
#include "game/ui/menus/extras/UiMenuStateTutorialSkills.h"
#include "game/ui/menus/members/UiMenuStateMorvaneMembers.h"
#include "game/ui/menus/members/UiMenuStateMorvaneVideos.h"
#include "game/ui/menus/members/UiMenuStateSocialOptions.h"

namespace zyn {

std::unique_ptr<UiMenuStateBase> CreateExtrasState(int32_t id, int32_t movieNumber, const char* panelClip) {
  switch (id) {
    // These four ids share one class, so the id passed to the constructor is what tells the
    // objects apart: 41 and 43 both build a UiMenuStateExtras, one holding 41 and the other 43.
    case kMenuStateExtras:
    case kMenuStateExtrasCostumes:
    case kMenuStateExtrasTrueSurvivors:
    case kMenuStateExtrasCode: return std::make_unique<UiMenuStateExtras>(id, movieNumber, panelClip);
    case kMenuStateExtrasCinematics: return std::make_unique<UiMenuStateExtrasCinematics>(id, movieNumber, panelClip);
    case kMenuStateExtrasCredits: return std::make_unique<UiMenuStateExtrasCredits>(id, movieNumber, panelClip);
    // Credits exist under two ids with separate classes: 8 builds this one, 40 the extras one
    // above.
    case kMenuStateCredits: return std::make_unique<UiMenuStateCredits>(id, movieNumber, panelClip);
    case kMenuStateStreamLayerDemo: return std::make_unique<UiMenuStateStreamLayerDemo>(id, movieNumber, panelClip);
    case kMenuStateDlcStore: return std::make_unique<UiMenuStateDLCStore>(id, movieNumber, panelClip);
    case kMenuStateDlcEnumerateOffers:
      return std::make_unique<UiMenuStateDLCEnumerateOffers>(id, movieNumber, panelClip);
    case kMenuStateExtrasSceneViewer:
      return std::make_unique<UiMenuStateCharacterSceneViewer>(id, movieNumber, panelClip);
    case kMenuStateExtrasConcepts: return std::make_unique<UiMenuStateExtrasConcepts>(id, movieNumber, panelClip);
    case kMenuStateExtrasVideos: return std::make_unique<UiMenuStateExtrasVideos>(id, movieNumber, panelClip);
    case kMenuStateExtrasCharacterGallery:
      return std::make_unique<UiMenuStateCharacterGallery>(id, movieNumber, panelClip);
    case kMenuStateExtrasArtGallery: return std::make_unique<UiMenuStateArtGallery>(id, movieNumber, panelClip);
    case kMenuStateExtrasVideoPlayer:
      return std::make_unique<UiMenuStateExtrasVideoPlayer>(id, movieNumber, panelClip);
    case kMenuStateTutorialSkills: return std::make_unique<UiMenuStateTutorialSkills>(id, movieNumber, panelClip);
    case kMenuStatePublisherHub: return std::make_unique<UiMenuStateSocialOptions>(id, movieNumber, panelClip);
    case kMenuStateMembersForm: return std::make_unique<UiMenuStateMorvaneMembers>(id, movieNumber, panelClip);
    case kMenuStatePublisherVideos: return std::make_unique<UiMenuStateMorvaneVideos>(id, movieNumber, panelClip);
    // An id without a case ends here, for example 7, and gives null, so callers must test the
    // result before using it. A new screen needs its id constant, its include and a case above, or
    // it ends here too.
    default: return nullptr;
  }
}

}  // namespace zyn
