// The player's interface property handlers: instance variables the HUD and scripts read, the
// gameplay notification, the status-menu state, the action-kind mask and two time stamps.

#include <cstring>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/hash/NameHash.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/services/presentation/PlayerHudService.h"
#include "game/player/services/StateScriptService.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/PlayerPropertyValues.h"

namespace zyn::player_properties {

namespace {

namespace pv = player_values;

// GameplayNotification acts on values of this type alone; a value of another type returns before
// anything is written.
constexpr uint16_t kNotificationType = 67;
constexpr uint16_t kStatusKeyType = 82;
// Entry 401 maps to index 0 of propertyStamps, so the stamp entries must keep consecutive ids in
// the order of that array.
constexpr int16_t kFirstStampEntry = 401;
constexpr uint16_t kDirectionClassType = 59;
/// Entry 388's value that classes her remembered stick heading by its sector.
constexpr uint32_t kStickSectorClass = 424;
struct SectorClass {
  uint32_t sector;
  uint32_t directionClass;
};
// Maps a heading's sector to the class stored in directionClass: a heading to the left gives 21,
// one to the front 23.
constexpr SectorClass kSectorClasses[] = {{StateControl::kSectorFront, 23},
                                          {StateControl::kSectorBack, 24},
                                          {StateControl::kSectorLeft, 21},
                                          {StateControl::kSectorRight, 22}};

struct NotificationKind {
  NameHash key;
  int32_t kind;
};
// Kinds need not be unique: Ground_Movement and Roll both give 2. Kind 0 must stay out of the
// table, since GameplayNotification stores it for a key that is not listed.
constexpr NotificationKind kNotificationKinds[] = {
    {NameHash("PlayNotifications", "Crouch"), 3},          {NameHash("PlayNotifications", "Combat_Movement"), 1},
    {NameHash("PlayNotifications", "Ground_Movement"), 2}, {NameHash("PlayNotifications", "Roll"), 2},
    {NameHash("PlayNotifications", "Ground_Landing"), 5},  {NameHash("PlayNotifications", "WallCrawl"), 4},
};

struct StatusMenuName {
  const char* name;
  NameHash key;
};
// Builds the text and its key from one literal, so the name sent with the event cannot drift from
// the key it is found by.
#define VALLORN_STATUS_STATE(name) {name, NameHash("EnumStatusMenuState", name)}
constexpr StatusMenuName kStatusMenuStates[] = {
    VALLORN_STATUS_STATE("ground_idle"),          VALLORN_STATUS_STATE("ground_move_walk"),
    VALLORN_STATUS_STATE("ground_move_run"),      VALLORN_STATUS_STATE("ledge_idle_braced"),
    VALLORN_STATUS_STATE("ledge_idle_unbraced"),  VALLORN_STATUS_STATE("ledge_idle_braced_short"),
    VALLORN_STATUS_STATE("ledge_idle_unbraced_short"), VALLORN_STATUS_STATE("balancebeam_idle_perp"),
    VALLORN_STATUS_STATE("balancebeam_idle_para"), VALLORN_STATUS_STATE("rope_line_idle"),
    VALLORN_STATUS_STATE("crunch_idle"),          VALLORN_STATUS_STATE("wallcrawl_idle"),
    VALLORN_STATUS_STATE("wallcrawl_move"),
};
#undef VALLORN_STATUS_STATE
constexpr const char* kStatusMenuEvent = "uiplus_status_menu_open_state";

// Shared by all owners and kept after a send, so a second no-value requests the same state again.
uint32_t g_statusMenuKey = 0;  // the last requested status-menu key; main thread only

// An owner that is not a player counts as not network controlled.
bool IsNetworkControlled(const Instance* owner) {
  const Player* player = Player::Of(owner);
  return player != nullptr && player->controlKind == Player::kControlRemote;
}

// Null for an entry without a variable, which makes InterfaceVariable return without writing.
const char* InterfaceVariableName(int16_t entry) {
  switch (entry) {
    case 377: return "ui_permitted";
    case 378: return "ui_permitobjectives";
    case 379: return "ui_permittutorials";
    case 399: return "rescue_allowed";
    case 488: return "increased_vulnerability_to_ranged_attacks";
    default: return nullptr;
  }
}

}  // namespace

PlayerActionKinds& GetPlayerActionKinds() {
  static PlayerActionKinds kinds;  // main thread only
  return kinds;
}

// The latest kind replaces the one before, while the mask gathers bits over successive calls; this
// handler clears none of them.
void ActionKind(StateControl* ctx, Value value) {
  if (!StateControlValue::IsNumberType(value->type)) return;
  PlayerActionKinds& kinds = GetPlayerActionKinds();
  kinds.kind = StateControlValue::ToInt(value, ctx);
  // Only a kind inside the mask adds its bit.
  kinds.mask |= PlayerActionKinds::BitOf(kinds.kind);
}

// Only a true value takes the time. Any other value leaves the earlier stamp standing.
void TimeStamp(StateControl* ctx, Value value) {
  if (!pv::IsTrue(value)) return;
  ctx->propertyStamps[value->entryId - kFirstStampEntry] = GetShellNeighbour().GameClockMs();
}

// Takes truth values only and stores them as 1 or 0. For entry 399 a false writes 0, while a true
// leaves the variable as it was.
void InterfaceVariable(StateControl* ctx, Value value) {
  const char* name = InterfaceVariableName(value->entryId);
  if (ctx->owner == nullptr || name == nullptr || !pv::IsTruth(value)) return;
  if (value->entryId == 399 && pv::Truth(value)) return;  // only a refusal is written
  if (value->entryId == 488 && IsNetworkControlled(ctx->owner)) return;
  VariableRef::MakeInstanceVariable(*ctx->owner, name).SetBool(pv::Truth(value) ? 1 : 0);
}

// The variable and the scripts are served for any owner; only the last step, the notification
// kind, needs a player.
void GameplayNotification(StateControl* ctx, Value value) {
  if (ctx->owner == nullptr || value->type != kNotificationType) return;
  VariableRef::MakeInstanceVariable(*ctx->owner, "instance_gameplaynotification").SetInt(value->PayloadInt());
  GetStateScriptService().NotifyActiveUnitScripts(value->payload);
  Player* player = Player::Of(ctx->owner);
  if (player == nullptr) return;
  // Cleared before the search, so that an unlisted key does not leave the previous notification's
  // kind behind.
  player->notificationKind = 0;
  for (const NotificationKind& n : kNotificationKinds) {
    if (n.key.Value() == value->payload) player->notificationKind = n.kind;
  }
}

// Works in two steps: a value of type 82 only stores the key, and a later no-value sends the event
// for it. A key missing from the table sends nothing.
void StatusMenuState(StateControl* ctx, Value value) {
  if (ctx->owner == nullptr || IsNetworkControlled(ctx->owner)) return;
  if (value->type == kStatusKeyType) {
    g_statusMenuKey = value->payload;
    return;
  }
  if (!pv::IsNoValue(value)) return;
  EventManager* events = GetEventManager();
  if (events == nullptr) return;
  for (const StatusMenuName& state : kStatusMenuStates) {
    if (state.key.Value() != g_statusMenuKey) continue;
    // The size counts the terminating zero, so "ground_idle" goes out as 12 bytes.
    events->Send(MakeEventId(kStatusMenuEvent), ctx->owner, static_cast<int32_t>(std::strlen(state.name) + 1), state.name, 0);
    return;
  }
}

// Both true and false are passed on, so the same entry sets the block and lifts it.
void WeaponSelectBlock(StateControl* ctx, Value value) {
  if (ctx->owner == nullptr || !pv::IsTruth(value) || IsNetworkControlled(ctx->owner)) return;
  GetPlayerHudService().SetWeaponSelectBlock(*ctx->owner, pv::Truth(value));
}

// The class comes straight from the payload of a type 59 value, or from the remembered stick
// heading when the enum value 424 asks for it.
void DirectionClass(StateControl* ctx, Value value) {
  Player* player = Player::Of(ctx->owner);
  if (player == nullptr) return;
  if (value->type == kDirectionClassType) {
    player->directionClass = value->payload;
  } else if (value->type == StateControlValue::kEnum && value->payload == kStickSectorClass) {
    // Exactly one of the sector tests 410-413 holds for a heading.
    const uint32_t sector = StateControl::ClassifyHeading(ctx, player->rememberedStickHeading);
    // A sector without a row here would leave the previous class in place.
    for (const SectorClass& c : kSectorClasses) {
      if (c.sector == sector) player->directionClass = c.directionClass;
    }
  }
}

}  // namespace zyn::player_properties
