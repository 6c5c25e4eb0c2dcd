#pragma once
// Device state objects made once per key and kept while the device lives. The key alone
// decides (descriptions are not compared); a failed creation stays in the cache as null, which
// sets the context's default for that state.
//
//   zyn::StateObjectCache cache(platform::d3d::StateKind::Rasterizer);
//   platform::d3d::StateObject* state = cache.Get(device, key, &description, sizeof(description));

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/d3d/RecordedResources.h"

namespace platform::d3d {
class Device;
}

namespace zyn {

class StateObjectCache {
 public:
  explicit StateObjectCache(platform::d3d::StateKind kind);
  ~StateObjectCache() { Release(); }
  StateObjectCache(const StateObjectCache&) = delete;
  StateObjectCache& operator=(const StateObjectCache&) = delete;

  /// The object under `key`, made from the description on a miss.
  platform::d3d::StateObject* Get(platform::d3d::Device* device, uint64_t key, const void* description,
                                  size_t bytes);
  /// Releases every object and empties the cache.
  void Release();
  size_t Size() const { return states_.size(); }

 private:
  platform::d3d::StateKind kind_;
  std::unordered_map<uint64_t, platform::d3d::StateObject*> states_;
};

}  // namespace zyn
