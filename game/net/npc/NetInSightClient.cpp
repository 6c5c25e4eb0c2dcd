/*
 * Turns the population's spawn points and corpses into replicated sensors and answers its sight
 * questions from the levels kept by InSightRegistry. Registration and removal go to the registry's
 * shared sensors object, which only the registering calls ask to have made. Searches are limited
 * to this client's kind, while SensorValue finds a sensor by its instance handle. ObserverPoint
 * stands apart: it reads only the player list.
 */
#include "game/net/npc/NetInSightClient.h"

#include <cmath>
#include <cstdint>
#include <span>

#include "engine/core/math/Matrix.h"
#include "engine/core/time/Clock.h"
#include "engine/instance/Instance.h"
#include "game/net/npc/InSightRegistry.h"
#include "game/net/npc/NetInSightSensors.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

namespace zyn {

namespace {

// The lead of a player's heading grows with her speed: (0.4 s + 5) x 100 along her facing.
constexpr float kLeadPerSpeed = 0.4f;
constexpr float kLeadBase = 5.0f;
constexpr float kLeadScale = 100.0f;

uint8_t g_nextKind = 0;  // main thread only

}  // namespace

// The first client gets kind 0. The counter is not guarded by a lock, so clients have to be
// constructed on the main thread.
NetInSightClient::NetInSightClient() : kind_(g_nextKind++) {}

// The result of the add is dropped: a point already listed, or a station that is not the settled
// master, leaves the list unchanged without notice to the caller.
void NetInSightClient::RegisterPoint(const Vector3& point, int32_t unitId, float sightRange) {
  if (NetInSightSensors* sensors = InSightRegistry::GetSensors(true))
    sensors->AddPositionSensor(point, unitId, sightRange, kind_);
}

void NetInSightClient::UnregisterPoint(const Vector3& point, int32_t unitId) {
  // Asks with false so that a removal does not create a sensors object just to find it empty.
  if (NetInSightSensors* sensors = InSightRegistry::GetSensors(false)) sensors->RemovePositionSensor(point, unitId);
}

void NetInSightClient::Refresh() { InSightRegistry::Get().Update(GetFrameNumber()); }

bool NetInSightClient::ObserverPoint(Vector3* out) {
  PlayerList& players = GetPlayerList();
  float weights = 0.0f;
  Vector3 weighted = {};
  Vector3 leads = {};
  for (uint32_t i = 0; i < players.Count(); ++i) {
    const Player& player = players.At(i);
    const Instance* instance = player.instance;
    if (instance == nullptr) continue;
    const Vector3 velocity = player.GetMoveVelocity();
    const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
    // The added 1 lets a standing player count and keeps the sum above zero. One standing at x 0
    // and one moving at speed 3 at x 100 weigh 1 and 4, which puts the mean at x 80.
    const float weight = speed + 1.0f;
    weighted.x += weight * instance->position.x;
    weighted.y += weight * instance->position.y;
    weighted.z += weight * instance->position.z;
    weights += weight;
    Matrix world;
    instance->GetWorldMatrix(world);
    // The engine's forward is the negated second row.
    const float lead = (kLeadPerSpeed * speed + kLeadBase) * kLeadScale;
    // Leads are summed, not averaged like the positions: two standing players facing the same way
    // lead by 500 each, 1000 together, and opposite facings cancel out.
    leads.x -= world.m[1][0] * lead;
    leads.y -= world.m[1][1] * lead;
    leads.z -= world.m[1][2] * lead;
  }
  // Written as a negated test so that a NaN sum is refused as well as zero; it also keeps the
  // divisions below from dividing by zero.
  if (!(weights > 0.0f)) return false;
  *out = {weighted.x / weights + leads.x, weighted.y / weights + leads.y, weighted.z / weights + leads.z, 0.0f};
  return true;
}

bool NetInSightClient::FindNearestPoint(const Vector3& observer, float limit, const Acceptor& acceptor,
                                        const Vector3* among, uint32_t amongCount, Vector3* out) {
  // A null list becomes an empty span, and amongCount is then ignored.
  const std::span<const Vector3> allowed = among != nullptr ? std::span<const Vector3>(among, amongCount)
                                                            : std::span<const Vector3>();
  return InSightRegistry::Get().FindOutOfSight(kind_, observer, allowed, {acceptor.accept, acceptor.context}, limit,
                                               out);
}

float NetInSightClient::SensorValue(uint32_t sensorId) {
  const NetInSightSensors* sensors = InSightRegistry::GetSensors(false);
  if (sensors == nullptr) return 0.0f;
  // Looked up on each call, since a removal can change the index of other sensors, and Level is
  // asked by index.
  const int32_t index = sensors->IndexOfInstance(sensorId);
  return index < 0 ? -1.0f : InSightRegistry::Get().Level(static_cast<uint32_t>(index));
}

void NetInSightClient::RegisterSensor(uint32_t sensorId, float sightRange) {
  if (NetInSightSensors* sensors = InSightRegistry::GetSensors(true))
    sensors->AddInstanceSensor(sensorId, sightRange, kind_);
}

void NetInSightClient::UnregisterSensor(uint32_t sensorId) {
  if (NetInSightSensors* sensors = InSightRegistry::GetSensors(false)) sensors->RemoveInstanceSensor(sensorId);
}

}  // namespace zyn
