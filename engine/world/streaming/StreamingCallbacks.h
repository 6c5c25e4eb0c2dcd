#pragma once
// Systems told when a stream unit arrives or leaves and when a stream group's section has
// loaded or is released: a registry of at most six callbacks, announced to in order.
//
//   zyn::RegisterStreamingCallback(&cellStreaming);
//   zyn::AnnounceUnitLoaded(unit);           // every callback's OnUnitLoaded
//
// Main thread only.

#include <cstdint>

namespace zyn {

struct StreamUnit;
struct StreamGroupEntry;

class StreamingCallback {
 public:
  virtual ~StreamingCallback() = default;
  /// After the unit was relocated and registered with the scene.
  virtual void OnUnitLoaded(StreamUnit& unit) = 0;
  /// When the unit's scene is released during its unload.
  virtual void OnUnitUnloading(StreamUnit& unit) = 0;
  /// A stream group's section has finished loading.
  virtual void OnResourcesLoaded(StreamGroupEntry& group) = 0;
  /// A loaded stream group is released, after its items were told.
  virtual void OnResourcesReleased(StreamGroupEntry& group) = 0;
};

inline constexpr int kMaxStreamingCallbacks = 6;

/// Appends a callback; null and a seventh are ignored.
void RegisterStreamingCallback(StreamingCallback* callback);
/// Swap-removes a callback; the index it had, or the count when absent.
int UnregisterStreamingCallback(StreamingCallback* callback);
int StreamingCallbackCount();
StreamingCallback* GetStreamingCallback(int index);

void AnnounceUnitLoaded(StreamUnit& unit);
void AnnounceUnitUnloading(StreamUnit& unit);
void AnnounceResourcesLoaded(StreamGroupEntry& group);
void AnnounceResourcesReleased(StreamGroupEntry& group);

}  // namespace zyn
