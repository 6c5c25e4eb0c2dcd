#pragma once
// The camera settings each state gives its character: one record per (instance, state
// control), made on first use from the default record, written by the camera entries of the
// state's properties and read by the camera update and the look-at activity. Runtime only.
//
//   zyn::StateCameraRecord& r = zyn::GetStateCameraTable().Record(instance->handle, ctx);
//   const zyn::StateCameraRecord* seen = zyn::GetStateCameraTable().Find(handle, ctx);

#include <cstdint>
#include <unordered_map>

#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

class StateControl;

struct StateCameraRecord {
  /// Bits of stateBits: entry 523's value; the state control has no linked control.
  static constexpr uint8_t kStateBit = 0x1;
  static constexpr uint8_t kUnlinkedBit = 0x2;
  /// The distance modes of entry 526.
  static constexpr uint32_t kDistanceNone = 0;
  static constexpr uint32_t kDistanceSingle = 1;
  static constexpr uint32_t kDistancePair = 2;
  static constexpr uint8_t kNoByte = 255;

  uint32_t ownerId = 0;
  uint32_t distanceMode = kDistanceNone;
  float distanceA = 0.0f;
  float distanceB = 0.0f;
  uint32_t rawA = 0;
  uint32_t rawB = 0;
  float floatC = 0.0f;
  int32_t integerD = 0;
  float floatE = 0.0f;
  float floatF = 0.0f;
  uint8_t byteG = 0;
  uint8_t byteH = 0;
  uint32_t raw[4] = {};   ///< i, j, k, l
  float floatM = 0.0f;
  int32_t integerN = 0;
  uint8_t bytesO[5] = {}; ///< o1-o5
  uint8_t optionBits = 0;
  uint8_t stateBits = 0;
};

class StateCameraTable {
 public:
  /// The record of (instance, state control), made from the default record when new.
  StateCameraRecord& Record(InstanceHandle instance, const StateControl* control);
  /// The record, or null when none was made.
  const StateCameraRecord* Find(InstanceHandle instance, const StateControl* control) const;
  /// Drops every record of the instance (its state controls are going).
  void Forget(InstanceHandle instance);
  uint32_t InstanceCount() const { return static_cast<uint32_t>(byInstance_.size()); }

 private:
  static uint64_t Key(InstanceHandle h) { return (uint64_t{h.slotIndex} << 32) | h.uniqueId; }
  std::unordered_map<uint64_t, std::unordered_map<const StateControl*, StateCameraRecord>> byInstance_;
};

/// The game's table (main thread only).
StateCameraTable& GetStateCameraTable();

}  // namespace zyn
