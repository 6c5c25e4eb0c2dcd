#pragma once
// The registry of the game's pooled dynamic objects: skin overlays (type 0) and the single
// vegetation manager (type 1). Objects are taken from their type's pool and pushed on its live
// list; releases wait for the next update, which calls OnRelease, unlinks the object and
// returns its slot; every 5 s the pools give back blocks idle for 20 s. The frame, the camera
// and the stream units' changes are broadcast to every live object.
//
//   zyn::DynObj::Init();                                  // game start-up
//   auto* overlay = static_cast<zyn::SkinOverlay*>(zyn::DynObj::Allocate(zyn::DynObj::kSkinOverlay));
//   if (overlay != nullptr) ...                           // null: the pool is exhausted
//   zyn::DynObj::Release(overlay);                        // processed by the next update
//   zyn::DynObj::Update(seconds);                         // each game frame
//
// Main thread only.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/components/DynObjBase.h"

namespace zyn {

class DynObjPool;
struct StreamUnit;

class DynObj {
 public:
  static constexpr uint32_t kSkinOverlay = 0;
  static constexpr uint32_t kSpeedTreeManager = 1;
  static constexpr uint32_t kTypeCount = 2;
  /// The pools are trimmed when this many seconds have passed since the last trim.
  static constexpr float kTrimSeconds = 5.0f;
  /// Codes of Broadcast.
  static constexpr int32_t kBroadcastUpdate = 2;
  static constexpr int32_t kBroadcastCamera = 3;
  static constexpr int32_t kBroadcastUnitMoved = 5;
  static constexpr int32_t kBroadcastUnitLoaded = 6;
  static constexpr int32_t kBroadcastUnitUnloaded = 7;

  /// Sets up the live lists, (re)creates both pools (the vegetation manager allocated at once),
  /// clears the requests and the trim timer.
  static void Init();
  /// Destroys the type's pool (its live objects first released) and makes a new one with its
  /// first block.
  static void CreatePool(uint32_t type);
  /// A new live object of the type at the head of its list; null when the pool has no slot
  /// left or the type is unknown.
  static DynObjBase* Allocate(uint32_t type);
  /// Requests the release of a live object at the next update; one not in use is reported
  /// and left alone, and a second request in the same frame is ignored.
  static void Release(DynObjBase* object);
  /// Asks the next update to release every live object of the type and recreate its pool.
  static void RequestRebuild(uint32_t type);
  /// Asks the next update to release every live object of the type.
  static void RequestReleaseAll(uint32_t type);
  /// Processes the requests, steps every live object, trims the pools every 5 s.
  static void Update(float dt);

  static void OnCamera(const void* mover);
  static void OnUnitMoved(StreamUnit* unit, const Vector3& offset);
  static void OnUnitLoaded(StreamUnit* unit);
  static void OnUnitUnloaded(StreamUnit* unit);
  /// The broadcast of a code (other codes call nothing); `value` is Update's dt.
  static void Broadcast(int32_t code, float value, StreamUnit* unit, const Vector3& offset, const void* mover);

  /// Live objects of the type (pending releases included).
  static uint32_t LiveCount(uint32_t type);
  /// Every object ever allocated, released objects and the vegetation manager included.
  static uint64_t AllocatedTotal();
  /// The type's pool (null before Init), for its block counts.
  static const DynObjPool* Pool(uint32_t type);
  /// The pools' game clock: the sum of the updates' dt, in milliseconds.
  static uint32_t NowMs();
};

}  // namespace zyn
