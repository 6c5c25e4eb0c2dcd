// The player's combat and camera property handlers: bits of her combat object's flag word,
// her camera and aim bytes, and the few combat records a state sets.

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/objects/SharedSetNpcs.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/PlayerPropertyValues.h"

namespace zyn::player_properties {

namespace {

namespace pv = player_values;

// Combat flag bits of the entries that set them.
constexpr uint32_t kBitAimReady = 0x80000;    // 414
constexpr uint32_t kBitAimHeld = 0x40000;     // 419
constexpr uint32_t kBitCameraA = 0x2000;      // 433
constexpr uint32_t kBitCameraB = 0x1000;      // 434
constexpr uint32_t kBitController1 = 0x100000;  // 455
constexpr uint32_t kBitFlag23 = 1u << 23;     // 460
constexpr uint32_t kBitReady = 0x10000;       // 16
constexpr uint32_t kBitPayload = 0x8;         // 608
constexpr uint32_t kBitHold = 0x8000;         // 445
constexpr uint32_t kBitPartnerReleased = 0x800;  // 431: the bit the aim reads as its aim-target mode
constexpr uint32_t kReleasedMovementFlags = 0x12;
/// The bit of an NPC component's flag byte that entry 54 sets.
constexpr uint8_t kNpcEntry54Bit = 0x20;
constexpr float kMsPerSecond = 1000.0f;
// The tuning word the aim reference returns to when the aim byte is released.
constexpr uint32_t kAimReferenceField = 664;
constexpr const char* kLeftShoulderVariable = "cameraleftshoulder";

// Her combat object; null for a bare player.
PlayerCombat* CombatOf(StateControl* ctx) {
  Player* player = pv::PlayerOf(ctx);
  return player != nullptr ? player->combat.get() : nullptr;
}

}  // namespace

void CombatCameraFlag(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  Value v = pv::Resolved(ctx, value);
  if (player == nullptr || v == nullptr) return;
  const bool on = pv::IsTrue(v);
  // A bare player without a combat object keeps no combat bits.
  uint32_t ignored = 0;
  uint32_t& flags = player->combat != nullptr ? player->combat->flags : ignored;
  switch (value->entryId) {
    case 414: pv::SetBit(flags, kBitAimReady, on); break;
    case 419: pv::SetBit(flags, kBitAimHeld, on); break;
    case 433: pv::SetBit(flags, kBitCameraA, on); break;
    case 434: pv::SetBit(flags, kBitCameraB, on); break;
    case 455: pv::SetBit(flags, kBitController1, on); break;
    case 460: pv::SetBit(flags, kBitFlag23, on); break;
    case 421: player->cameraBytes[0] = on ? 0 : 1; break;
    case 429: player->cameraBytes[1] = on ? 1 : 0; break;
    case 474: player->cameraBytes[2] = on ? 1 : 0; break;
    case 428:
      if (player->combat != nullptr) player->combat->setting = StateControlValue::ToInt(v, ctx);
      break;
    case 463:
      if (!on && player->aimByte != 0) player->aimReference = player->data.I32(kAimReferenceField);
      player->aimByte = on ? 1 : 0;
      break;
    case 439:
      VariableRef::MakeInstanceVariable(*ctx->owner, kLeftShoulderVariable).SetBool(on ? 1 : 0);
      break;
    default: break;  // 418, 423, 464, 466: nothing
  }
}

void CombatReadyFlag(StateControl* ctx, Value value) {
  if (PlayerCombat* combat = CombatOf(ctx)) pv::SetBit(combat->flags, kBitReady, pv::IsTrue(value));
}

void CombatPayloadFlag(StateControl* ctx, Value value) {
  if (PlayerCombat* combat = CombatOf(ctx)) pv::SetBit(combat->flags, kBitPayload, value->payload != 0);
}

void CombatHoldFlag(StateControl* ctx, Value value) {
  PlayerCombat* combat = CombatOf(ctx);
  if (combat == nullptr || pv::IsNoValue(value) || pv::IsLinked(value)) return;
  pv::SetBit(combat->flags, kBitHold, value->payload != 0);
}

void CombatPartnerRelease(StateControl* ctx, Value value) {
  PlayerCombat* combat = CombatOf(ctx);
  if (combat == nullptr || !pv::IsTruth(value)) return;
  if (!pv::Truth(value)) {
    combat->flags &= ~kBitPartnerReleased;
    return;
  }
  if ((combat->flags & kBitPartnerReleased) != 0) return;
  combat->player.movementFlags = kReleasedMovementFlags;
  combat->partner = {0, 0};
  combat->flags |= kBitPartnerReleased;
}

void CombatTimedRecord(StateControl* ctx, Value value) {
  PlayerCombat* combat = CombatOf(ctx);
  if (combat == nullptr) return;
  const float seconds = StateControlValue::ToFloat(value, ctx);
  combat->timedStamp =
      GetShellNeighbour().GameClockMs() + static_cast<uint32_t>(StateControlValue::Truncate(seconds * kMsPerSecond));
}

void EntryByte(StateControl* ctx, Value value) {
  if (!pv::IsTruth(value) || ctx->owner == nullptr) return;
  Player* player = pv::PlayerOf(ctx);
  if (player != nullptr) {
    (value->entryId == 15 ? player->entry15Byte : player->entry54Byte) = pv::Truth(value) ? 1 : 0;
  } else if (value->entryId == 54 && (ctx->owner->flags & Instance::kNpcFlag) != 0) {
    GetSharedSetNpcs().SetComponentFlag(*ctx->owner, kNpcEntry54Bit, pv::Truth(value));
  }
}

}  // namespace zyn::player_properties
