/*
 * Holds a crawling player against a wall by reading her probes and correcting her position and
 * rotation. WallCrawl_PlaceOnWall sets her on a wall from a single hit in one go,
 * WallCrawl_StepProbes is the state callback that eases her along it and refreshes her permitted
 * directions, and WallCrawl_StickToSurface corrects distance without turning her. They share
 * player.wallCrawl: the step falls back on the normal and point stored there when its probes find
 * nothing. Probes are cast from an origin the step sets, so that comes before its reads.
 */
#include "game/player/climb/WallCrawlSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/ActivityWorkArea.h"
#include "game/player/climb/WallCrawlMeasures.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/motion/PlayerMotionState.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace wall_crawl_surface {

using namespace activity;
namespace Permit = WallCrawlPermission;

/// Entries: the wanted distance to the surface, the probe origin's height, measuring,
/// orienting, stopping a slide off the bottom.
constexpr int16_t kWantedDistance = 134, kOriginHeight = 135, kMeasure = 124, kOrient = 125, kStopSlide = 570;
constexpr float kStickDistance = 30.0f, kStepDistance = 28.81f, kDefaultOriginHeight = 50.0f;
/// The stick's largest correction a frame and the error it leaves alone.
constexpr float kStickLimit = 10.0f, kStickDeadZone = 0.5f;
/// Tuning (16-bit element indices): the stick probes (first pair: upper material; second:
/// lower); the step's main, side, bottom, edge, upper and lower probes; the placement height.
namespace Field = PlayerRecordField;
constexpr uint32_t kStickProbes[4] = {Field::kCrawlStickProbes, Field::kCrawlStickProbes + 2, Field::kCrawlStickProbes + 4,
                                      Field::kCrawlStickProbes + 6};
constexpr uint32_t kMainProbe = Field::kCrawlMainProbe;
constexpr uint32_t kSideProbes[2] = {Field::kCrawlSideProbes, Field::kCrawlSideProbes + 2};
constexpr uint32_t kBottomProbes[2] = {Field::kCrawlBottomProbes, Field::kCrawlBottomProbes + 2};
constexpr uint32_t kEdgeProbes[4] = {Field::kCrawlEdgeProbes, Field::kCrawlEdgeProbes + 2, Field::kCrawlEdgeProbes + 4,
                                     Field::kCrawlEdgeProbes + 6};
constexpr uint32_t kUpperProbes[2] = {Field::kCrawlUpperProbes, Field::kCrawlUpperProbes + 2};
constexpr uint32_t kLowerProbes[2] = {Field::kCrawlLowerProbes, Field::kCrawlLowerProbes + 2};
constexpr uint32_t kPlacementHeight = Field::kCrawlPlacementHeight;
/// The placement's passes over the edge probes.
constexpr int kPlacementPasses = 2;
constexpr const char* kSlideStopLabel = "WallCrawl slide off bottom: stop!";
constexpr Vector3 kCrawlUp = {0.0f, 0.0f, 1.0f, 0.0f};

int32_t CrawlIndex(const Player& player, uint32_t offset) { return player.data.U16(offset); }

// Divides by count, so callers check for a zero count first.
Vector3 CrawlAverage(const Vector3& sum, float count) { return Scale(sum, 1.0f / count); }

// The side and third axes of a surface normal: s across it, t up along it.
void CrawlSurfaceAxes(const Vector3& n, Vector3* s, Vector3* t) {
  *s = NormalOrZero(Cross(n, kCrawlUp));
  *t = NormalOrZero(Cross(*s, n));
}

// Passes the same delta and source to both calls, so the vector booked for a source matches the
// movement made under it. Position corrections here go through this function.
void MoveOnWall(Player& player, const Vector3& delta, uint32_t source) {
  player.AddSourceVector(delta, source);
  player.MoveBy(delta, source);
}

// Turns her by `t` of the way from her rotation toward the frame's.
void TurnTowardWall(Player& player, Instance& owner, const Matrix& frame, float t) {
  Matrix now;
  owner.GetWorldMatrix(now);
  Quaternion from, to, blended;
  QuaternionFromMatrix(&from, now);
  QuaternionFromMatrix(&to, frame);
  QuaternionSlerp(&blended, from, to, t);
  Matrix m;
  QuaternionToMatrix(&m, blended);
  Euler angles;
  // The angles are extracted in the owner's own rotation order; in another order, subtracting them
  // component by component would mix different axes.
  MatrixToEuler(&angles, m, owner.rotation.order);
  const Euler& r = owner.rotation;
  // RotateBy takes a change, not a final rotation, hence the differences. Turning about one axis
  // from 0 toward 40 degrees with t = 0.5 adds 20.
  player.RotateBy({angles.x - r.x, angles.y - r.y, angles.z - r.z, r.order}, kSourceForces);
}

// The step's running sums of the probes that lie on crawlable surface.
struct CrawlSums {
  // The caller sets origin, forward and minimum before the first Accumulate. A minimum left at 0
  // would stay below the distance of any wall in front of her.
  Vector3 origin, forward;
  Vector3 points = {}, normals = {};
  float minimum = 0.0f, distances = 0.0f;
  uint32_t flags = 0;

  // A probe that is off crawlable surface changes none of the sums and answers false, so the
  // caller's count and the sums stay in step.
  bool Accumulate(const PlayerProbeResult& r, uint32_t flag) {
    if (!WallCrawl::OnCrawlableSurface(r)) return false;
    points += r.point;
    normals += r.normal;
    // Depth is measured along her forward axis, not along the probe's ray: a hit 25 ahead of the
    // origin and 10 above it counts as 25. This makes probes at different heights comparable.
    const float x = Dot3(Sub(r.point, origin), forward);
    minimum = std::min(minimum, x);
    distances += x;
    flags |= flag;
    return true;
  }
};

// A probe read, with whether its element exists.
struct CrawlRead {
  PlayerProbeResult r;
  bool exists = false;
};

// Keeps "no such element" apart from "element missed", a difference WallCrawl_Permissions relies
// on.
CrawlRead ReadCrawlProbe(const Player& player, uint32_t offset, bool force) {
  CrawlRead read;
  read.exists = WallCrawl::ReadProbe(player, CrawlIndex(player, offset), force, &read.r);
  return read;
}

}  // namespace wall_crawl_surface

void WallCrawl_StickToSurface(StateControl* ctx) {
  using namespace wall_crawl_surface;
  Player* player = PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  WallCrawlRecord& crawl = player->wallCrawl;
  Vector3 normals = {}, points = {};
  float distances = 0.0f;
  uint32_t count = 0;
  for (uint32_t i = 0; i < 4; ++i) {
    PlayerProbeResult r;
    // Any hit counts here; unlike in the step, the surface does not have to be flagged crawlable.
    if (!WallCrawl::ReadProbe(*player, player->data.I16(kStickProbes[i]), false, &r) || r.hit == 0) continue;
    ++count;
    distances += Sub(r.point, r.start).Length();
    normals += r.normal;
    points += r.point;
    // The later probe of a pair overwrites the earlier one. The slots are not cleared first, so a
    // pair that misses keeps the material it had.
    crawl.materials[i < 2 ? WallCrawlRecord::kUpperSlot : WallCrawlRecord::kLowerSlot] = r.material;
  }
  // With no hit at all the stored surface and her position stay as they were, and the averages
  // below do not divide by zero.
  if (count == 0) return;
  const Vector3 n = NormalOrZero(normals);
  Vector3 p = CrawlAverage(points, static_cast<float>(count));
  const float d = distances / static_cast<float>(count);
  if (CollideComponent* collide = FindCollideComponent(ctx->owner)) {
    // The lower material takes precedence and the upper one fills in when it is 0. With both at 0
    // the component keeps its last material.
    if (crawl.materials[WallCrawlRecord::kLowerSlot] != 0) {
      collide->lastMaterial = crawl.materials[WallCrawlRecord::kLowerSlot];
    } else if (crawl.materials[WallCrawlRecord::kUpperSlot] != 0) {
      collide->lastMaterial = crawl.materials[WallCrawlRecord::kUpperSlot];
    }
  }
  crawl.surfaceNormal = n;
  // Puts the averaged point level with the reference bone, so its height follows her body instead
  // of the spread of the probes.
  p.z = WallCrawl::ReferenceBone(*player).m[3][2];
  crawl.surfacePoint = p;
  // A positive error pushes her out along the normal, a negative one pulls her in. Wanted 30 and
  // measured 45 give -15, cut to -10 for this call; measured 29.7 leaves 0.3, inside the dead
  // zone, and she does not move.
  const float e = ClampFloat(ReadFloat(ctx, kWantedDistance, kStickDistance) - d, -kStickLimit, kStickLimit);
  if (std::fabs(e) > kStickDeadZone) MoveOnWall(*player, Scale(n, e), kSourceGroundSnap);
}

void WallCrawl_StepProbes(StateControl* ctx) {
  using namespace wall_crawl_surface;
  Player* player = PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  Instance& owner = *ctx->owner;
  WallCrawlRecord& crawl = player->wallCrawl;
  const float want = ReadFloat(ctx, kWantedDistance, kStepDistance);
  const float lift = ReadFloat(ctx, kOriginHeight, kDefaultOriginHeight);
  // Cleared on each step, so a slot left at 0 means its probes found no crawlable surface this
  // time.
  crawl.materials[0] = crawl.materials[1] = 0;
  const bool measure = ReadBool(ctx, kMeasure, true);
  const bool orient = ReadBool(ctx, kOrient, true);

  CrawlSums sums;
  sums.forward = ForwardOf(owner);
  sums.origin = AddScaled(owner.position, UpOf(owner), lift);
  sums.origin.w = 0.0f;
  // Starts at twice the wanted distance, which caps how far a distant wall can pull her in the
  // correction below.
  sums.minimum = 2.0f * want;
  // The present link is the default, so a step whose main probe misses links her to the same
  // instance again.
  Instance* attach = player->GetLinkedInstance();
  // The origin has to be in place before the reads below, which are not forced.
  GetPlayerGroundProbes().SetProbeOrigin(owner, sums.origin);

  const CrawlRead main = ReadCrawlProbe(*player, kMainProbe, false);
  CrawlRead upper[2], lower[2];
  for (uint32_t i = 0; i < 2; ++i) {
    upper[i] = ReadCrawlProbe(*player, kUpperProbes[i], false);
    lower[i] = ReadCrawlProbe(*player, kLowerProbes[i], false);
  }
  // Counts the main, upper and lower probes, five at most. The marking probes further down add
  // flags but no weight to the averages.
  uint32_t count = 0;
  const bool mainHit = sums.Accumulate(main.r, WallCrawlContact::kMain);
  if (mainHit) {
    count = 1;
    attach = GetInstance(main.r.hitInstance);
  }
  bool upperHit[2], lowerHit[2];
  for (uint32_t i = 0; i < 2; ++i) {
    upperHit[i] = sums.Accumulate(upper[i].r, WallCrawlContact::kUpper[i]);
    if (upperHit[i]) {
      crawl.materials[WallCrawlRecord::kUpperSlot] = upper[i].r.material;
      ++count;
    }
  }
  for (uint32_t i = 0; i < 2; ++i) {
    lowerHit[i] = sums.Accumulate(lower[i].r, WallCrawlContact::kLower[i]);
    if (lowerHit[i]) {
      crawl.materials[WallCrawlRecord::kLowerSlot] = lower[i].r.material;
      ++count;
    }
  }
  // The edge, side and bottom probes only mark where the surface goes on.
  for (uint32_t i = 0; i < 4; ++i) {
    if (WallCrawl::OnCrawlableSurface(ReadCrawlProbe(*player, kEdgeProbes[i], false).r)) sums.flags |= WallCrawlContact::kEdge[i];
  }
  for (uint32_t i = 0; i < 2; ++i) {
    if (WallCrawl::OnCrawlableSurface(ReadCrawlProbe(*player, kSideProbes[i], false).r)) sums.flags |= WallCrawlContact::kSide[i];
    if (WallCrawl::OnCrawlableSurface(ReadCrawlProbe(*player, kBottomProbes[i], false).r)) sums.flags |= WallCrawlContact::kBottom[i];
  }
  if (LedgeActivityState* words = GetLedgeState(ctx)) {
    // The first word holds this step's contacts, even none; the second keeps the last set that was
    // not empty.
    words->linkedAnimationFlags[0] = sums.flags;
    if (sums.flags != 0) words->linkedAnimationFlags[1] = sums.flags;
  }

  // The previous step's normal and point stay in force if no probe hits, so she keeps her
  // orientation across a gap.
  Vector3 n = crawl.surfaceNormal;
  Vector3 s, t;
  Vector3 point = crawl.surfacePoint;
  Vector3 attachPoint = owner.position;
  if (count == 0) {
    CrawlSurfaceAxes(n, &s, &t);
  } else {
    const float a = sums.distances / static_cast<float>(count);
    // The nearest probe decides as soon as the distances differ. With 28.81 wanted, depths 20 and
    // 30 average 25 and give 28.81 - 20 = 8.81, outward. Depths 70 and 80 both lie past the
    // starting minimum of 57.62, so the result is -28.81 rather than the full gap.
    const float c = a > sums.minimum ? want - sums.minimum : want - a;
    n = NormalOrZero(CrawlAverage(sums.normals, static_cast<float>(count)));
    point = CrawlAverage(sums.points, static_cast<float>(count));
    CrawlSurfaceAxes(n, &s, &t);
    // Half of the correction is applied per step, so 8.81 moves her 4.405 and she eases toward the
    // distance instead of snapping to it.
    if (measure && c != 0.0f) MoveOnWall(*player, Scale(n, 0.5f * c), kSourceGroundSnap);
    attachPoint = point;
  }
  // With enough of the four surface probes on the wall, its normal comes from their spread.
  if (count > (mainHit ? 3u : 2u)) {
    // The count test means at least three of the four upper and lower probes hit. Three corners
    // always include one complete row and one complete column, so both `across` and `up` get a
    // contribution.
    Vector3 across = {}, up = {};
    if (upperHit[0] && upperHit[1]) across += Sub(upper[1].r.point, upper[0].r.point);
    if (lowerHit[0] && lowerHit[1]) across += Sub(lower[1].r.point, lower[0].r.point);
    if (upperHit[0] && lowerHit[0]) up += Sub(upper[0].r.point, lower[0].r.point);
    if (upperHit[1] && lowerHit[1]) up += Sub(upper[1].r.point, lower[1].r.point);
    const Vector3 spread = NormalOrZero(Cross(NormalOrZero(across), NormalOrZero(up)));
    // Parallel or vanishing spreads give a zero cross product; the averaged normal then stays.
    if (!spread.IsZero()) {
      n = spread;
      CrawlSurfaceAxes(n, &s, &t);
    }
  }
  if (orient) {
    Matrix frame;
    // Row order is side, normal, up, the layout the rotation target is stored in.
    frame.Build(s, n, t, owner.position);
    // Turning half of the remaining way per step smooths corners; a 40 degree difference shrinks
    // to 20, then to 10 if the wall stays the same. The full frame is stored as the target, not
    // the halfway rotation.
    TurnTowardWall(*player, owner, frame, 0.5f);
    crawl.rotationTarget = frame;
  }
  // Acts when neither bottom probe finds wall, the entry allows it and she moves down. The whole
  // body velocity is zeroed, sideways motion included.
  if ((sums.flags & (WallCrawlContact::kBottom[0] | WallCrawlContact::kBottom[1])) == 0 && ReadBool(ctx, kStopSlide, false) &&
      player->GetMoveVelocity().z < 0.0f) {
    player->forceTable.SetBodyVelocity({}, PlayerForceTable::kFrameWorld, kSlideStopLabel);
  }
  crawl.surfaceNormal = n;
  crawl.surfacePoint = point;
  crawl.attachPoint = attachPoint;
  // A null here leaves the existing link untouched.
  if (attach != nullptr) player->LinkTo(attach, -1, 0);
  crawl.keepOrientation = 0;
  // Comes last because the permissions read the probes again, after she has been moved and turned.
  ctx->work.activity.crawl.permissions = WallCrawl_Permissions(ctx);
}

void WallCrawl_InstallStep(StateControl* ctx) { ctx->SetStateCallback(&WallCrawl_StepProbes); }

void WallCrawl_PlaceOnWall(StateControl* ctx, const PlayerProbeResult& hit) {
  using namespace wall_crawl_surface;
  Player* player = PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  Instance& owner = *ctx->owner;
  const Vector3 n = hit.normal;
  // Not normalized, unlike the step's axes, so the hit normal has to be a horizontal unit vector
  // for unit axes. Normal (0, 1, 0) gives s = (1, 0, 0) and t = (0, 0, 1).
  const Vector3 s = Cross(n, kCrawlUp);
  const Vector3 t = Cross(s, n);
  Matrix frame;
  frame.Build(s, n, t, owner.position);
  // The full turn is made at once, before the edge probes are read, so that they are cast from her
  // final orientation.
  TurnTowardWall(*player, owner, frame, 1.0f);

  PlayerProbeResult main;
  WallCrawl::ReadProbe(*player, CrawlIndex(*player, kMainProbe), false, &main);
  const float d = ReadFloat(ctx, kWantedDistance, 0.0f);
  // Goes from the hit out along the normal by the wanted distance, 0 if the entry is absent, then
  // down the wall. A placement height of 40 and a main probe offset of 10 put her 50 below the
  // hit.
  const Vector3 target =
      AddScaled(AddScaled(hit.point, n, d), t, -(player->data.F32(kPlacementHeight) + main.offset.z));
  MoveOnWall(*player, Sub(target, owner.position), kSourceForces);

  // Back inside the edges: the top and bottom edge probes move her along the wall's up, the
  // two side ones across it, by the offsets between them and the main probe.
  for (int pass = 0; pass < kPlacementPasses; ++pass) {
    PlayerProbeResult edge[4];
    // Forced, because she has just been moved and results from the old position would repeat the
    // same correction.
    for (uint32_t i = 0; i < 4; ++i) WallCrawl::ReadProbe(*player, CrawlIndex(*player, kEdgeProbes[i]), true, &edge[i]);
    const bool on[4] = {WallCrawl::OnCrawlableSurface(edge[0]), WallCrawl::OnCrawlableSurface(edge[1]),
                        WallCrawl::OnCrawlableSurface(edge[2]), WallCrawl::OnCrawlableSurface(edge[3])};
    float x = 0.0f, z = 0.0f;
    // Index 0 is the top probe and 1 the bottom one. With the bottom on and the top off she moves
    // down: offsets of 60 and 20 for top and main give -40. With the bottom off she moves up,
    // whatever the top probe says.
    if (on[1]) {
      if (!on[0]) z -= edge[0].offset.z - main.offset.z;
    } else {
      z += main.offset.z - edge[1].offset.z;
    }
    if (!on[2]) x += edge[2].offset.x - main.offset.x;
    if (!on[3]) x -= main.offset.x - edge[3].offset.x;
    // No correction means the second pass would find the same result.
    if (x == 0.0f && z == 0.0f) break;
    Matrix world;
    owner.GetWorldMatrix(world);
    const Vector3 side = {world.m[0][0], world.m[0][1], world.m[0][2], 0.0f};
    // The probe offsets are in her own axes, so x and z are applied along her world side and up
    // rows.
    const Vector3 up = {world.m[2][0], world.m[2][1], world.m[2][2], 0.0f};
    MoveOnWall(*player, AddScaled(Scale(side, x), up, z), kSourceForces);
  }
}

uint32_t WallCrawl_Permissions(StateControl* ctx) {
  using namespace wall_crawl_surface;
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return 0;
  PlayerProbeResult main;
  WallCrawl::ReadProbe(*player, CrawlIndex(*player, kMainProbe), false, &main);
  // The main probe serves as the centre; each of these six is judged by where its offset lies
  // relative to it.
  const uint32_t offsets[6] = {kEdgeProbes[0], kEdgeProbes[1], kEdgeProbes[2], kEdgeProbes[3], kSideProbes[0],
                               kSideProbes[1]};
  uint32_t permits = 0;
  bool probed = false;
  for (const uint32_t offset : offsets) {
    const CrawlRead read = ReadCrawlProbe(*player, offset, false);
    if (!read.exists) continue;
    // Set for an element that exists even if it misses. Such a result carries kProbed with no
    // direction, which differs from the 0 returned when no element exists.
    probed = true;
    if (!WallCrawl::OnCrawlableSurface(read.r)) continue;
    // Her local x runs to her left; the larger part of the offset names the direction.
    const float dx = read.r.offset.x - main.offset.x;
    const float dz = read.r.offset.z - main.offset.z;
    // dx = -5 and dz = 40 count as up. Equal parts go to the vertical, and a probe right on the
    // main one permits nothing.
    if (std::fabs(dz) >= std::fabs(dx)) {
      if (dz != 0.0f) permits |= dz > 0.0f ? Permit::kUp : Permit::kDown;
    } else {
      permits |= dx < 0.0f ? Permit::kRight : Permit::kLeft;
    }
  }
  if (!probed) return 0;
  // Captures the four straight directions by value, so the diagonals added below do not feed back
  // into the tests. A diagonal needs both of its neighbours: up and right together allow up-right.
  const auto both = [permits](uint32_t a, uint32_t b) { return (permits & a) != 0 && (permits & b) != 0; };
  if (both(Permit::kUp, Permit::kRight)) permits |= Permit::kUpRight;
  if (both(Permit::kUp, Permit::kLeft)) permits |= Permit::kUpLeft;
  if (both(Permit::kDown, Permit::kRight)) permits |= Permit::kDownRight;
  if (both(Permit::kDown, Permit::kLeft)) permits |= Permit::kDownLeft;
  return permits | Permit::kProbed;
}

}  // namespace zyn
