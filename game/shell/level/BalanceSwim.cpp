#include "game/shell/level/BalanceSwim.h"

#include <cmath>

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"
#include "game/player/Player.h"
#include "game/player/handlers/attach/BalanceState.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/graph/WaterConditions.h"
#include "game/player/services/world/PlayerSwimWorld.h"
#include "game/player/services/reads/PlayerWeaponReads.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/shell/level/LevelSteps.h"
#include "game/shell/level/StateVisitCount.h"

namespace zyn {

namespace {

// The entries that mark her first controller's states: the sway of the balance and the swim
// speed of the swim.
constexpr int16_t kBalanceEntry = 40;
constexpr int16_t kSwimEntry = 71;
// The attach entry: a balance state holding it is her landing on the beam, the others her
// stand and walk on it.
constexpr int16_t kAttachEntry = 25;
// Her first controller's wading state: she leaves the swim for it only while she is wet by
// both depths with her weapon in her hands.
constexpr int32_t kWadeState = 19;

struct BalanceSwim {
  InstanceHandle player = {0, 0};
  Markup* beam = nullptr;
  StateVisitCount balance;
  StateVisitCount swim;
  uint32_t onBeamFrames = 0;     ///< balance frames with the beam as her target
  float lean = 0.0f;             ///< her balance as last measured on the beam
  float swayOffset = 0.0f;
  float referenceHeading = 0.0f;
  uint32_t offBalance = 0;
  uint32_t walkFrames = 0;       ///< frames on the beam after her landing on it
  Vector3 firstOnBeam = {};      ///< where she stood on the first of them
  Vector3 lastOnBeam = {};       ///< and on the last
  uint32_t inWaterFrames = 0;    ///< swim frames inside a water volume
  uint32_t volume = 0;           ///< the unique id of the volume she last swam in; 0: none
  float waterLevel = 0.0f;
  float airLeft = 0.0f;
  Vector3 at = {};               ///< where she last swam
  StateVisitCount wade;
  // What held as she first waded out: her depth and water level, and the weapon in her hands.
  float wadeDepth = 0.0f;
  int32_t wadeLevel = 0;
  uint32_t wadeWeapon = 0;       ///< the equipped weapon's unique id; 0: none
  uint32_t wadeSlotKey = 0;
  int32_t wadeItemType = -1;     ///< the item type of her equipped slot; -1: none
};

// Main thread only.
BalanceSwim g_walk;

Player* Walker() {
  Instance* instance = GetInstance(g_walk.player);
  return instance != nullptr ? Player::Of(instance) : nullptr;
}

void FollowBalance(Player& player, StateControl& first, bool balancing, bool landing) {
  g_walk.balance.Follow(balancing);
  if (!balancing || player.GetTarget() != g_walk.beam) return;
  ++g_walk.onBeamFrames;
  if (!landing) {
    if (++g_walk.walkFrames == 1) g_walk.firstOnBeam = player.instance->position;
    g_walk.lastOnBeam = player.instance->position;
  }
  if (const BalanceState* b = GetBalanceState(&first)) {
    g_walk.lean = b->lean;
    g_walk.swayOffset = b->swayOffset;
    g_walk.referenceHeading = b->referenceHeading;
    g_walk.offBalance = b->offBalance;
  }
}

void FollowSwim(Player& player, bool swimming) {
  g_walk.swim.Follow(swimming);
  if (!swimming) return;
  Instance& owner = *player.instance;
  g_walk.at = owner.position;
  g_walk.airLeft = player.swim.airLeft;
  PlayerSwimWorld& water = GetPlayerSwimWorld();
  Instance* volume = water.WaterVolumeOf(owner);
  if (volume == nullptr) return;
  ++g_walk.inWaterFrames;
  g_walk.volume = volume->uniqueId;
  g_walk.waterLevel = water.ReferenceHeight(owner);
}

void FollowWade(Player& player, const StateControl& first) {
  const bool wading = first.currentState != nullptr && first.currentState == first.Data().State(kWadeState);
  const bool entering = wading && !g_walk.wade.on;
  g_walk.wade.Follow(wading);
  if (!entering || g_walk.wade.entered != 1) return;
  Instance& owner = *player.instance;
  const PlayerImmersion immersion = GetPlayerSwimWorld().Immersion(owner);
  g_walk.wadeDepth = immersion.depthB;
  g_walk.wadeLevel = PlayerWaterLevel(player, owner, immersion, true);
  PlayerWeaponReads& weapons = GetPlayerWeaponReads();
  const Instance* weapon = weapons.EquippedWeapon(owner);
  g_walk.wadeWeapon = weapon != nullptr ? weapon->uniqueId : 0;
  g_walk.wadeSlotKey = weapons.EquippedSlotKey(owner);
  g_walk.wadeItemType = weapons.EquippedSlotItemType(owner);
}

}  // namespace

void StartBalanceSwim() {
  g_walk = {};
  Instance* instance = PlayerZeroInstance();
  MarkupManager* markups = GetMarkupManager();
  Markup* beam = markups != nullptr ? markups->FindMarkup(kQuayBeamMarkup, 0) : nullptr;
  if (instance == nullptr || Player::Of(instance) == nullptr || beam == nullptr) return;
  g_walk.player = instance->handle;
  g_walk.beam = beam;
}

void UpdateBalanceSwim() {
  Player* player = Walker();
  StateControl* first = player != nullptr && player->stateControl != nullptr ? player->stateControl->Controller(0)
                                                                             : nullptr;
  if (first == nullptr || g_walk.beam == nullptr) return;
  const StateControlState* state = first->currentState;
  FollowBalance(*player, *first, state != nullptr && first->StateHasEntry(state, kBalanceEntry),
                state != nullptr && first->StateHasEntry(state, kAttachEntry));
  FollowSwim(*player, state != nullptr && first->StateHasEntry(state, kSwimEntry));
  FollowWade(*player, *first);
}

void LogBalanceSwim() {
  Player* player = Walker();
  if (player == nullptr || g_walk.beam == nullptr) {
    Log("[Balance] no beam walked");
    Log("[Swim] no pool swum");
    Log("[Wade] no wading out of the pool");
    return;
  }
  const uint32_t id = player->instance->uniqueId;
  const Markup& beam = *g_walk.beam;
  const Vector3& first = g_walk.firstOnBeam;
  const Vector3& last = g_walk.lastOnBeam;
  Log("[Balance] Player %u, beam %d (type %d, %d segments): %u balances over %u frames, %u frames on the beam; "
      "lean %.3f, sway offset %.3f, reference heading %.2f, off balance %u; landed, %u frames from (%.2f, %.2f, "
      "%.2f) to (%.2f, %.2f, %.2f), %.2f along it",
      id, kQuayBeamMarkup, static_cast<int>(beam.GetTypeByte()), static_cast<int>(beam.segmentCount),
      g_walk.balance.entered, g_walk.balance.frames, g_walk.onBeamFrames, static_cast<double>(g_walk.lean),
      static_cast<double>(g_walk.swayOffset), static_cast<double>(g_walk.referenceHeading), g_walk.offBalance,
      g_walk.walkFrames, static_cast<double>(first.x), static_cast<double>(first.y), static_cast<double>(first.z),
      static_cast<double>(last.x), static_cast<double>(last.y), static_cast<double>(last.z),
      static_cast<double>(std::hypot(last.x - first.x, last.y - first.y)));
  Log("[Swim] Player %u: %u swims over %u frames, %u frames in water volume %u (level %.2f); last at "
      "(%.2f, %.2f, %.2f) with %.0f frames of air",
      id, g_walk.swim.entered, g_walk.swim.frames, g_walk.inWaterFrames, g_walk.volume,
      static_cast<double>(g_walk.waterLevel), static_cast<double>(g_walk.at.x), static_cast<double>(g_walk.at.y),
      static_cast<double>(g_walk.at.z), static_cast<double>(g_walk.airLeft));
  Log("[Wade] Player %u: %u wades out of the pool over %u frames; the first %.2f deep (water level %d) with "
      "weapon %u in her hands (slot %u, item type %d)",
      id, g_walk.wade.entered, g_walk.wade.frames, static_cast<double>(g_walk.wadeDepth), g_walk.wadeLevel,
      g_walk.wadeWeapon, g_walk.wadeSlotKey, g_walk.wadeItemType);
}

}  // namespace zyn
