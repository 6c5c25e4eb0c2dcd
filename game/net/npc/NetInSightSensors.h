#pragma once
// The replicated list of in-sight sensors, over the generated NetInSightSensors: points and
// replicated instances whose sight the players' stations report. Only the settled master
// changes the list; every change raises the list's version, sent after the frame's update.
//
//   sensors->AddPositionSensor(point, unitId, 800.0f, kind);   // on the host
//   const zyn::Vector3 p = sensors->SensorPosition(i);          // anywhere

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/net/generated/NetInSightSensors_DO.h"

namespace zyn {

class NetInSightSensors : public Corvane::_DO_NetInSightSensors {
 public:
  /// The entries the list makes room for at once.
  static constexpr uint32_t kReservedSensors = 100;
  /// An instance sensor looks at this height above its instance.
  static constexpr float kInstanceSensorRaise = 25.0f;

  NetInSightSensors() = default;
  /// An empty list at version 0, room for the reserved sensors.
  void Reset();

  /// False when a sensor of that exact position and key exists, or off the settled master.
  bool AddPositionSensor(const Vector3& position, int32_t key, float radius, uint8_t kind);
  /// False when a sensor of that instance handle exists, or off the settled master.
  bool AddInstanceSensor(uint32_t instance, float radius, uint8_t kind);
  /// False when absent, or off the settled master.
  bool RemovePositionSensor(const Vector3& position, int32_t key);
  bool RemoveInstanceSensor(uint32_t instance);
  /// The sensor's index, -1 when absent.
  int32_t IndexOfInstance(uint32_t instance) const;
  int32_t IndexOfPosition(const Vector3& position, int32_t key) const;
  uint32_t Count() const { return m_dsSensor.m_array.Size(); }
  const Corvane::NetInSightSensorInfo& At(uint32_t index) const { return m_dsSensor.m_array[index].value; }
  /// Where sensor `index` looks from: a live bound instance's position raised, else the stored
  /// position.
  Vector3 SensorPosition(uint32_t index) const;
  /// After the frame: a changed list goes out with its next version.
  void PostUpdate() override;
  bool IsDirty() const { return dirty_; }

 private:
  bool Append(const Corvane::NetInSightSensorInfo& sensor);
  bool EraseAt(int32_t index);
  bool dirty_ = false;
};

}  // namespace zyn
