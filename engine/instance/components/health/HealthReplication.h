#pragma once
// What health components hand the replicated health component (the duplicate) that mirrors
// a component's health, timer and cells, and the network manager's list of components that
// receive network events. The replicated objects install theirs; the least one makes no
// duplicate and sends nothing.
//
//   if (net.IsSessionHost()) zyn::HealthReplicationSlot().Get().SendHealth(handle, 40);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class HealthComponent;

/// One cell as the duplicate mirrors it.
struct NetHealthCell {
  uint8_t active;
  int32_t value;
};

/// What a new duplicate starts from.
struct NetHealthStart {
  int32_t health;
  uint64_t timerTime;      ///< network time the online timer ends
  uint32_t timerDuration;  ///< ms
  uint32_t ownerHandle;    ///< the owner's replicated object
  const NetHealthCell* cells;
  uint32_t cellCount;      ///< every cell of every row, row by row
};

class HealthReplication {
 public:
  /// The object-id part of a replicated-object handle; 0 there means the object was not made.
  static constexpr uint32_t kObjectIdMask = 0x3FFFFF;
  /// The network error reported for a duplicate that could not be made.
  static constexpr uint32_t kNoObjectError = 0xE000000E;

  virtual ~HealthReplication() = default;
  /// Creates and publishes the duplicate of a component; its handle (see kObjectIdMask).
  virtual uint32_t CreateDuplicate(const NetHealthStart& start) = 0;
  /// Reports a network error.
  virtual void ReportError(uint32_t code) = 0;
  /// Sends the duplicate a new health value.
  virtual void SendHealth(uint32_t handle, int32_t health) = 0;
  /// Sends the duplicate a restarted online timer.
  virtual void SendTimer(uint32_t handle, uint64_t time, uint32_t duration) = 0;
  /// Sends the duplicate a cell's value, by its flat index.
  virtual void SendCellValue(uint32_t handle, uint32_t flatIndex, int32_t value) = 0;
  /// Sends the duplicate a cell's active flag, by its flat index.
  virtual void SendCellActive(uint32_t handle, uint32_t flatIndex, bool active) = 0;
  /// The counter the duplicate keeps of a player's protected deaths; 0 without one.
  virtual int32_t DuplicateCounter(uint32_t handle) = 0;
  /// Adds a component to, or takes it off, the network manager's list of components that
  /// receive network events.
  virtual void Register(HealthComponent& component) = 0;
  virtual void Unregister(HealthComponent& component) = 0;
};

/// The replication in force.
ServiceSlot<HealthReplication>& HealthReplicationSlot();

}  // namespace zyn
