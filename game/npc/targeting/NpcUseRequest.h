#pragma once
// What an NPC asks its use actions to do: use an object's interaction or walk its waypoint
// set, and the request round its asks belong to. While an NPC's request flag is set it asks only with a request record
// stamped in the current round (NpcComponent::PassesRequestTest); raising the global stamp
// starts a new round, so records of the old one stop passing.
//
//   NpcUseRequest request;
//   if (npc.MakeUseRequest(&request, door, kUsePlaceInteraction, false)) StartUse(request);

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "game/npc/markers/UnitMarkers.h"

/// One use: the object, the interaction id and whether the use is forced.
struct NpcUseRequest {
  static constexpr int32_t kNoValue = -1;
  zyn::InstanceHandle object = {0, 0};
  uint32_t reserved[3] = {0, 0, 0};
  int32_t kind = 0;  ///< the interaction id
  bool force = false;
  int32_t last = kNoValue;
};

/// One walk along a waypoint set: the set, the point to walk to first, the speed value and
/// whether the walk starts again after the last point.
struct NpcFollowWaypointsRequest {
  zyn::UnitMarkerRef set;
  int32_t index = -1;
  float speed = 0.0f;
  bool loop = false;
};

/// The NPC's request record: the round it was made in.
struct NpcRequestRecord {
  uint32_t stamp = 0;
};

/// The global request stamp (main thread).
class NpcRequestStamp {
 public:
  uint32_t Current() const { return value_; }
  /// Starts a new request round.
  void Advance() { ++value_; }

 private:
  uint32_t value_ = 0;
};

NpcRequestStamp& GetNpcRequestStamp();
