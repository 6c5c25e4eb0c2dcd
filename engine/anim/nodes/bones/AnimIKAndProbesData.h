#pragma once
// The parameter records of the game's "IKAndProbes" nodes: chain entries (which IK chain, with
// which target and blend times), probe numbers and, for the trait-modified form, trait rules
// that pick another list of chain entries. Loaded data: CheckIKAndProbesData proves every list
// inside the object data.

#include <cstddef>
#include <cstdint>

#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/core/Ptr32.h"

namespace zyn {

/// A chain's target record (the entry's own, or the chain's default of the IK set-up).
struct IKAndProbesTarget {
  uint8_t orient;        // orient to the target
  uint8_t unread1;
  int16_t blendIn;       // frames of 1/30 s
  int16_t blendOut;
  uint8_t selector;      // 1 bone by index, 2 marker by id, else the value's sign decides
  uint8_t unread7;
  int16_t value;
};
static_assert(sizeof(IKAndProbesTarget) == 10);

struct IKAndProbesChainEntry {
  uint32_t unread0;
  uint32_t chainId;
  uint8_t targetSource;  // use this entry's target on the source object
  uint8_t unread9;
  IKAndProbesTarget target;
};
static_assert(sizeof(IKAndProbesChainEntry) == 20 && offsetof(IKAndProbesChainEntry, target) == 10);

struct IKAndProbesTraitRule {
  uint16_t required;     // 0xFFFF: never matches
  uint16_t excluded;     // 0xFFFF: no such condition
  Ptr32<const IKAndProbesChainEntry> chains;
  uint16_t chainCount;
  uint16_t unread10;
};
static_assert(sizeof(IKAndProbesTraitRule) == 12 && offsetof(IKAndProbesTraitRule, chains) == 4);

struct IKAndProbesData {
  uint32_t unread0;
  uint8_t targetsOnSelf;
  uint8_t unread5[3];
  Ptr32<const uint16_t> probes;                 // 0xFFFF: none
  Ptr32<const IKAndProbesChainEntry> chains;
  uint16_t probeCount;
  uint16_t chainCount;
  Ptr32<const IKAndProbesTraitRule> rules;      // the trait-modified form only
  uint32_t ruleCount;
};
static_assert(sizeof(IKAndProbesData) == 28);
static_assert(offsetof(IKAndProbesData, probes) == 8 && offsetof(IKAndProbesData, chains) == 12 &&
              offsetof(IKAndProbesData, rules) == 20);

/// Bytes of the record the plain form reads.
inline constexpr size_t kIKAndProbesPlainBytes = offsetof(IKAndProbesData, rules);
/// The trait value that names no trait.
inline constexpr uint16_t kNoTrait = 0xFFFF;

/// Load checks of the two forms' records (null: good, else why).
const char* CheckIKAndProbesRecord(const void* parameters, const AnimDataExtent& extent);
const char* CheckIKAndProbesTraitRecord(const void* parameters, const AnimDataExtent& extent);

}  // namespace zyn
