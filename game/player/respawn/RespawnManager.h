#pragma once
// The respawn manager takes requests to bring a player back at a place: each request gets an
// id, which stays pending until the respawn has happened. No respawn service is built yet:
// the least manager takes no request (id 0) and has none pending. Tests put a fake in force
// for a scope.
//
//   uint32_t id = zyn::GetRespawnManager().SubmitRequest(*instance, position, rotation, 0.0f, 3, 0);
//   if (id != 0 && !zyn::GetRespawnManager().IsPending(id)) ...   // she is back

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class RespawnManager {
 public:
  /// The id of no request.
  static constexpr uint32_t kNoRequest = 0;

  virtual ~RespawnManager() = default;
  /// Asks for the player instance to respawn at the position and rotation, with the value,
  /// the parameter and the option; the request's id, kNoRequest when it was not taken.
  virtual uint32_t SubmitRequest(Instance& player, const Vector3& position, const Euler& rotation, float value,
                                 uint32_t parameter, int32_t option) = 0;
  /// Whether the request is still waiting for its respawn.
  virtual bool IsPending(uint32_t id) = 0;
};

class LeastRespawnManager final : public RespawnManager {
 public:
  uint32_t SubmitRequest(Instance&, const Vector3&, const Euler&, float, uint32_t, int32_t) override { return kNoRequest; }
  bool IsPending(uint32_t) override { return false; }
};

ServiceSlot<RespawnManager>& RespawnManagerSlot();
inline RespawnManager& GetRespawnManager() { return RespawnManagerSlot().Get(); }

}  // namespace zyn
