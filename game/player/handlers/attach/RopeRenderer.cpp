#include "game/player/handlers/attach/RopeRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "engine/collision/components/InstanceMarkers.h"
#include "engine/core/Ptr32.h"
#include "engine/core/math/Geometry.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/world/markup/Markup.h"
#include "game/physics/components/RopeRenderable.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/services/world/PlayerMarkupNotices.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace rope_renderer {

using namespace activity;

/// The markup type of a zipline.
constexpr int8_t kZiplineType = 7;
/// The motion source the sag moves her under.
constexpr uint32_t kSagSource = 1;
/// The notice the manager's object for her markup gets when she lets go of the rope.
constexpr uint32_t kRopeReleasedNotice = 1;
constexpr uint32_t kRopeTakenNotice = 0;
/// Her truth variable that makes rope points catch and let go at once.
constexpr const char* kDisableRopeInterp = "disable_rope_interp";

// The record's rope point count, kept within the renderer's room.
uint32_t PointCount(const Instance* instance) {
  const Player* player = Player::Of(instance);
  if (player == nullptr) return 0;
  const int32_t n = TuningInt(*player, RopeRenderer::kPointCount);
  return n > 0 ? std::min(static_cast<uint32_t>(n), RopeRenderer::kMaxPoints) : 0;
}

/// One entry of the record's rope point table: where a point without a stored position is taken
/// from. Kind 0: the transform matrix of the index (a negative index: the instance segment whose
/// key is minus it); kind 1: the transform matrix of the unsigned index; kind 2: the marker of
/// the key.
/// The catch radius is how near the drawn rope must pass for the limb to catch it.
struct RopePointSource {
  uint8_t kind;
  uint8_t reserved;
  uint16_t value;
  float catchRadius;
  uint8_t rest[4];
};
static_assert(sizeof(RopePointSource) == 12 && offsetof(RopePointSource, value) == 2 &&
              offsetof(RopePointSource, catchRadius) == 4);
enum : uint8_t { kSourceSigned = 0, kSourceMatrix = 1, kSourceMarker = 2 };

// The source's world matrix; false when the instance has no such segment or marker.
bool SourceMatrix(Instance* instance, const RopePointSource& source, Matrix* out) {
  switch (source.kind) {
    case kSourceSigned: {
      const auto index = static_cast<int16_t>(source.value);
      if (index < 0) return FindInstanceSegmentMatrix(instance, kSegmentKey, static_cast<int16_t>(-index), *out);
      return FindInstanceSegmentMatrix(instance, kSegmentBone, index, *out);
    }
    case kSourceMatrix:
      return source.value <= static_cast<uint16_t>(INT16_MAX) &&
             FindInstanceSegmentMatrix(instance, kSegmentBone, static_cast<int16_t>(source.value), *out);
    case kSourceMarker:
      return GetInstanceMarkerMatrixByKey(instance, source.value, out, false) != 0;
    default:
      return false;
  }
}

// Her cable segment: the one her ledge parameter lies on, of her zipline target.
bool CableSegment(const Player& player, Vector3* first, Vector3* second) {
  const Markup* cable = TargetMarkup(player);
  if (cable == nullptr) return false;
  return cable->GetSegment(static_cast<int32_t>(std::floor(player.attachParameter)), first, second);
}

// What the cable's rope is drawn with: its data's extra record, as the markup manager draws
// rope markups; null when it has none.
const RopeData* RopeAppearance(const Markup& cable) {
  return cable.data != nullptr ? static_cast<const RopeData*>(cable.data->extra.Get()) : nullptr;
}

// `from` moved toward `to` by `distance` (the caller keeps it short of `to`).
Vector3 MoveToward(const Vector3& from, const Vector3& to, float distance) {
  Vector3 moved = AddScaled(from, NormalOrZero(Sub(to, from)), distance);
  moved.w = from.w;
  return moved;
}

void Hide(RopeRenderable* drawable) {
  if (drawable == nullptr) return;
  drawable->SetVisible(0);
  drawable->Commit();
}

}  // namespace rope_renderer

using namespace rope_renderer;

void RopeRenderer::Create(Instance* instance) {
  Release();
  owner = instance;
  timeStamp = 0;
  points.assign(PointCount(instance), RopePoint{});
  index = -1;
  drawable = CreateRopeRenderable(instance);
  Hide(drawable);
  vector = {};
  active = 0;
}

bool RopeRenderer::Reset(Instance* instance) {
  if (owner == nullptr) Create(instance);
  timeStamp = NowMs();
  trackerEnd = 0.0f;
  vector = {};
  const Player* player = Player::Of(owner);
  trackerStart = player != nullptr ? TuningFloat(*player, kTrackerStart) : 0.0f;
  index = -1;
  std::fill(points.begin(), points.end(), RopePoint{});
  return true;
}

void RopeRenderer::Clear() {
  Hide(drawable);
  std::fill(points.begin(), points.end(), RopePoint{});
}

void RopeRenderer::Release() {
  points.clear();
  points.shrink_to_fit();
  if (drawable != nullptr) {
    drawable->Destroy();
    drawable = nullptr;
  }
  owner = nullptr;
}

bool RopeRenderer::GetPoint(Vector3* out, int32_t i) const {
  if (i < 0 || static_cast<uint32_t>(i) >= points.size()) return false;
  if (points[static_cast<uint32_t>(i)].valid != 0) {
    *out = points[static_cast<uint32_t>(i)].position;
    return true;
  }
  float radius;
  return LimbSource(static_cast<uint32_t>(i), out, &radius);
}

bool RopeRenderer::LimbSource(uint32_t i, Vector3* position, float* catchRadius) const {
  const Player* player = Player::Of(owner);
  if (player == nullptr) return false;
  const auto table = Ptr32<const RopePointSource>::FromWord(static_cast<uint32_t>(TuningInt(*player, kPointTable)));
  if (table.Get() == nullptr) return false;
  const RopePointSource& entry = table.Get()[i];
  Matrix source;
  if (!SourceMatrix(owner, entry, &source)) return false;
  *position = {source.m[3][0], source.m[3][1], source.m[3][2], 0.0f};
  *catchRadius = entry.catchRadius;
  return true;
}

void RopeRenderer::UpdateZiplineSag() {
  const Player* player = Player::Of(owner);
  if (player == nullptr) return;
  const float step = FrameStep();
  if (trackerStart > 0.0f) {
    trackerStart -= step;
    return;
  }
  const Vector3 n = player->attachDirection;
  const float slope = std::fabs(std::asin(std::clamp(n.z, -1.0f, 1.0f))) * kDegreesPerRadian;
  const float f = slope * 0.5f;
  const int32_t i = static_cast<int32_t>(f);
  auto entry = [&](int32_t k) { return TuningFloat(*player, kSagTable + 4 * static_cast<uint32_t>(k)); };
  float v;
  if (i < 0) {
    v = entry(0);
  } else if (i >= kSagTableLast) {
    v = entry(kSagTableLast);
  } else {
    v = entry(i) + (entry(i + 1) - entry(i)) * (f - static_cast<float>(i));
  }
  const Vector3 across = NormalOrZero(Cross(NormalOrZero(Cross(n, {0.0f, 0.0f, 1.0f, 0.0f})), n));
  // The sag fades in over the fade length from either end of the cable.
  float k = 1.0f;
  const Markup* cable = TargetMarkup(*player);
  const float length = cable != nullptr ? MarkupGeometry::SegmentLength(*cable, 0) : 0.0f;
  const float g = player->attachParameter;
  const float fade = TuningFloat(*player, kSagFade);
  if (g > 0.0f && g < 1.0f) {
    const float d = g * length;
    if (fade > d) {
      k = d / fade;
    } else if (fade > length - d) {
      k = (length - d) / fade;
    }
  }
  const float target = TuningFloat(*player, kSagScale) * v * k;
  trackerEnd = std::max(std::min(target, trackerEnd + TuningFloat(*player, kSagGrowth) * step), 0.0f);
  vector = Scale(across, -trackerEnd);
  vector.w = 0.0f;
}

void RopeRenderer::SetPointHeld(int32_t i, bool hold) {
  // The index comes from an animation alarm's parameter: one outside the points names none.
  if (i < 0 || static_cast<uint32_t>(i) >= points.size()) return;
  const bool immediate = owner != nullptr && OwnerBool(*owner, kDisableRopeInterp);
  RopePoint& point = points[static_cast<uint32_t>(i)];
  if (hold) {
    if (point.valid != 0) return;
    if (immediate) {
      point.valid = 1;
    } else {
      point.holdRequested = 1;
    }
    point.releasing = 0;
    return;
  }
  point.releasing = immediate ? 0 : point.valid;
  point.valid = 0;
  point.holdRequested = 0;
}

uint32_t RopeRenderer::CollectKeyed(const Vector3& origin, const Vector3& direction, bool squared,
                                    KeyedPoint* out, uint32_t* pending) const {
  *pending = 0;
  uint32_t count = 0;
  for (uint32_t i = 0; i < points.size(); ++i) {
    const RopePoint& point = points[i];
    if (point.valid == 0 && point.releasing == 0) continue;
    if (point.releasing == 0) ++*pending;
    const float t = Dot3(Sub(point.position, origin), direction);
    // Insertion keeps equal keys in limb order; the points are few.
    const KeyedPoint keyed{squared ? t * t : t, i};
    uint32_t at = count++;
    for (; at > 0 && out[at - 1].key > keyed.key; --at) out[at] = out[at - 1];
    out[at] = keyed;
  }
  return count;
}

uint32_t RopeRenderer::CollectSortedPoints(Vector3* out, uint32_t limit, const Vector3& origin,
                                           const Vector3& direction, uint32_t* pending) const {
  *pending = 0;
  if (Player::Of(owner) == nullptr) return 0;
  KeyedPoint sorted[kMaxPoints];
  const uint32_t count = std::min(CollectKeyed(origin, NormalOrZero(direction), false, sorted, pending), limit);
  for (uint32_t j = 0; j < count; ++j) out[j] = points[sorted[j].limb].position;
  return count;
}

void RopeRenderer::UpdateLimbPoints() {
  const Player* player = Player::Of(owner);
  Vector3 start, end;
  if (player == nullptr || !CableSegment(*player, &start, &end)) return;
  uint32_t pending = 0;
  Vector3 pieces[kCatchPieces + 2];
  pieces[0] = start;
  const uint32_t held = CollectSortedPoints(pieces + 1, kCatchPieces, start, Sub(end, start), &pending);
  pieces[held + 1] = end;
  const float step = TuningFloat(*player, kEaseStep);
  const Vector3 carried = Sub(player->attachPoint, storedAttachPoint);
  for (uint32_t i = 0; i < points.size(); ++i) {
    RopePoint& point = points[i];
    Vector3 limb;
    float radius;
    if (!LimbSource(i, &limb, &radius)) continue;
    if (point.valid != 0) {
      if (point.catching != 0) {
        // A freshly caught point rides along the cable with her, then eases toward its limb.
        point.position = AddScaled(point.position, carried, 1.0f);
        if (step >= Distance(limb, point.position)) {
          point.position = limb;
          point.catching = 0;
        } else {
          point.position = MoveToward(point.position, limb, step * FrameStep());
        }
      } else {
        point.position = limb;
      }
    }
    if (point.holdRequested == 0) continue;
    if (pending == 0) {
      // Nothing holds the rope yet: the limb takes it where it is.
      point.position = limb;
      point.valid = 1;
      point.holdRequested = 0;
      point.catching = 0;
      continue;
    }
    float nearest = std::numeric_limits<float>::max();
    Vector3 caught = {};
    bool near = false;
    for (uint32_t k = 0; k <= held; ++k) {
      Vector3 foot;
      ClosestPointOnLine(&foot, pieces[k], pieces[k + 1], limb, true);
      const float d = Distance(foot, limb);
      near = near || d <= radius;
      if (d < nearest) {
        nearest = d;
        caught = foot;
      }
    }
    if (!near) continue;
    point.valid = 1;
    point.holdRequested = 0;
    point.position = caught;
    point.catching = 1;
  }
  storedAttachPoint = player->attachPoint;
}

void RopeRenderer::BendRope() {
  const Player* player = Player::Of(owner);
  Vector3 start, end;
  if (player == nullptr || !CableSegment(*player, &start, &end)) return;
  KeyedPoint sorted[kMaxPoints];
  uint32_t pending = 0;
  const uint32_t count = CollectKeyed(start, NormalOrZero(Sub(end, start)), true, sorted, &pending);
  const float step = TuningFloat(*player, kEaseStep);
  Vector3 line[kMaxPoints + 2];
  line[0] = start;
  for (uint32_t j = 0; j < count; ++j) {
    RopePoint& point = points[sorted[j].limb];
    if (point.releasing != 0) {
      // It eases back onto the rope between its neighbours, snapping on within one step.
      const Vector3& next = j + 1 < count ? points[sorted[j + 1].limb].position : end;
      Vector3 onRope;
      ClosestPointOnLine(&onRope, line[j], next, point.position, true);
      if (Distance(onRope, point.position) > step) {
        point.position = MoveToward(point.position, onRope, step * FrameStep());
      } else {
        point.position = onRope;
        point.releasing = 0;
      }
    }
    line[j + 1] = point.position;
  }
  line[count + 1] = end;
  const RopeData* appearance = RopeAppearance(*TargetMarkup(*player));
  if (appearance == nullptr || drawable == nullptr) return;
  drawable->SetRopeData(appearance);
  drawable->SetPolyline(count + 2, line);
  drawable->SetVisible(1);
  drawable->Commit();
}

void StepZiplineRope(Player& player) {
  RopeRenderer& rope = player.ropeRenderer;
  const Markup* target = TargetMarkup(player);
  if (target == nullptr || !target->HasType(kZiplineType)) return;
  rope.UpdateLimbPoints();
  if (rope.active == 0 || !GetPlayerNetwork().IsOffline()) return;
  // The sag her last frame's step after physics worked out.
  player.AddSourceVector(rope.vector, kSagSource);
  player.MoveBy(rope.vector, kSagSource);
}

void Player::UpdateType7Target() {
  // Her target is read as the rope renderer reads the cable it bends.
  const Markup* target = TargetMarkup(*this);
  if (target == nullptr || !target->HasType(kZiplineType) || ropeRenderer.active == 0) return;
  if (!GetPlayerNetwork().IsOffline()) return;
  ropeRenderer.UpdateZiplineSag();
  ropeRenderer.BendRope();
}

void RopeRenderer_Toggle_Enter(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr || !GetPlayerNetwork().IsOffline()) return;
  const Markup* attached = TargetMarkup(*player);
  if (attached == nullptr || !attached->HasType(kZiplineType)) return;
  player->ropeRenderer.Reset(ctx->owner);
  player->ropeRenderer.active = 0;
}

void RopeRenderer_NotifyZipline(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr || !GetPlayerNetwork().IsOffline()) return;
  const Markup* target = TargetMarkup(*player);
  if (target == nullptr || !target->HasType(kZiplineType)) return;
  if (player->ropeRenderer.active == 0) GetPlayerMarkupNotices().NotifyMarkupObject(*target, kRopeTakenNotice);
  player->ropeRenderer.active = 1;
}

void RopeRenderer_Toggle_Exit(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr || !GetPlayerNetwork().IsOffline()) return;
  player->ropeRenderer.Clear();
  player->ropeRenderer.active = 0;
  const Markup* attached = TargetMarkup(*player);
  if (attached == nullptr) attached = player->lastAttachedMarkup;
  if (attached != nullptr) GetPlayerMarkupNotices().NotifyMarkupObject(*attached, kRopeReleasedNotice);
}

}  // namespace zyn
