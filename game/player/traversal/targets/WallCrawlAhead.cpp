#include "game/player/traversal/targets/WallCrawlAhead.h"

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/rays/RayHitSurfaces.h"
#include "game/player/markup/MarkupKindTuning.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/climb/WallCrawlMeasures.h"
#include "game/player/conditions/StatusConditionSupport.h"
#include "game/player/handlers/markup/TraversalRays.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/targets/WallCrawlContacts.h"

namespace zyn {

namespace wall_crawl_ahead {

/// Tuning: the heights of the two rays (floats) and the frames ahead of the prediction (byte).
constexpr uint32_t kFirstRayHeight = 2488, kSecondRayHeight = 2492, kFramesAhead = 2496;
/// A jump record with this flag takes no crawl attach ahead.
constexpr uint32_t kNoCrawlAheadJump = 0x10;
/// Surface flags: a crawl surface (a static primitive's, a body's); a static primitive on
/// which she does not crawl unless it is a crawl surface.
constexpr uint32_t kStaticCrawl = 0x400, kBodyCrawl = 128, kStaticNoCrawl = 0x80;

struct AheadHit {
  bool crawl;     ///< marked for crawling
  bool noCrawl;   ///< on a static primitive flagged against crawling
  Vector3 normal;
};

// The ray from the bone now to the bone ahead, raised by the tuning height; false on no hit.
bool CastAhead(Player& player, const Vector3& start, const Vector3& end, uint32_t heightOffset, AheadHit* out) {
  const float height = activity::TuningFloat(player, heightOffset);
  Vector3 from = start, to = end;
  from.z += height;
  to.z += height;
  SimpleRayHit found{};
  if (!RayCastGameWorld(kTraversalProbeMask, from, to, &found, player.instance)) return false;
  const RayHit& hit = found.hit;
  if (hit.kind != kRayHitStatic && hit.kind != kRayHitDynamic) return false;
  out->crawl = RayHitHasSurfaceFlag(hit, kStaticCrawl, kBodyCrawl);
  out->noCrawl = hit.kind == kRayHitStatic && RayHitHasSurfaceFlag(hit, kStaticNoCrawl, 0);
  out->normal = hit.normal;
  return true;
}

}  // namespace wall_crawl_ahead

bool WallCrawl::ProbeAttachAhead(Player& player) {
  using namespace wall_crawl_ahead;
  const MarkupKindTuning* jump = player.candidateTarget.jumpRecord;
  if (player.instance == nullptr || (jump != nullptr && (jump->flags & kNoCrawlAheadJump) != 0) ||
      !VerticalSpeedInWindow(player)) {
    return false;
  }
  Vector3 start, end;
  PredictBonePosition(player, static_cast<float>(player.data.U8(kFramesAhead)), &start, &end);
  AheadHit first{}, second{};
  if (!CastAhead(player, start, end, kFirstRayHeight, &first)) return false;
  if (!first.crawl && (first.noCrawl || !CanAttachToSurface(player, first.normal))) return false;
  if (!CastAhead(player, start, end, kSecondRayHeight, &second)) return false;
  if (second.crawl) return true;
  return !second.noCrawl && CanAttachToSurface(player, second.normal);
}

bool WallCrawl_CanAttachAhead(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  const bool value = status_conditions::CachedTruth(ctx, cache, [ctx] {
    Player* player = activity::PlayerOf(ctx);
    return player != nullptr && WallCrawl::ProbeAttachAhead(*player);
  });
  return StateControl::TestBool(cond, value);
}

}  // namespace zyn
