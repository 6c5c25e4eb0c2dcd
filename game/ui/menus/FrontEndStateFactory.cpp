/*
 * Turns a screen id into a newly made menu state that the caller owns. The front end's own ids are
 * matched by a switch, and the rest are offered to the option, multiplayer and extras factories in
 * turn. Every state receives the same id, movie number and panel clip, whichever branch makes it.
 * Nothing is kept between calls, so asking twice for one id makes two separate states.
 */
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/UiMenuStateChapterSelect.h"
#include "game/ui/menus/UiMenuStateFrontEnd.h"
#include "game/ui/menus/UiMenuStateInGameSaveSlot.h"
#include "game/ui/menus/UiMenuStateMainMenu.h"
#include "game/ui/menus/UiMenuStatePause.h"
#include "game/ui/menus/UiMenuStateSelectDifficulty.h"
#include "game/ui/menus/UiMenuStateSelectSaveSlot.h"
#include "game/ui/menus/extras/ExtrasStateFactory.h"
#include "game/ui/menus/multiplayer/MultiplayerStateFactory.h"
#include "game/ui/menus/options/OptionStateFactory.h"

namespace zyn {

// An id listed here never reaches the other factories, so a new front-end screen needs its own
// case above the default.
std::unique_ptr<UiMenuStateBase> CreateFrontEndState(int32_t id, int32_t movieNumber, const char* panelClip) {
  switch (id) {
    case kMenuStateLegal: return std::make_unique<UiMenuStateLegalScreen>(id, movieNumber, panelClip);
    case kMenuStateTitleScreen: return std::make_unique<UiMenuStateTitleScreen>(id, movieNumber, panelClip);
    case kMenuStatePressStart: return std::make_unique<UiMenuStatePressStart>(id, movieNumber, panelClip);
    case kMenuStateProfileLoad: return std::make_unique<UiMenuStateProfileLoad>(id, movieNumber, panelClip);
    case kMenuStateMainMenu: return std::make_unique<UiMenuStateMainMenu>(id, movieNumber, panelClip);
    case kMenuStateAttractMode: return std::make_unique<UiMenuStateAttractMode>(id, movieNumber, panelClip);
    case kMenuStateMain2Game: return std::make_unique<UiMenuStateMain2Game>(id, movieNumber, panelClip);
    case kMenuStateCalibration: return std::make_unique<UiMenuStateDisplayCalibration>(id, movieNumber, panelClip);
    case kMenuStateSafeFrame: return std::make_unique<UiMenuStateDisplaySafeFrame>(id, movieNumber, panelClip);
    case kMenuStateMountDlc: return std::make_unique<UiMenuStateMountDLC>(id, movieNumber, panelClip);
    case kMenuStateSelectSaveSlot: return std::make_unique<UiMenuStateSelectSaveSlot>(id, movieNumber, panelClip);
    case kMenuStateSelectDifficulty: return std::make_unique<UiMenuStateSelectDifficulty>(id, movieNumber, panelClip);
    case kMenuStateChapterSelect: return std::make_unique<UiMenuStateChapterSelect>(id, movieNumber, panelClip);
    case kMenuStateInGameSaveSlot: return std::make_unique<UiMenuStateInGameSaveSlot>(id, movieNumber, panelClip);
    case kMenuStatePause: return std::make_unique<UiMenuStatePause>(id, movieNumber, panelClip);
    case kMenuStateIntroMovie: return std::make_unique<UiMenuStateIntroMovie>(id, movieNumber, panelClip);
    default:
      // Each factory signals an id it does not make with null, and the first state found is
      // returned. If two factories made the same id, the earlier one would win.
      if (std::unique_ptr<UiMenuStateBase> option = CreateOptionState(id, movieNumber, panelClip)) return option;
      if (std::unique_ptr<UiMenuStateBase> match = CreateMultiplayerState(id, movieNumber, panelClip)) return match;
      // The last factory's answer is returned unchecked, so an id it does not make either can come
      // back as null.
      return CreateExtrasState(id, movieNumber, panelClip);
  }
}

}  // namespace zyn
