#pragma once
// Object family 5, checkpoints: a placed object that a player activates by standing in its
// zone. The activated checkpoint becomes the player's restart point (its checkpoint record
// takes the checkpoint's unit and intro), raises the saved progress order, asks for a game save
// and tells its script; the player's earlier checkpoint goes back to idle. An ordered
// checkpoint stays disabled until the saved order reaches its order.
//
//   zyn::RegisterCheckpointFamily();             // birth and removal: Family5Init
//   zyn::ActivateCheckpoint(checkpoint, player, true, false);
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/events/EventId.h"
#include "game/physics/FamilyState.h"

namespace zyn {

class Instance;

inline constexpr uint32_t kCheckpointFamily = 5;
inline constexpr EventId kEventObjectSet = MakeEventId("evObjectSet");
inline constexpr EventId kEventObjectSetDistance = MakeEventId("evObjectSetDistance");
static_assert(kEventObjectSet == 0x9BE0F805u && kEventObjectSetDistance == 0x97F7C73Au);

/// The data of "evObjectSet". Runtime only.
struct CheckpointActivation {
  Instance* activator;
  uint8_t activate;
  uint8_t quiet;  ///< no animation, no save request, no script notice
};

/// The checkpoint's saved data (query 23's answer and "evControlSaveData"'s bytes).
struct CheckpointSnapshot {
  uint32_t flags;
  int16_t animation;  ///< channel 0's
  int16_t frame;
  uint32_t channelMode;  ///< 0 holds, 2 loops, 1 otherwise
  uint8_t reached;
  uint8_t unused13[3];
};
static_assert(sizeof(CheckpointSnapshot) == 16 && offsetof(CheckpointSnapshot, reached) == 12);

/// The placement's family record (kind word 1036) as the checkpoint reads it.
struct CheckpointIntroRecord {
  static constexpr uint32_t kKind = 1036;
  static constexpr size_t kRadius = 24;      ///< i16; 0 keeps the default
  static constexpr size_t kHalfHeight = 26;  ///< i16; 0 keeps the default
  static constexpr size_t kOrder = 40;       ///< i32
  static constexpr size_t kOrdered = 44;     ///< byte
  static constexpr size_t kSize = 45;
  int16_t radius = 0;
  int16_t halfHeight = 0;
  int32_t order = 0;
  uint8_t ordered = 0;
};
/// False when the bytes are too few or of another kind.
bool ReadCheckpointIntroRecord(std::span<const std::byte> bytes, CheckpointIntroRecord* out);

class CheckpointState final : public FamilyState {
 public:
  static constexpr uint32_t kInitialFlags = 0x1001;
  static constexpr uint32_t kActivated = 0x4000000;
  static constexpr int16_t kDefaultReach = 500;
  /// Bits of stateWord.
  static constexpr uint16_t kActivatedThisFrame = 0x1;
  static constexpr uint16_t kLoopStarted = 0x2;
  static constexpr uint16_t kSettledWord = 4;
  static constexpr uint32_t kNotifyCapacity = 8;

  int16_t radius = kDefaultReach;
  int16_t halfHeight = kDefaultReach;
  uint16_t stateWord = 0;
  Instance* activator = nullptr;  ///< set only while an activation is handled
  int32_t order = 0;
  uint8_t reached = 0;
  uint8_t ordered = 0;
  int16_t playing = -1;  ///< the animation channel 0 plays
  uint32_t channelMode = 0;
  InstanceHandle notify[kNotifyCapacity] = {};
  uint32_t notifyCount = 0;
};

/// Birth and teardown (the object component's removal flag tells them apart).
void Family5Init(Instance* instance, void* frameTiming);
void Family5Process(Instance* instance, void* frameTiming);
/// 23: the snapshot; 98: 1; others: the base query.
uintptr_t Family5Query(Instance* instance, uint32_t queryId);
uintptr_t Family5MessageHandler(Instance* instance, const StateMessage& message);

/// Sends "evObjectSet" {activator, activate, quiet} to the checkpoint.
void ActivateCheckpoint(Instance& checkpoint, Instance* activator, bool activate, bool quiet);
/// False when the checkpoint is ordered beyond the saved order.
bool IsCheckpointPassed(const Instance& checkpoint);
/// The live checkpoint the player's record names; null for none.
Instance* GetPlayerCheckpoint(Instance& player);
/// A player joins the list the checkpoint announces to its script next frame.
void RegisterCheckpointPlayer(Instance& checkpoint, Instance& other);
/// True when the player stands strictly inside the radius horizontally and the half-height.
bool IsInCheckpointZone(const Instance& checkpoint, const Instance& player);
/// Plays the activation animation, registers the start entry (unless kept) and asks for a save.
void CheckpointActivationEffects(Instance& checkpoint, bool activate, bool keepStart);

/// Registers family 5 with the routines above.
void RegisterCheckpointFamily();

}  // namespace zyn
