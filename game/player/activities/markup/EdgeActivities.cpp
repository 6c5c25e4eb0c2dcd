/*
 * Keeps her from running over nearby edges and summarizes where they lay. The deflection walks her
 * edge list, takes motion toward an edge out of body velocity and movement force, moves her back
 * from edges inside the inner distance and appends directions to a contact list in her locomotion
 * data. The summary consumes that list, updates a rolling history with the left and right
 * contacts, and empties it. The deflection can run the summary as its last step.
 */
#include "game/player/activities/markup/EdgeActivities.h"

#include <algorithm>

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace edge_activities {

using namespace activity;

/// Entries: the edge mode, build the summary at once, record no directions, the inner
/// distance and the largest push per frame.
constexpr int16_t kEdgeMode = 213, kSummaryNow = 237, kNoRecording = 238, kInnerDistance = 246, kMaxPush = 247;
/// Edge mode 2 deflects from pass-over edges too.
constexpr int32_t kDeflectAll = 2;
/// The stance with its own outer distance.
constexpr int32_t kStanceOwnOuter = 4;
/// Character tuning (floats): outer and inner edge distance, the stance's outer distance,
/// the contact memory in frames.
constexpr uint32_t kOuterTuning = 1976, kInnerTuning = 1980, kStanceOuterTuning = 3104, kMemoryTuning = 1856;
constexpr float kMsPerFrame = 33.333332f;
constexpr const char* kVelocityLabel = "Move_EdgeDeflect cancels movement toward edges";
constexpr const char* kForceLabel = "Move_EdgeDeflect cancels control force toward edges";
constexpr const char* kDeflectEvent = "evActionEdgeDeflection";

// The share of motion toward an edge to remove. With inner 20 and outer 60, a distance of 40 gives
// f = 0.5 and a weight of 0.75. The division is reached only when inner < distance < outer, so its
// divisor stays positive even if the two distances are equal or swapped.
float EdgeWeight(float distance, float inner, float outer) {
  if (distance <= inner) return 1.0f;
  if (distance >= outer) return 0.0f;
  const float f = (distance - inner) / (outer - inner);
  return 1.0f - f * f;
}

bool DiffersBeyondLane(const Vector3& a, const Vector3& b) { return !Sub(a, b).IsNearZero(); }

}  // namespace edge_activities


void MoveEdgeDeflect_Update(StateControl* ctx) {
  using namespace edge_activities;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  PlayerLocomotion& l = player->locomotion;
  const int32_t mode = ReadInt(ctx, kEdgeMode, 0);
  const uint32_t count = std::min(l.edgeCount, PlayerLocomotion::kMaxEdges);
  // When every edge is a pass-over one there is nothing to deflect from, unless mode 2 includes
  // them.
  if (count > 0 && (l.passOverCount < l.edgeCount || mode == kDeflectAll)) {
    PlayerForceTable& table = player->forceTable;
    Vector3 v = table.GetBodyVelocity(PlayerForceTable::kFrameWorld);
    const Vector3 f0 = table.GetForce(PlayerForceTable::kMovementSlot, PlayerForceTable::kFrameWorld);
    Vector3 f = f0;
    const float outer = TuningFloat(*player, l.stance == kStanceOwnOuter ? kStanceOuterTuning : kOuterTuning);
    float inner = ReadFloat(ctx, kInnerDistance, 0.0f);
    if (inner <= 0.0f) inner = TuningFloat(*player, kInnerTuning);
    const float maxPush = ReadFloat(ctx, kMaxPush, 0.0f);
    const bool record = !ReadBool(ctx, kNoRecording, false);
    Vector3 push = {};
    float k = 0.0f;
    bool deflected = false, pushed = false;
    for (uint32_t i = 0; i < count; ++i) {
      const EdgeRecord& e = l.edges[i];
      const bool passOver = e.surface != nullptr && e.surface->PassOver() && !e.surface->DeflectAnyway();
      if (passOver && mode != kDeflectAll) continue;
      const Vector3& n = e.normal;
      if (e.deflect != 0) {
        const float w = EdgeWeight(e.distance, inner, outer);
        const float vn = Dot3(v, n);
        // Motion away from the edge or along it stays untouched. With a unit normal, a speed of
        // 100 toward the edge and a weight of 0.75 leave 25. Each edge works on the velocity left
        // by those before it.
        if (vn > 0.0f) {
          v = AddScaled(v, n, -vn * w);
          deflected = true;
          if (record && l.contactCount < PlayerLocomotion::kMaxContactDirections) {
            l.contactDirections[l.contactCount++] = NormalOrZero(Sub(owner.position, e.point));
          }
        }
        const float fn = Dot3(f, n);
        if (fn > 0.0f) {
          f = AddScaled(f, n, -fn * w);
          deflected = true;
        }
      }
      // The push is a running mean over the edges that are too close, not a sum: depths of 4 and 2
      // along one normal give 4, then 4 * 0.5 + 2 / 2 = 3. An edge counts here even when its
      // deflect field is 0.
      if (e.distance < inner) {
        pushed = true;
        k += 1.0f;
        push = AddScaled(Scale(push, 1.0f - 1.0f / k), n, -(inner - e.distance) / k);
      }
    }
    if (deflected) {
      table.SetBodyVelocity(v, PlayerForceTable::kFrameWorld, kVelocityLabel);
      if (DiffersBeyondLane(f, f0)) {
        table.SetForce(PlayerForceTable::kMovementSlot, PlayerForceTable::kFrameWorld, f.x, f.y, f.z, kForceLabel, 1.0f);
      }
      SendToOwner(owner, kDeflectEvent);
    }
    if (pushed && !push.IsNearZero()) {
      if (maxPush > 0.0f && push.Length() > maxPush) push = Scale(NormalOrZero(push), maxPush);
      player->AddSourceVector(push, kSourceGroundSnap);
      player->MoveBy(push, kSourceGroundSnap);
    }
  }
  // Outside the edge test, so directions recorded earlier are still summarized when no edge is
  // listed now.
  if (ReadBool(ctx, kSummaryNow, false)) EdgeContacts_Update(ctx);
}

void EdgeContacts_Update(StateControl* ctx) {
  using namespace edge_activities;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  PlayerLocomotion& l = player->locomotion;
  if (l.contactCount == 0) return;
  const int32_t control = ReadInt(ctx, 182, kControlMoveDirection);
  const Vector3 d = NormalOrZero(ReadControl(*ctx->owner, control).direction);
  Vector3 collected[PlayerLocomotion::kMaxContactDirections];
  uint32_t n = 0;
  const uint32_t recorded = std::min(l.contactCount, PlayerLocomotion::kMaxContactDirections);
  for (uint32_t i = 0; i < recorded; ++i) {
    Vector3& c = l.contactDirections[i];
    c.z = 0.0f;
    if (c.IsNearZero()) continue;
    c = NormalOrZero(c);
    // Directions point from the edge to her, so those opposing or square to the steering are kept.
    // Without steering d is zero and all of them pass.
    if (Dot3(c, d) <= 0.0f) collected[n++] = c;
  }
  if (n > 0) {
    const uint32_t now = NowMs();
    const float memoryMs = TuningFloat(*player, kMemoryTuning) * kMsPerFrame;
    // A gap as long as the memory starts a new average; a tuning of 6 frames means 200 ms.
    if (static_cast<float>(now - l.lastContactTime) >= memoryMs) l.contactHistory.Reset({});
    l.lastContactTime = now;
    if (n == 1) {
      l.contactHistory.Push(collected[0]);
      l.leftContact = l.rightContact = collected[0];
    } else {
      Vector3 mean = {};
      for (uint32_t i = 0; i < n; ++i) mean += collected[i];
      mean = Scale(mean, 1.0f / static_cast<float>(n));
      l.contactHistory.Push(mean);
      // Both sides start at the mean, so a side without a direction of its own keeps it.
      l.leftContact = l.rightContact = mean;
      float bestLeft = -1.0f, bestRight = -1.0f;
      for (uint32_t i = 0; i < n; ++i) {
        const Vector3 x = Cross(mean, collected[i]);
        const float score = x.x * x.x + x.y * x.y;
        if (x.z > 0.0f && score > bestLeft) {
          l.leftContact = collected[i];
          bestLeft = score;
        } else if (x.z < 0.0f && score > bestRight) {
          l.rightContact = collected[i];
          bestRight = score;
        }
      }
    }
  }
  // Emptied even when the filter dropped everything, because the deflection appends and would
  // otherwise mix old directions into later summaries.
  l.contactCount = 0;
}

}  // namespace zyn
