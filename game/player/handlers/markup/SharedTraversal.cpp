/*
 * Gathers small calculations on the player's target point, grapple slots and animation root
 * motion. ProbeWallAhead and GetGrappleTargetSlot work from the ledge or player state behind the
 * control, while the animation helpers read a layer's root translation. The wall mark is the one
 * piece of player state written here.
 */
#include "game/player/handlers/markup/SharedTraversal.h"

#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/handlers/markup/TraversalRays.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace shared_traversal {

using namespace activity;

/// Entry 368 names the grapple target slot (2 to 4; the first otherwise).
constexpr int16_t kEntryGrappleSlot = 368;
constexpr int32_t kFirstNamedSlot = 2;
/// The ladder flag of a markup's flag word; the tuning's rung spacing.
constexpr uint32_t kLadderFlag = 0x400000;
constexpr uint32_t kRungSpacing = 2308;
/// A layer's lengths and frames are in hundredths of a frame.
constexpr float kRateHundredths = 100.0f;

}  // namespace shared_traversal

using namespace shared_traversal;

bool ProbeWallAhead(TraversalRayHit* hit, const WallProbe& probe, float x, StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  const Vector3 f = ForwardOf(*ctx->owner);
  Vector3 start = AddScaled(player->targetPoint, f, -x);
  start.z += probe.height;
  // Adding x makes up for the start lying behind the target point. With x 30 and a back distance
  // of 50 the ray is 80 long; a wall 20 past the target is 50 from the start, which is near for a
  // limit of 60.
  const Vector3 end = AddScaled(start, f, probe.backDistance + x);
  // A miss leaves the earlier wall mark in place, so the mark is meaningful only after a true
  // return.
  if (!CastTraversalRay(ctx->owner, start, end, kTraversalProbeMask, hit)) return false;
  const float dx = hit->point.x - start.x, dy = hit->point.y - start.y;
  player->wallProbeMark = std::sqrt(dx * dx + dy * dy) >= probe.nearLimit ? kWallProbeFar : kWallProbeNear;
  return true;
}

GrappleTargetSlot* GetGrappleTargetSlot(const StateControl* ctx) {
  LedgeActivityState* ledge = GetLedgeState(ctx);
  if (ledge == nullptr) return nullptr;
  // Slot names count from one and the array from zero, so 2 becomes index 1. The default 0 becomes
  // -1, fails the range test and falls back to the first slot, whose valid field is not checked.
  const int32_t named = ReadInt(ctx, kEntryGrappleSlot, 0) - kFirstNamedSlot + 1;
  if (named >= 1 && named < static_cast<int32_t>(LedgeActivityState::kGrappleSlots) && ledge->grapple[named].valid != 0)
    return &ledge->grapple[named];
  return &ledge->grapple[0];
}

bool IsNearAlongLine(const Vector3& point, const Vector3& origin, const Vector3& direction) {
  constexpr float kNearAlong = 100.0f;
  return std::fabs(Dot3(Sub(origin, point), direction)) <= kNearAlong;
}

int32_t RungIndexForAnimation(const StateControl* ctx, const Markup* ladder) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr || ladder == nullptr || (ladder->flags & kLadderFlag) == 0) return 0;
  float z = ctx->owner->position.z;
  if (StateAnimLayer* layer = ctx->Layer()) {
    const float rise = layer->RootTranslation().z;
    const float half = TuningFloat(*player, kRungSpacing) * 0.5f;
    // With rungs 40 apart, a climbing animation at z 100 looks up the rung at 120 and a descending
    // one at 80. No vertical motion leaves the height as it is.
    if (rise > 0.0f) z += half;
    if (rise < 0.0f) z -= half;
  }
  return MarkupGeometry::RungIndexAtHeight(*player, *ladder, z);
}

float GetCurrentAnimForwardRate(StateAnimLayer& layer) {
  const float length = layer.Length();
  const float r = -layer.RootTranslation().y;
  // A translation of -120 in y over a length of 3000 gives 120 * 100 / 3000 = 4. The length test
  // also avoids dividing by zero.
  return length > 0.0f ? r * kRateHundredths / length : r;
}

}  // namespace zyn
