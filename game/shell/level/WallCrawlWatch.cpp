#include "game/shell/level/WallCrawlWatch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/shell/level/LevelSteps.h"
#include "game/shell/level/StateVisitCount.h"

namespace zyn {

namespace {

// The crawl's attach entry, which marks her first controller's wall-crawl state.
constexpr int16_t kCrawlEntry = 68;

struct WallCrawlWatch {
  InstanceHandle player = {0, 0};
  StateVisitCount crawl;
  uint32_t contactFrames = 0;  ///< crawl frames whose step found crawlable surface
  uint32_t lastContacts = 0;   ///< the step's contact flags on her last crawl frame
  Vector3 first = {};          ///< where she was on her first crawl frame
  Vector3 last = {};           ///< and on her last
  Vector3 normal = {};         ///< the wall's normal as her step last measured it
};

// Main thread only.
WallCrawlWatch g_crawl;

Player* Crawler() {
  Instance* instance = GetInstance(g_crawl.player);
  return instance != nullptr ? Player::Of(instance) : nullptr;
}

}  // namespace

void StartWallCrawlWatch() {
  g_crawl = {};
  Instance* instance = PlayerZeroInstance();
  if (instance != nullptr && Player::Of(instance) != nullptr) g_crawl.player = instance->handle;
}

void UpdateWallCrawlWatch() {
  Player* player = Crawler();
  StateControl* first = player != nullptr && player->stateControl != nullptr ? player->stateControl->Controller(0)
                                                                             : nullptr;
  if (first == nullptr) return;
  const bool crawling = first->currentState != nullptr && first->StateHasEntry(first->currentState, kCrawlEntry);
  g_crawl.crawl.Follow(crawling);
  if (!crawling) return;
  const Vector3& at = player->instance->position;
  if (g_crawl.crawl.frames == 1) g_crawl.first = at;
  g_crawl.last = at;
  g_crawl.normal = player->wallCrawl.surfaceNormal;
  const LedgeActivityState* words = GetLedgeState(first);
  g_crawl.lastContacts = words != nullptr ? words->linkedAnimationFlags[0] : 0;
  if (g_crawl.lastContacts != 0) ++g_crawl.contactFrames;
}

void LogWallCrawlWatch() {
  Player* player = Crawler();
  if (player == nullptr || g_crawl.crawl.entered == 0) {
    Log("[WallCrawl] no wall crawled");
    return;
  }
  const Vector3& from = g_crawl.first;
  const Vector3& to = g_crawl.last;
  const Vector3& n = g_crawl.normal;
  // Along the wall is across its normal in the ground's plane; up it is the height gained.
  const float along = std::fabs((to.x - from.x) * n.y - (to.y - from.y) * n.x) / std::max(std::hypot(n.x, n.y), 1e-6f);
  Log("[WallCrawl] Player %u: %u crawls over %u frames, %u frames on crawlable surface (contacts 0x%x last); from "
      "(%.2f, %.2f, %.2f) to (%.2f, %.2f, %.2f), %.2f along the wall and %.2f up it; wall normal (%.2f, %.2f, %.2f)",
      player->instance->uniqueId, g_crawl.crawl.entered, g_crawl.crawl.frames, g_crawl.contactFrames,
      g_crawl.lastContacts, static_cast<double>(from.x), static_cast<double>(from.y), static_cast<double>(from.z),
      static_cast<double>(to.x), static_cast<double>(to.y), static_cast<double>(to.z), static_cast<double>(along),
      static_cast<double>(to.z - from.z), static_cast<double>(n.x), static_cast<double>(n.y),
      static_cast<double>(n.z));
}

}  // namespace zyn
