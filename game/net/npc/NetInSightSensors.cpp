/*
 * Keeps the sensor list in one replicated dataset, where an entry is either a fixed point with a
 * key or an instance handle. The add and remove calls check for the settled master and then go
 * through Append or EraseAt, which mark the list dirty. PostUpdate turns that mark into one new
 * version and one update per frame. Lookups and SensorPosition only read, so they work on any
 * station.
 */
#include "game/net/npc/NetInSightSensors.h"

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/wire/DDLClassMetaType.h"

namespace zyn {

// Leaves the list unmarked, so a reset by itself sends no update.
void NetInSightSensors::Reset() {
  m_dsSensor.m_array.Clear();
  m_dsSensor.m_array.Reserve(kReservedSensors);
  m_dsSensor.m_version = 0;
  dirty_ = false;
}

bool NetInSightSensors::AddPositionSensor(const Vector3& position, int32_t key, float radius, uint8_t kind) {
  // Only position and key decide what is a duplicate. Adding the same point again with another
  // radius or kind is refused and the first entry stays as it is.
  if (!IsSettledMaster() || IndexOfPosition(position, key) >= 0) return false;
  Corvane::NetInSightSensorInfo sensor;
  sensor.m_position.m_x = position.x;
  sensor.m_position.m_y = position.y;
  sensor.m_position.m_z = position.z;
  // Handle 0 marks a position sensor: SensorPosition then goes straight to the stored point.
  sensor.m_instance = 0;
  sensor.m_unitID = key;
  // Stored squared, so a distance can be compared without a square root: a radius of 800 is kept
  // as 640000.
  sensor.m_squaredViewDistance = radius * radius;
  sensor.m_category = kind;
  return Append(sensor);
}

bool NetInSightSensors::AddInstanceSensor(uint32_t instance, float radius, uint8_t kind) {
  if (!IsSettledMaster() || IndexOfInstance(instance) >= 0) return false;
  Corvane::NetInSightSensorInfo sensor;
  // An instance sensor has no point of its own; the zeros are what SensorPosition returns while
  // the handle does not resolve to a bound instance.
  sensor.m_position.m_x = sensor.m_position.m_y = sensor.m_position.m_z = 0.0f;
  sensor.m_instance = instance;
  sensor.m_unitID = 0;
  sensor.m_squaredViewDistance = radius * radius;
  sensor.m_category = kind;
  return Append(sensor);
}

bool NetInSightSensors::RemovePositionSensor(const Vector3& position, int32_t key) {
  // An absent sensor gives index -1, which EraseAt turns into false without marking the list.
  return IsSettledMaster() && EraseAt(IndexOfPosition(position, key));
}

bool NetInSightSensors::RemoveInstanceSensor(uint32_t instance) {
  return IsSettledMaster() && EraseAt(IndexOfInstance(instance));
}

int32_t NetInSightSensors::IndexOfInstance(uint32_t instance) const {
  for (uint32_t i = 0; i < Count(); ++i)
    if (At(i).m_instance == instance) return static_cast<int32_t>(i);
  return -1;
}

int32_t NetInSightSensors::IndexOfPosition(const Vector3& position, int32_t key) const {
  for (uint32_t i = 0; i < Count(); ++i) {
    const Corvane::NetInSightSensorInfo& s = At(i);
    // The coordinates are compared exactly, with no tolerance, so a removal must pass the same
    // values as the add.
    if (s.m_unitID == key && s.m_position.m_x == position.x && s.m_position.m_y == position.y &&
        s.m_position.m_z == position.z)
      return static_cast<int32_t>(i);
  }
  return -1;
}

Vector3 NetInSightSensors::SensorPosition(uint32_t index) const {
  const Corvane::NetInSightSensorInfo& s = At(index);
  if (s.m_instance != 0) {
    const NetInstance* object = NetInstance::Resolve(s.m_instance);
    if (const Instance* instance = object != nullptr ? object->GetGameInstance() : nullptr) {
      const Vector3& p = instance->position;
      // Read from the live instance on each call, so the sensor follows it: an instance at z 100
      // looks from z 125.
      return {p.x, p.y, p.z + kInstanceSensorRaise, 0.0f};
    }
  }
  return {s.m_position.m_x, s.m_position.m_y, s.m_position.m_z, 0.0f};
}

void NetInSightSensors::PostUpdate() {
  // Needs no master check of its own, because the mark is set only by Append and EraseAt, whose
  // callers have made it.
  if (!dirty_) return;
  // Raised before the update so that the list goes out with its new number. Five changes in one
  // frame raise it by one, not by five.
  ++m_dsSensor.m_version;
  UpdateDataSet(&m_dsSensor);
  dirty_ = false;
}

bool NetInSightSensors::Append(const Corvane::NetInSightSensorInfo& sensor) {
  m_dsSensor.m_array.PushBack(Corvane::DDLClassMetaType<Corvane::NetInSightSensorInfo>(sensor));
  dirty_ = true;
  return true;
}

bool NetInSightSensors::EraseAt(int32_t index) {
  if (index < 0) return false;
  m_dsSensor.m_array.Erase(static_cast<uint32_t>(index));
  dirty_ = true;
  return true;
}

}  // namespace zyn
