/*
 * Places her on a ladder rung, feeds the target markup's length to the animation layer, and
 * answers whether a step up or down the ladder is possible. Each function starts from the state
 * control, takes the player and her target from it, and reads its distances from her record on
 * every call. The exit handler and the step check share one rung index, taken from her height and
 * counted from 0 at the top, so larger means lower.
 */
#include "game/player/climb/LadderHandlers.h"

#include <algorithm>

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/climb/LadderGeometry.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {

using activity::AddScaled;
using activity::Sub;

constexpr uint32_t kAlignSource = kSourceForces;
// The target lengths that give entry 9's blend 0 and 1.
constexpr uint32_t kShortLength = 2440, kLongLength = 2444;
constexpr uint32_t kFirstBlend = 1, kSecondBlend = 2;
// The step probes, climbing up and down: length, forward offset, start height (16-bit each).
struct StepProbeOffsets {
  // These are byte offsets into her record, not distances; StepCheck reads the values there and
  // turns the length's sign round for the down probe.
  uint32_t length, forward, height;
};
constexpr StepProbeOffsets kUpProbe = {2334, 2336, 2338};
constexpr StepProbeOffsets kDownProbe = {2340, 2342, 2344};

}  // namespace

void Ladder_AlignToRung_Exit(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || player->instance == nullptr) return;
  const Markup* ladder = player->GetTarget();
  if (ladder == nullptr) return;
  const LadderRails r = Ladder::GetRails(*ladder);
  const Vector3 n = MarkupGeometry::GetFirstSegmentNormal(*ladder);
  const int32_t rung = MarkupGeometry::RungIndexAtHeight(*player, *ladder, player->instance->position.z);
  // With a spacing of 30 and an offset of 10, rung 4 lies 130 down the rail and rung -1 lies 20
  // above the top.
  const float along = activity::TuningFloat(*player, Ladder::kRungSpacing) * static_cast<float>(rung) +
                      activity::TuningFloat(*player, Ladder::kFirstRungOffset);
  Vector3 q = AddScaled(AddScaled(r.top, r.down, along), r.width, 0.5f);
  q = AddScaled(q, n, -activity::TuningFloat(*player, Ladder::kStandOff));
  // Taken before she moves, since both calls below need the same vector.
  const Vector3 d = Sub(q, player->instance->position);
  player->AddSourceVector(d, kAlignSource);
  player->MoveBy(d, kAlignSource);
}

void Markup_LengthBlend_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  const Markup* target = player->GetTarget();
  StateAnimLayer* layer = ctx->Layer();
  if (target == nullptr || layer == nullptr) return;
  const float shortLength = activity::TuningFloat(*player, kShortLength);
  const float longLength = activity::TuningFloat(*player, kLongLength);
  float x = 0.0f;
  if (longLength != shortLength) {
    // With tuning lengths of 100 and 300, a segment of 150 gives 0.25; the check above keeps equal
    // lengths from dividing by zero.
    x = std::clamp((MarkupGeometry::SegmentLength(*target, 0) - shortLength) / (longLength - shortLength), 0.0f, 1.0f);
  }
  layer->SetParameter(kFirstBlend, x);
  layer->SetParameter(kSecondBlend, target->attached != 0 ? 1.0f : 0.0f);
}

namespace Ladder {

uint32_t StepCheck(StateControl* ctx, int32_t direction) {
  if (direction != kStepUp && direction != kStepDown) return 0;
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || player->instance == nullptr) return 0;
  Instance& owner = *player->instance;
  const bool up = direction == kStepUp;
  uint32_t result = 0;
  if (const Markup* ladder = player->GetTarget(); ladder != nullptr) {
    const int32_t rung = MarkupGeometry::RungIndexAtHeight(*player, *ladder, owner.position.z);
    const int32_t lowest = MarkupGeometry::GetSubdivisionCount(*player, *ladder) -
                           static_cast<int32_t>(player->data.U8(kUntargetableRungs));
    // With 12 subdivisions and 3 untargetable rungs the lowest is 9, the same limit RungCorrection
    // uses: going down, rung 8 may go on and rung 9 is the end.
    if (up ? rung <= 0 : rung >= lowest) result = kStepAtEnd;
  }
  const StepProbeOffsets& at = up ? kUpProbe : kDownProbe;
  const float length = static_cast<float>(activity::TuningI16(*player, at.length)) * (up ? 1.0f : -1.0f);
  if (length == 0.0f) return result;
  const float height = activity::TuningI16(*player, at.height);
  // Her frame moved forward by the probe's offset; the probe keeps what it meets as her
  // contact normal.
  Matrix frame;
  frame.SetIdentity();
  owner.GetWorldMatrix(frame);
  const Vector3 base = AddScaled(owner.position, activity::ForwardOf(owner), activity::TuningI16(*player, at.forward));
  // Only the position is replaced; the frame keeps her rotation.
  frame.m[3][0] = base.x;
  frame.m[3][1] = base.y;
  frame.m[3][2] = base.z;
  // A result equal to the requested end counts as a free way, so both sides use the same sum.
  // Starting at 100 with a length of 40, 140 is free and 125 is blocked; going down, the end is
  // 60.
  if (player->ProbeAlongZ(frame, height, height + length) != height + length) {
    // Blocked replaces the end flag instead of joining it, so callers get one flag at a time.
    result = up ? kStepBlockedAbove : kStepBlockedBelow;
  }
  return result;
}

}  // namespace Ladder
}  // namespace zyn
