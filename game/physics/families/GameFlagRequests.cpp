#include "game/physics/families/GameFlagRequests.h"

#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/Instance.h"

namespace zyn {

void SetObjectIcon(Instance& object, uint32_t icon, bool set) {
  if (icon >= kObjectIconCount || object.gameFlags == nullptr) return;
  // The icon mask is the low half of the word after the game-flag word.
  const uint32_t bit = 1u << icon;
  uint32_t& mask = object.gameFlags->unusedWord;
  mask = set ? mask | bit : mask & ~bit;
}

void SetObjectTargetingDisabled(Instance& object, bool disabled) {
  if (object.gameFlags == nullptr) return;
  uint32_t& flags = object.gameFlags->gameFlags;
  flags = disabled ? flags | kTargetingDisabledGameFlag : flags & ~kTargetingDisabledGameFlag;
}

}  // namespace zyn
