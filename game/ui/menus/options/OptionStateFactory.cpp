/*
 * Turns an option screen's state id into a newly allocated screen object, passing the id, movie
 * number and panel clip unchanged to the constructor.
 */
#include "game/ui/menus/options/OptionStateFactory.h"

#include "game/ui/MenuLayer.h"
#include "game/ui/menus/options/UiMenuStateControlOptions.h"
#include "game/ui/menus/options/UiMenuStateControls_PC.h"
#include "game/ui/menus/options/UiMenuStateDisplayOptions.h"
#include "game/ui/menus/options/UiMenuStateGraphics.h"
#include "game/ui/menus/options/UiMenuStateMatchmakingOptions.h"
#include "game/ui/menus/options/UiMenuStateOptions.h"
#include "game/ui/menus/options/UiMenuStateOptionsMKB.h"

namespace zyn {

// The caller owns the returned object. Ids are matched one by one and not as a range, so a new
// option screen needs its own case here as well as its include.
std::unique_ptr<UiMenuStateBase> CreateOptionState(int32_t id, int32_t movieNumber, const char* panelClip) {
  switch (id) {
    case kMenuStateOptions: return std::make_unique<UiMenuStateOptions>(id, movieNumber, panelClip);
    case kMenuStateControlOptions: return std::make_unique<UiMenuStateControlOptions>(id, movieNumber, panelClip);
    case kMenuStateDisplayOptions: return std::make_unique<UiMenuStateDisplayOptions>(id, movieNumber, panelClip);
    case kMenuStateOptionsMKB: return std::make_unique<UiMenuStateOptionsMKB>(id, movieNumber, panelClip);
    case kMenuStateOptionsMatchmaking:
      return std::make_unique<UiMenuStateMatchmakingOptions>(id, movieNumber, panelClip);
    case kMenuStateControlsPC: return std::make_unique<UiMenuStateControls_PC>(id, movieNumber, panelClip);
    case kMenuStateOptionsGraphics: return std::make_unique<UiMenuStateGraphics>(id, movieNumber, panelClip);
    // An unknown id is an ordinary answer and not an error, so the caller has to test for null
    // before using the result.
    default: return nullptr;
  }
}

}  // namespace zyn
