/*
 * Fires one arrow already placed in the level and records the states it goes through until it
 * settles or the watch runs out. ShootSampleArrow resets the shared g_watch, launches the arrow
 * and stores its handle; WatchSampleArrow then looks the arrow up by that handle once a frame,
 * adds state changes through Note, and ends the watch with a single Report.
 */
#include "game/shell/level/SampleArrowShot.h"

#include <cstdio>

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileContacts.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/shell/level/LevelSteps.h"
#include "game/shell/objectmodel/GameWeaponFire.h"

namespace zyn {

namespace {

// The fixed shot: down at the quay, a little to the east.
constexpr Vector3 kShotVelocity = {0.1f, 0.0f, -1.0f, 0.0f};
// Frames the watch waits for the arrow to settle before it reports what it has.
constexpr uint32_t kWatchFrames = 300;
// State changes after the eighth are dropped from the path; the watch itself goes on.
constexpr uint32_t kMaxPath = 8;

// Indexed by the numeric value of ProjectileState, so the names must keep the enum's order and a
// new state needs a name here.
const char* const kStateNames[] = {"Idle", "Flying", "Attached", "Stopped", "Dead", "Pulling", "Released"};

struct ArrowWatch {
  InstanceHandle arrow = {0, 0};
  uint32_t placement = 0;  ///< the arrow's placement id
  ProjectileState path[kMaxPath] = {};
  uint32_t pathLength = 0;
  uint32_t frames = 0;
  bool active = false;
};

// Main thread only.
ArrowWatch g_watch;

// Walks the used slots by their links up to kNoLink and returns the first projectile whose owner
// has the sample object id; null when there is none.
ProjectileComponent* FindSampleArrow() {
  ProjectileComponentStore& array = ProjectileComponentArray();
  for (uint16_t slot = array.FirstUsedSlot(); slot != kNoLink; slot = array.NextUsedSlot(slot)) {
    ProjectileComponent* projectile = array.Find(slot, array.OwnerOf(slot));
    const Instance* owner = projectile != nullptr ? projectile->owner : nullptr;
    if (owner != nullptr && owner->objectData != nullptr && owner->objectData->objectId == kSampleArrowObject)
      return projectile;
  }
  return nullptr;
}

// Stores changes only: Flying, Flying, Attached over three frames leaves two entries.
void Note(ProjectileState state) {
  if (g_watch.pathLength > 0 && g_watch.path[g_watch.pathLength - 1] == state) return;
  if (g_watch.pathLength < kMaxPath) g_watch.path[g_watch.pathLength++] = state;
}

const char* ResponseName(uint32_t response) {
  switch (response) {
    case ProjectileResponse::kStick: return "stick";
    case ProjectileResponse::kStop: return "stop";
    case ProjectileResponse::kBounce: return "bounce";
    default: return "other";
  }
}

void Report(const ProjectileComponent* projectile) {
  char path[128] = "";
  size_t used = 0;
  // snprintf returns the length it wanted to write, so used can go past the buffer after a cut;
  // the loop condition then ends the loop before sizeof(path) - used can wrap around.
  for (uint32_t i = 0; i < g_watch.pathLength && used < sizeof(path); ++i) {
    const int n = std::snprintf(path + used, sizeof(path) - used, "%s%s", i == 0 ? "" : " > ",
                                kStateNames[static_cast<uint32_t>(g_watch.path[i])]);
    if (n > 0) used += static_cast<size_t>(n);
  }
  // A null projectile means the arrow's component is gone; the path gathered so far is still
  // logged.
  if (projectile == nullptr || projectile->impactKind == 0) {
    Log("[Arrow] arrow %u: %s after %u frames; no contact applied", g_watch.placement, path, g_watch.frames);
    return;
  }
  const Vector3& p = projectile->impactPoint;
  const bool world = projectile->impactKind == kImpactOnWorld;
  // The response is looked up by what was hit: entry 0 for the world, entry 1 for an instance.
  const uint32_t slot = world ? 0 : 1;
  const uint32_t response = projectile->data != nullptr ? projectile->data->responses[slot] : 0;
  const Instance* hit = GetInstance(projectile->impactInstance);
  Log("[Arrow] arrow %u: %s after %u frames; contact applied: %s %u at (%.2f, %.2f, %.2f), response %u (%s)",
      g_watch.placement, path, g_watch.frames, world ? "world" : "instance", hit != nullptr ? hit->uniqueId : 0u,
      p.x, p.y, p.z, response, ResponseName(response));
}

// The remaining states count as still under way, so an arrow in one of them is watched until the
// frame limit.
bool Settled(ProjectileState state) {
  return state == ProjectileState::kAttached || state == ProjectileState::kStopped || state == ProjectileState::kDead;
}

}  // namespace

void ShootSampleArrow() {
  // The reset comes first, so without a sample arrow the watch stays inactive and WatchSampleArrow
  // returns at once.
  g_watch = {};
  ProjectileComponent* projectile = FindSampleArrow();
  if (projectile == nullptr || projectile->owner == nullptr) return;
  Instance& arrow = *projectile->owner;
  RouteObjectMessagesToProjectile(arrow);
  ProjectileShot shot;
  if (Instance* player = PlayerZeroInstance()) shot.shooter = player->handle;
  g_watch.arrow = arrow.handle;
  g_watch.placement = arrow.uniqueId;
  g_watch.active = true;
  // Noted on both sides of the launch, so the path begins with the state before the shot even if
  // the launch changes it at once.
  Note(projectile->state);
  LaunchProjectile(*projectile, shot, kShotVelocity, nullptr);
  Note(projectile->state);
}

void WatchSampleArrow() {
  if (!g_watch.active) return;
  ++g_watch.frames;
  Instance* arrow = GetInstance(g_watch.arrow);
  ProjectileComponent* projectile = FindProjectileComponent(arrow);
  if (projectile != nullptr) Note(projectile->state);
  // With a limit of 300, an arrow still flying at frame 299 is waited for and at frame 300 is
  // reported as it is; a missing projectile is reported without waiting.
  if (projectile != nullptr && !Settled(projectile->state) && g_watch.frames < kWatchFrames) return;
  Report(projectile);
  g_watch.active = false;
}

}  // namespace zyn
