// The replicated player's sight states from the level's in-sight sensors.

#include <cstdint>

#include "engine/collision/CollisionWorld.h"
#include "game/net/character/NetPlayer.h"
#include "game/net/npc/NetInSightSensors.h"
#include "game/render/GameRender.h"
#include "net/objects/DOIterator.h"

namespace zyn {
namespace {

/// The collision kinds that block a sensor's line of sight.
constexpr uint32_t kSightRayFlags = 0x34245881u;
/// The radius around a sensor that the view must show.
constexpr float kSensorViewRadius = 75.0f;

/// The level's sensor object when it has exactly one; else null.
NetInSightSensors* FindLevelSensors() {
  const uint32_t classId = Corvane::_DO_NetInSightSensors::StaticClassId();
  NetInSightSensors* found = nullptr;
  for (Corvane::DOIterator it(true, true); !it.IsAtEnd(); it.Advance()) {
    if (it.GetCurrentHandle().GetClassId() != classId) continue;
    if (found != nullptr) return nullptr;
    found = static_cast<NetInSightSensors*>(it.GetCurrent());
  }
  return found;
}

}  // namespace

void NetPlayer::UpdateInSight(const SightView& view, uint32_t frame) {
  if (!IsSettledMaster()) return;
  const NetInSightSensors* sensors = FindLevelSensors();
  if (sensors == nullptr) return;
  const auto& list = sensors->m_dsSensor.m_array;
  UpdateInSight(sensors->m_dsSensor.m_version, list.Size(), frame, [&](uint32_t i) {
    const Corvane::NetInSightSensorInfo& sensor = list[i].value;
    const Vector3 at = {sensor.m_position.m_x, sensor.m_position.m_y, sensor.m_position.m_z, 0.0f};
    const Vector3 toView = {view.position.x - at.x, view.position.y - at.y, view.position.z - at.z, 0.0f};
    if (!(toView.LengthSquared() < sensor.m_squaredViewDistance)) return false;
    if (!GetGameRender().IsPointInView(view.view, at, kSensorViewRadius)) return false;
    SimpleRayHit hit = {};
    return !RayCastGameWorld(kSightRayFlags, at, view.position, &hit, nullptr);
  });
}

}  // namespace zyn
