#include "game/player/traversal/search/LevelJumpSearch.h"

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"
#include "engine/world/markup/MarkupVolumeIndex.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/traversal/search/JumpTargetSearch.h"

namespace zyn {

namespace level_jump_search {

// The unit's ledge along the quay wall.
constexpr int16_t kQuayLedgeId = 1;
// The jump reaches the ledge's middle after this many frame-time units, where the search's
// horizon ends (so the chord the markup query walks ends on the ledge).
constexpr int16_t kTimeHorizon = 15;
constexpr float kFlightTime = kTimeHorizon;
// One grab offset (id 1): the hands at the feet, the velocity as it is.
constexpr JumpGrabOffset kGrabAtFeet = {1, 0.0f, 0.0f, 1.0f};
// Every landing heading and approach angle is accepted: the probe asks what the arc meets.
constexpr float kAnyAngle = 4.0f;
constexpr float kReachDistance = 1000.0f;

}  // namespace level_jump_search

void LogJumpSearchAtLevelStart() {
  using namespace level_jump_search;
  PlayerList& players = GetPlayerList();
  MarkupManager* markups = GetMarkupManager();
  Instance* jumper = players.Count() != 0 ? players.At(0).instance : nullptr;
  const Markup* ledge = markups != nullptr ? markups->FindMarkup(kQuayLedgeId, 0) : nullptr;
  if (jumper == nullptr || ledge == nullptr || ledge->segmentCount < 1) {
    Log("[Player] Level start: jump search toward the quay ledge: no %s", jumper == nullptr ? "player" : "ledge");
    return;
  }
  static const JumpDefinition kProbeJump = [] {
    JumpDefinition d;
    d.grabOffsetCount = 1;
    d.grabOffsets = &kGrabAtFeet;
    return d;
  }();
  // The launch velocity that brings her feet to the ledge's middle after the flight time.
  const Vector3 aim = ledge->GetPointAt(0.5f);
  const Vector3 from = jumper->position;
  JumpQuery query;
  query.owner = jumper;
  query.start = from;
  query.gravity = kDefaultGravity;
  query.facing = {(aim.x - from.x) / kFlightTime, (aim.y - from.y) / kFlightTime,
                  (aim.z - from.z) / kFlightTime - kDefaultGravity * kFlightTime * 0.5f, 0.0f};
  query.searchLimit = kTimeHorizon;
  query.searchAngle1 = kAnyAngle;
  query.searchAngle2 = kAnyAngle;
  query.searchValue2 = kReachDistance;
  query.definition = &kProbeJump;
  // The unit's markup volumes entered at load wait for the first frame's update: take them in.
  MarkupVolumeIndexSlot().Get().UpdateIfUsed();
  JumpTarget target;
  if (!FindJumpTarget(*jumper, query, &target)) {
    Log("[Player] Level start: jump search toward the quay ledge: none");
    return;
  }
  const Markup* found = target.markup;
  const int32_t id = found != nullptr && found->unitRecord != nullptr ? found->unitRecord->markupId : -1;
  Log("[Player] Level start: jump search toward the quay ledge: markup %d, segment %d, parameter %.3f at t %.2f", id,
      target.segment, static_cast<double>(target.parameter), static_cast<double>(target.hitTime));
}

}  // namespace zyn
