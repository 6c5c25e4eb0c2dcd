#include "game/player/handlers/RopeRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/collision/components/InstanceMarkers.h"
#include "engine/core/Ptr32.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/world/markup/Markup.h"
#include "game/physics/components/RopeRenderable.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/MarkupGeometry.h"
#include "game/player/services/PlayerMarkupNotices.h"
#include "game/player/services/PlayerSessionService.h"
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
struct RopePointSource {
  uint8_t kind;
  uint8_t reserved;
  uint16_t value;
  uint8_t rest[8];
};
static_assert(sizeof(RopePointSource) == 12 && offsetof(RopePointSource, value) == 2);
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
  const Player* player = Player::Of(owner);
  if (player == nullptr) return false;
  const auto table = Ptr32<const RopePointSource>::FromWord(static_cast<uint32_t>(TuningInt(*player, kPointTable)));
  if (table.Get() == nullptr) return false;
  Matrix source;
  if (!SourceMatrix(owner, table.Get()[i], &source)) return false;
  *out = {source.m[3][0], source.m[3][1], source.m[3][2], 0.0f};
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

void StepZiplineSag(Player& player) {
  RopeRenderer& rope = player.ropeRenderer;
  const Markup* target = TargetMarkup(player);
  if (rope.active == 0 || target == nullptr || !target->HasType(kZiplineType)) return;
  if (!GetPlayerSessionService().IsOffline()) return;
  rope.UpdateZiplineSag();
  player.AddSourceVector(rope.vector, kSagSource);
  player.MoveBy(rope.vector, kSagSource);
}

void RopeRenderer_Toggle_Enter(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr || !GetPlayerSessionService().IsOffline()) return;
  const Markup* attached = TargetMarkup(*player);
  if (attached == nullptr || !attached->HasType(kZiplineType)) return;
  player->ropeRenderer.Reset(ctx->owner);
  player->ropeRenderer.active = 0;
}

void RopeRenderer_Toggle_Exit(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr || !GetPlayerSessionService().IsOffline()) return;
  player->ropeRenderer.Clear();
  player->ropeRenderer.active = 0;
  const Markup* attached = TargetMarkup(*player);
  if (attached == nullptr) attached = player->lastAttachedMarkup;
  if (attached != nullptr) GetPlayerMarkupNotices().NotifyMarkupObject(*attached, kRopeReleasedNotice);
}

}  // namespace zyn
