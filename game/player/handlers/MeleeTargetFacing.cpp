#include "game/player/handlers/MeleeTargetFacing.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/handlers/attach/AttachPointTarget.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace melee_target_facing {

/// cos(10 degrees): a target within this cone about straight up is not faced.
constexpr float kCosVerticalCone = 0.98480775f;
/// Layer frames are hundredths: the published time is in frames.
constexpr float kFramesPerLayerUnit = 0.01f;
constexpr Vector3 kFacingUp = {0.0f, 0.0f, 1.0f, 0.0f};

Instance* LiveMeleeTarget(const Player& player) {
  if (player.combat == nullptr) return nullptr;
  Instance* target = player.combat->GetSenseTarget(static_cast<int32_t>(PlayerCombat::kMeleeSense));
  return target != nullptr && (target->flags & Instance::kQueuedForRemoval) == 0 ? target : nullptr;
}

}  // namespace melee_target_facing

void Combat_FaceMeleeTarget(StateControl* ctx) {
  using namespace melee_target_facing;
  const Player* player = activity::PlayerOf(ctx);
  Instance* target = player != nullptr ? LiveMeleeTarget(*player) : nullptr;
  if (target == nullptr || ctx->owner == nullptr) return;
  const Vector3& at = ctx->owner->position;
  const Vector3 d = activity::Sub(target->position, at);
  if (!(kCosVerticalCone * std::sqrt(Dot3(d, d)) > d.z)) return;
  // Heading h faces (sin h, -cos h): the turn about z by h faces her forward (0, -1, 0) along d.
  const Quaternion q = Quaternion::FromAxisAngle(kFacingUp, HeadingOf({d.x, d.y, 0.0f, 0.0f}));
  StateAnimLayer* layer = GetStateControlOwner().Layer(*ctx->owner, 0);
  if (layer == nullptr) return;
  const float frames = layer->Length() - layer->CurrentFrame();
  layer->SetMotionTarget(at, q, frames);
  AttachAnimTarget::PublishInputs(*ctx->owner, frames * kFramesPerLayerUnit, at, q);
}

void Combat_FaceMeleeTarget_Update(StateControl* ctx) { Combat_FaceMeleeTarget(ctx); }

}  // namespace zyn
