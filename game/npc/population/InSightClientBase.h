#pragma once
// What NPC population asks of the replicated in-sight sensors (the multiplayer layer's), which
// measure for each registered point how much the players see it: points registered by stream
// unit, the observer point the players give, the nearest registered point whose in-sight value
// is low enough and that the caller accepts, and the value of one sensor. The least base has
// no observer and no sensors: nothing is ever found out of sight, and a sensor reads as seen
// (corpses count as seen offline by their drawable). The multiplayer layer installs the real
// sensors.
//
//   zyn::Vector3 observer;
//   if (GetInSightClient().ObserverPoint(&observer))
//     GetInSightClient().FindNearestPoint(observer, 0.1f, accept, &found);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

class InSightClientBase {
 public:
  /// Asked of each candidate point; true accepts it.
  using AcceptPoint = bool (*)(void* context, const zyn::Vector3& point);
  struct Acceptor {
    AcceptPoint accept = nullptr;
    void* context = nullptr;
  };

  virtual ~InSightClientBase() = default;
  /// Registers (removes) a point of unit `unitId`, measured within `sightRange`.
  virtual void RegisterPoint(const zyn::Vector3& point, int32_t unitId, float sightRange) = 0;
  virtual void UnregisterPoint(const zyn::Vector3& point, int32_t unitId) = 0;
  /// Brings the sensor data up to date before a search.
  virtual void Refresh() = 0;
  /// The point the players observe from; false when there is none.
  virtual bool ObserverPoint(zyn::Vector3* out) = 0;
  /// The registered point nearest `observer` whose in-sight value is below `limit` and that
  /// `acceptor` accepts; false when none is. `among` (count `amongCount`) restricts the search
  /// to those points when not null.
  virtual bool FindNearestPoint(const zyn::Vector3& observer, float limit, const Acceptor& acceptor,
                                const zyn::Vector3* among, uint32_t amongCount, zyn::Vector3* out) = 0;
  /// The in-sight value of sensor `sensorId`: 0.5 or more, or negative, counts as seen.
  virtual float SensorValue(uint32_t sensorId) = 0;
  /// Registers (removes) a sensor of an instance, measured within `sightRange`.
  virtual void RegisterSensor(uint32_t sensorId, float sightRange) = 0;
  virtual void UnregisterSensor(uint32_t sensorId) = 0;
};

class LeastInSightClient final : public InSightClientBase {
 public:
  void RegisterPoint(const zyn::Vector3&, int32_t, float) override {}
  void UnregisterPoint(const zyn::Vector3&, int32_t) override {}
  void Refresh() override {}
  bool ObserverPoint(zyn::Vector3*) override { return false; }
  bool FindNearestPoint(const zyn::Vector3&, float, const Acceptor&, const zyn::Vector3*, uint32_t,
                        zyn::Vector3*) override {
    return false;
  }
  float SensorValue(uint32_t) override { return -1.0f; }
  void RegisterSensor(uint32_t, float) override {}
  void UnregisterSensor(uint32_t) override {}
};

zyn::ServiceSlot<InSightClientBase>& InSightClientSlot();
inline InSightClientBase& GetInSightClient() { return InSightClientSlot().Get(); }
