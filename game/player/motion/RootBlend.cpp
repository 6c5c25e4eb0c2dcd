#include "game/player/motion/RootBlend.h"

#include "game/player/services/PlayerAnimationService.h"

namespace zyn {

void RootBlend::Start(Instance& owner, bool force) {
  if (started != 0) return;
  if (force) held = 0;
  if (held != 0) return;
  blend = 0.0f;
  side = 0.0f;
  lastOffset = {};
  correctedOffset = {};
  correctedRotation = {0.0f, 0.0f, 0.0f, 1.0f};
  started = 1;
  GetPlayerAnimation().EnsureBoneController(owner, bone, kControllerKind);
}

void RootBlend::SetWeight(Instance& owner, float w) {
  if (started == 0 && w != 0.0f) Start(owner, false);
  weight = w;
}

void RootBlend::Hold(Instance& owner) {
  if (started == 0) Start(owner, false);
  held = 1;
}

}  // namespace zyn
