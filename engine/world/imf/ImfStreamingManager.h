#pragma once
// Streaming of IMF records that name a model file of their own: the file is requested when
// the record's part becomes active or, in distance-activated units, when a streaming focus
// point comes near, and released again; when it arrives the record gets its collision and
// its IMF drawable. Records waiting for a file still loading are kept by request.
//
//   zyn::CreateImfStreamingManager(zyn::ImfStreamingManager::kRadialStreaming);   // with the world units
//   zyn::FindImfStreamingManager()->StreamUnitPart(unit, part, true);
//   zyn::StreamOutFarImfModelsOfAllUnits();      // each frame's birth pass
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/world/streaming/StreamingCallbacks.h"

namespace zyn {

class ResolveObject;
struct StreamUnit;
struct UnitImfRecord;

/// Focus points keep a streamed model this much beyond its radius.
inline constexpr float kImfReleaseMargin = 300.0f;

class ImfStreamingManager {
 public:
  enum Mode : uint32_t { kCellStreaming = 0, kRadialStreaming = 1 };
  /// Waiters a list has room for at first.
  static constexpr uint32_t kWaiterCapacity = 50;

  struct Waiter {
    UnitImfRecord* record;
    StreamUnit* unit;
  };

  explicit ImfStreamingManager(Mode mode);
  ~ImfStreamingManager();
  ImfStreamingManager(const ImfStreamingManager&) = delete;
  ImfStreamingManager& operator=(const ImfStreamingManager&) = delete;

  void RequestModel(UnitImfRecord& record, StreamUnit& unit);
  void ReleaseModel(UnitImfRecord& record, StreamUnit& unit);
  /// The model file of `request` arrived: its waiters get collision and drawables.
  void OnModelLoaded(ResolveObject* request);
  void AddWaiter(UnitImfRecord& record, StreamUnit& unit);
  void RemoveWaiter(UnitImfRecord& record);
  void RemoveWaiters(ResolveObject* request);
  /// Waiters of a request (0 when it has none).
  uint32_t WaiterCount(ResolveObject* request) const;
  /// Part `part` of the unit switched on or off.
  void StreamUnitPart(StreamUnit& unit, int32_t part, bool activate);
  /// Makes the radial callback the manager's (unregistering it first when it has one).
  void UseRadialCallback();
  /// Makes the cell-streaming callback the manager's.
  void UseImfCallback();
  StreamingCallback* Callback() const { return callback_.get(); }
  Mode GetMode() const { return mode_; }

 private:
  Mode mode_;
  std::unique_ptr<StreamingCallback> callback_;
  std::unordered_map<ResolveObject*, std::vector<Waiter>> waiters_;
};

/// The one manager, made with the world units (replacing one made before).
void CreateImfStreamingManager(ImfStreamingManager::Mode mode);
void DestroyImfStreamingManager();
/// The manager, or null before it is made.
ImfStreamingManager* FindImfStreamingManager();

/// With a manager: requests the named models of a distance-activated unit that a focus point is near.
void StreamInNearImfModels(StreamUnit& unit);
/// With a manager: releases the streamed models of the unit that no focus point is near.
void StreamOutFarImfModels(StreamUnit& unit);
/// StreamOutFarImfModels over the loaded distance-activated units.
void StreamOutFarImfModelsOfAllUnits();
/// True when the unit's settings mark it distance-activated.
bool IsDistanceActivatedUnit(const StreamUnit& unit);

}  // namespace zyn
