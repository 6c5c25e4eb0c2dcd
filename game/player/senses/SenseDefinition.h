#pragma once
// A sense definition of the player's object record: the flag words, then its bands in
// priority order, each with the conditions a candidate must meet to sit in it. The record
// names the three senses' definitions by byte offsets from its start (0: none); each
// definition is one block, so it is checked against the bytes the record's section holds.
// The player reads each definition once into her own copy, where the direction vectors of
// the angle conditions are normalised: the object data, shared by every instance, is never
// written.
//
//   zyn::SenseDefinition definitions[zyn::kSenseCount];
//   if (const char* problem = zyn::ReadSenseDefinitions(record, size, definitions)) Log("%s", problem);

#include <cstddef>
#include <cstdint>


namespace zyn {

/// The three senses of a player.
inline constexpr uint32_t kSenseCount = 3;
/// The most bands, and conditions per band, a definition may carry.
inline constexpr uint32_t kMaxSenseBands = 8;
inline constexpr uint32_t kMaxSenseConditions = 8;

/// Bits of a definition's flag word.
inline constexpr uint32_t kSenseNeedsSight = 0x20000000;     ///< candidates pass a line-of-sight test
inline constexpr uint32_t kSenseSightFromCamera = 0x2000000; ///< the ray starts at the view camera
inline constexpr uint32_t kSenseSightFromEyes = 0x4000000;   ///< ... or at the looker's eyes
inline constexpr uint32_t kSenseLookerIsOwner = 0x80000000;  ///< the looker is the owner, else the eye object
inline constexpr uint32_t kSenseSkipLinkedOwner = 1u << 27;  ///< FindBest skips the linked instance's owner
inline constexpr uint32_t kSenseDropLeavingLock = 1u << 28;  ///< a locked target leaving every band is dropped
inline constexpr uint32_t kSenseClearHiddenLock = 1u << 30;  ///< a locked target out of sight is dropped
/// Bits of a definition's second word.
inline constexpr uint32_t kSenseDownedMode = 1u << 1;   ///< validity in downed mode
inline constexpr uint32_t kSenseAlternativeMask = 1u << 2;  ///< the sight ray's alternative mask

/// Stored layouts, little-endian, in the record's section.
struct SenseDefinitionHead {
  uint32_t flags;
  uint32_t secondFlags;
  uint32_t bandCount;
  uint32_t bytes;  ///< of the whole block, this head included
};
static_assert(sizeof(SenseDefinitionHead) == 16);
struct SenseBandHead {
  uint16_t conditionCount;
  uint8_t eyeFrame;  ///< non-zero: measured from the eye frame instead of the sensor frame
  uint8_t unused;
};
static_assert(sizeof(SenseBandHead) == 4);
/// A condition: kind, direction (measured kinds: 0 at least, else at most; tests: 1 the
/// test, else its negation), limit, then two difficulty adjustments (kinds 22, 29) or a
/// direction in the sensor frame (kinds 4 to 6).
struct SenseCondition {
  int16_t kind;
  int16_t direction;
  float limit;
  float values[3];
};
static_assert(sizeof(SenseCondition) == 20);

/// A band definition as the player holds it.
struct SenseBandDefinition {
  uint32_t conditionCount = 0;
  bool eyeFrame = false;
  SenseCondition conditions[kMaxSenseConditions] = {};
};

/// A definition as the player holds it: her own copy, directions of kinds 4-6 normalised
/// (a zero direction stays zero).
struct SenseDefinition {
  uint32_t flags = 0;
  uint32_t secondFlags = 0;
  uint32_t bandCount = 0;
  SenseBandDefinition bands[kMaxSenseBands];
};

/// Reads one definition block of `size` bytes; null when it is sound, else why not (`out`
/// is then left with no bands).
const char* ParseSenseDefinition(const void* block, size_t size, SenseDefinition* out);

/// Reads the three definitions of a record of `size` bytes (to the end of its section) into
/// `out` and sets `present[i]`; null when all are sound, else the first problem (that sense
/// is then left without a definition).
const char* ReadSenseDefinitions(const void* record, size_t size, SenseDefinition (&out)[kSenseCount],
                                 bool (&present)[kSenseCount]);

}  // namespace zyn
