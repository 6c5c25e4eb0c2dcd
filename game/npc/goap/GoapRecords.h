#pragma once
// The records a plan is made of: an action's parameters, a plan step, and the per-action-type
// settings an NPC gives its planner. Runtime records, filled by the planner search and read
// by the actions.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/events/EventManager.h"

namespace zyn {
struct InitialValueTable;
}

/// Plans have at most this many steps, and as many live actions.
inline constexpr uint32_t kGoapMaxSteps = 8;
/// Parameter slots of a step, one per child (and per precondition of its action).
inline constexpr uint32_t kGoapParamSlots = 4;
/// A world-state key that names nothing.
inline constexpr int32_t kGoapNoKey = -1;

/// Action statuses: running, succeeded; any other value failed.
inline constexpr int32_t kGoapRunning = 0;
inline constexpr int32_t kGoapSucceeded = 1;
/// What a forwarded status method yields when the script gives no status: a failure.
inline constexpr int32_t kGoapNoStatus = 5;

/// One 32-bit world-state cell: a truth-value byte, an integer or a float, by the key's type.
union GoapValue {
  uint8_t truth;
  int32_t integer;
  float number;
  uint32_t word = 0;
};
static_assert(sizeof(GoapValue) == 4);

/// Bytes of a parameter record's argument block: the wanted effect's arguments, read through
/// the forms of GoapArgumentForms.h (a move requirement, an instance goal ...).
inline constexpr uint32_t kGoapArgumentBytes = 128;

struct alignas(16) GoapActionParams {
  /// Bits of `flags`: `Action_Goto` heads for its own stored target, not `target`; arrival
  /// also needs a short enough path.
  static constexpr uint8_t kGotoOwnTarget = 1u << 3;
  static constexpr uint8_t kCheckDirectPath = 1u << 6;
  /// Bits of `moveFlags`: the move heads for a point; it follows the instance as it moves.
  static constexpr uint8_t kUsePosition = 1u << 0;
  static constexpr uint8_t kFollowInstance = 1u << 1;

  // The argument block; its leading words as the planner's own entries name them.
  zyn::InstanceHandle target{0, 0};
  float arrivalRadius = 0.0f;
  uint8_t flags = 0;
  uint8_t moveFlags = 0;
  uint8_t reserved[2] = {0, 0};  // zero, so facts compare their leading bytes alone
  uint8_t arguments[kGoapArgumentBytes - 16] = {};
  int32_t key = kGoapNoKey;  // the precondition this record stands for
  GoapValue value{};
  uint8_t tail[8] = {};  // zero, so a fact's whole record compares without padding
};
static_assert(offsetof(GoapActionParams, key) == kGoapArgumentBytes);
static_assert(sizeof(GoapActionParams) == 144, "no padding: facts compare whole records");

struct GoapPlanStep {
  int8_t parent = -1;         // negative: a top-level step
  uint8_t slotInParent = 0;   // parent's parameter slot, and the code for its OnEvent
  uint8_t depth = 0;
  uint8_t reserved = 0;
  int32_t actionType = -1;
  float cost = 0.0f;
  uint32_t announcedMask = 0;  // slots whose children were announced to this step's action
  GoapActionParams childParams[kGoapParamSlots]{};
  int32_t status = kGoapRunning;
};

/// What one NPC gives one action type: an action entry of its planner settings, read in place
/// from the object data (24 bytes).
struct GoapActionSettings {
  /// Bit of `flags`: the NPC may use the action.
  static constexpr uint8_t kEnabled = 1u << 0;
  /// Bit of `flags`: the action is not interrupted by a new plan.
  static constexpr uint8_t kUninterruptible = 1u << 1;

  int32_t actionType = -1;  // negative: the list ends here
  uint8_t flags = 0;
  uint8_t reserved[3] = {0, 0, 0};
  float baseCost = 0.0f;
  float commitValue = 0.0f;  // raised into the agent's commit value while the action runs
  /// The initial member values of the action's script object; null: none.
  zyn::Ptr32<const zyn::InitialValueTable> arguments = nullptr;
  uint32_t reserved2 = 0;
};
static_assert(sizeof(GoapActionSettings) == 24);

/// An NPC's settings list.
struct GoapSettingsList {
  uint32_t count = 0;
  const GoapActionSettings* entries = nullptr;
};
