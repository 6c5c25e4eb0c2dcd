#include "game/player/traversal/targets/WallCrawlAttach.h"

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "game/player/Player.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/climb/WallCrawlMeasures.h"
#include "game/player/climb/WallCrawlSurface.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace wall_crawl_attach {

/// Entry: place her on the wall on entering.
constexpr int16_t kEntryPlaceOnWall = 151;
/// Tuning: the placement probe's element index (16-bit unsigned).
constexpr uint32_t kPlacementProbe = 3114;
constexpr const char* kAttachEvent = "AttachToWallCrawl";

}  // namespace wall_crawl_attach

void WallCrawl_Attach(StateControl* ctx) {
  using namespace wall_crawl_attach;
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  ctx->SetStateCallback(&WallCrawl_StepProbes);
  GetPlayerJumpSearch().DropTarget(*ctx->owner);
  if (EventManager* events = GetEventManager()) events->BroadcastByName(kAttachEvent, ctx->owner, 0, nullptr, 0);
  if (activity::ReadBool(ctx, kEntryPlaceOnWall, false)) {
    PlayerProbeResult hit;
    // A probe that found nothing has no point or normal to place her by.
    if (WallCrawl::ReadProbe(*player, player->data.U16(kPlacementProbe), true, &hit) && hit.hit != 0) {
      WallCrawl_PlaceOnWall(ctx, hit);
    }
  }
  WallCrawl_StepProbes(ctx);
}

}  // namespace zyn
