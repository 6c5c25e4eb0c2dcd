#include "game/player/activities/markup/MarkupSlide.h"

#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/motion/PlayerMotionState.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace markup_slide {

/// The type byte of a slide markup.
constexpr int8_t kSlideMarkupType = 7;

}  // namespace markup_slide

void MarkupSlide_Update(StateControl* ctx) {
  using namespace activity;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  const Markup* markup = TargetMarkup(*player);
  if (markup == nullptr || markup->GetTypeByte() != markup_slide::kSlideMarkupType) return;
  if (!(TuningFloat(*player, PlayerRecordField::kMarkupSlideLimit) > ctx->work.activity.targetDistance)) return;
  Vector3 along = markup->GetFrameYAt(0.0f);
  // Whichever way the markup's axis points, she is moved along it the upward (or level) way.
  if (along.z < 0.0f) along = Negate(along);
  const Vector3 step = Scale(along, TuningFloat(*player, PlayerRecordField::kMarkupSlideSpeed) * FrameStep());
  player->AddSourceVector(step, kSourceForces);
  player->MoveBy(step, kSourceForces);
}

}  // namespace zyn
