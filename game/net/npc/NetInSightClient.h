#pragma once
// The NPC population's in-sight client over the replicated sensors: spawn points become
// position sensors of this client's kind, corpses instance sensors, and the searches read the
// levels the players' stations report. Each client takes the next kind of a process-wide
// counter (wrapping after 255).
//
//   static zyn::NetInSightClient client;
//   InSightClientSlot().Install(client);

#include <cstdint>

#include "game/npc/population/InSightClientBase.h"

namespace zyn {

class NetInSightClient final : public InSightClientBase {
 public:
  NetInSightClient();
  /// The kind this client's sensors carry.
  uint8_t Kind() const { return kind_; }

  /// Adds (removes) a position sensor, making the sensors object when none exists.
  void RegisterPoint(const Vector3& point, int32_t unitId, float sightRange) override;
  void UnregisterPoint(const Vector3& point, int32_t unitId) override;
  void Refresh() override;
  /// Where the players are heading: their positions weighted by speed, led along their
  /// facings; false without players.
  bool ObserverPoint(Vector3* out) override;
  bool FindNearestPoint(const Vector3& observer, float limit, const Acceptor& acceptor, const Vector3* among,
                        uint32_t amongCount, Vector3* out) override;
  /// The level of the sensor of that instance handle: 0 without a sensors object, -1 when it
  /// is not listed.
  float SensorValue(uint32_t sensorId) override;
  void RegisterSensor(uint32_t sensorId, float sightRange) override;
  void UnregisterSensor(uint32_t sensorId) override;

 private:
  uint8_t kind_ = 0;
};

}  // namespace zyn
