#pragma once
// The stored form of an input action map: authored data that says which buttons and
// axes feed each input action, how it fires and which of the 532 action slots it writes.
//
//   zyn::InputActionMap map{bytes, size};
//   const char* error = zyn::ValidateInputActionMap(map);   // null when sound
//
// All words are little-endian; the record links are byte offsets from the map's first
// byte. Maps are read as untrusted: every count, offset and index is checked before use.

#include <cstddef>
#include <cstdint>

namespace zyn {

constexpr int kInputActionSlotCount = 532;   ///< action slots of a player
constexpr int kMaxInputActions = 1064;       ///< actions of one map
constexpr int kMaxInputConditions = 1064;    ///< conditions of one map (first ones included)
constexpr int kInputActionTypeCount = 21;    ///< groups of actions that can be switched
constexpr uint8_t kNoInputSource = 255;      ///< no (second) source / no conditions

enum InputSourceKind : uint8_t { kInputSourceButton = 1, kInputSourceAxis = 2 };

struct InputActionMapHeader {
  uint32_t actionCount;
  uint32_t actionsOffset;   ///< first action record
  uint32_t unused;
  uint32_t sourcesOffset;   ///< first input-source record
};
static_assert(sizeof(InputActionMapHeader) == 16);

struct InputSourceRecord {
  uint8_t unused;
  uint8_t kind;             ///< low 4 bits: InputSourceKind; others never in range
  uint8_t reserved[2];
  uint16_t index;           ///< button or axis index in the player's arrays
  uint8_t pad[2];
  float minimum;            ///< in range when minimum <= value <= maximum
  float maximum;
};
static_assert(sizeof(InputSourceRecord) == 16);
static_assert(offsetof(InputSourceRecord, index) == 4 && offsetof(InputSourceRecord, minimum) == 8);

struct InputActionRecord {
  int32_t slot;             ///< action slot written, 0..531
  uint8_t type;             ///< input action type, 0..20
  uint8_t firstSource;      ///< kNoInputSource: the action has no conditions
  uint8_t secondSource;     ///< kNoInputSource: none
  uint8_t triggerMode;      ///< 0..9; also the compare mode of the first condition
  uint8_t parameter1[4];    ///< f32 (minimum, hold frames, threshold); mode 9: i16 angles at 0 and 2
  uint8_t parameter2[4];    ///< f32 maximum; mode 9: first byte rotates while held
  uint8_t invert;           ///< invert the range test
  uint8_t pad0[3];
  uint8_t valueMode;        ///< 0..9
  uint8_t pad1[3];
  uint8_t directionMode;    ///< 0..3, with value mode 9
  uint8_t pad2[3];
  int32_t priority;
  int32_t curve;            ///< response-curve index, negative: none
  uint16_t extraCount;      ///< number of extra condition records
  uint8_t pad3[2];
  uint32_t extraOffset;     ///< first extra condition record
  uint32_t unused;
};
static_assert(sizeof(InputActionRecord) == 48);
static_assert(offsetof(InputActionRecord, parameter1) == 8 && offsetof(InputActionRecord, invert) == 16);
static_assert(offsetof(InputActionRecord, valueMode) == 20 && offsetof(InputActionRecord, directionMode) == 24);
static_assert(offsetof(InputActionRecord, priority) == 28 && offsetof(InputActionRecord, extraCount) == 36);
static_assert(offsetof(InputActionRecord, extraOffset) == 40);

struct InputConditionRecord {
  uint8_t firstSource;
  uint8_t secondSource;     ///< kNoInputSource: none
  uint8_t compareMode;
  uint8_t pad;
  float minimum;
  float maximum;
  uint32_t invert;          ///< first byte
  int32_t minimumTime;      ///< 1/30 s; non-zero also starts a new step of a sequence
  int32_t maximumTime;      ///< 1/30 s; 0: no limit
};
static_assert(sizeof(InputConditionRecord) == 24);
static_assert(offsetof(InputConditionRecord, minimum) == 4 && offsetof(InputConditionRecord, minimumTime) == 16);

/// A stored map: its bytes and their size.
struct InputActionMap {
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
};

/// Null when every count, offset, slot, type and source index of the map is sound,
/// else the first fault found.
const char* ValidateInputActionMap(const InputActionMap& map);

/// Copies record `index` of the map's action table (the map must be valid).
InputActionRecord ReadInputActionRecord(const InputActionMap& map, uint32_t index);
/// Copies extra condition `index` of an action (the map must be valid).
InputConditionRecord ReadInputConditionRecord(const InputActionMap& map,
                                              const InputActionRecord& action, uint32_t index);
/// Copies input-source record `index` (the map must be valid and the index used by it).
InputSourceRecord ReadInputSourceRecord(const InputActionMap& map, uint32_t index);
/// The map's header (the map must be at least 16 bytes).
InputActionMapHeader ReadInputActionMapHeader(const InputActionMap& map);

}  // namespace zyn
