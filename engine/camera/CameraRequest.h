#pragma once
// Camera requests: gameplay code that wants an instance's camera changed for a while files a
// request under its own requester key and removes it when done. Each frame the instance's
// camera component picks one request and, after the same camera was chosen on two frames in
// a row and an optional delay, pushes it on layer 2; a request can also run a shake.
//
//   zyn::CameraRequest& r = zyn::GetCameraRequestTable().FindOrInsert(player->handle, this);
//   r.cameraDataId = aimCameraId;  r.blendTime = 0.3f;
//   ...
//   zyn::GetCameraRequestTable().Remove(player->handle, this);

#include <cstdint>

#include "engine/core/containers/HashTable.h"
#include "engine/core/events/EventManager.h"

namespace zyn {

struct CameraRequest {
  /// Shake kinds.
  static constexpr int32_t kShakeBySpeedLimit = 0;
  static constexpr int32_t kShakeFixed = 1;
  static constexpr int32_t kShakeByPlayerSpeed = 2;
  /// Bits of flags.
  static constexpr uint8_t kKeepYaw = 1u << 0;
  static constexpr uint8_t kKeepPitch = 1u << 1;
  static constexpr uint8_t kReseedOverrides = 1u << 2;
  static constexpr uint8_t kDefaultYaw = 1u << 3;
  static constexpr uint8_t kDefaultPitch = 1u << 4;
  static constexpr uint8_t kSwitchA = 1u << 5;
  static constexpr uint8_t kSwitchB = 1u << 6;
  static constexpr uint8_t kSwitchC = 1u << 7;
  /// Bits of state.
  static constexpr uint8_t kDominant = 1u << 0;
  static constexpr uint8_t kSecondary = 1u << 1;
  /// An exit flag byte that changes nothing.
  static constexpr uint8_t kExitFlagUnset = 255;
  static constexpr int32_t kExitFlagCount = 5;

  int32_t shakeKind = kShakeBySpeedLimit;
  float shakeValueA = 0.0f;
  float shakeValueB = 0.0f;
  int32_t cameraDataId = 0;
  int32_t shakeId = 0;
  float blendTime = 0.0f;
  int32_t curve = 0;
  float delay = 0.0f;       ///< seconds after the confirmation frame
  float shakeDelay = -1.0f; ///< -1 keeps the shake record's own
  uint8_t markupSearch = 0;
  uint8_t markupSearchFirst = 0;
  int32_t markupParameters[4] = {};
  float exitBlendTime = -1.0f;  ///< >= 0 replaces the next request's blend time
  int32_t exitCurve = -1;       ///< >= 0 replaces the next request's curve
  uint8_t exitFlags[kExitFlagCount] = {kExitFlagUnset, kExitFlagUnset, kExitFlagUnset, kExitFlagUnset,
                                       kExitFlagUnset};  ///< keepYaw, keepPitch, defaultYaw, defaultPitch, switchC
  uint8_t flags = kKeepYaw | kKeepPitch | kReseedOverrides;
  uint8_t state = 0;
};

/// The requests of one instance by requester key.
using CameraRequestsOfInstance = HashMap<const void*, CameraRequest>;

struct CameraRequestKeyTraits {
  static uint32_t Hash(const InstanceHandle& key) { return key.slotIndex * 2654435761u ^ key.uniqueId; }
  static bool Equal(const InstanceHandle& a, const InstanceHandle& b) { return a == b; }
};

/// The global table of requests: instance handle -> requester key -> request.
class CameraRequestTable {
 public:
  CameraRequestTable();
  ~CameraRequestTable();
  CameraRequestTable(const CameraRequestTable&) = delete;
  CameraRequestTable& operator=(const CameraRequestTable&) = delete;

  /// The requester's request for the instance, made with the defaults when new.
  CameraRequest& FindOrInsert(InstanceHandle instance, const void* requester);
  /// The instance's requests, null when it has none.
  CameraRequestsOfInstance* Find(InstanceHandle instance) const;
  /// Removes one request (nothing when absent).
  void Remove(InstanceHandle instance, const void* requester);
  /// Removes every request of the instance.
  void RemoveInstance(InstanceHandle instance);
  /// Empties the table.
  void Clear();

 private:
  HashMap<InstanceHandle, CameraRequestsOfInstance*, CameraRequestKeyTraits> instances_;
};

/// The request table, created on first use.
CameraRequestTable& GetCameraRequestTable();

}  // namespace zyn
