/*
 * Finds or creates state objects by key, owning each one until Release, which the destructor also
 * runs.
 */
#include "engine/render/dx11/state/StateObjectCache.h"

#include "platform/d3d/RecordingDevice.h"

namespace zyn {

namespace {
constexpr size_t kInitialBuckets = 12;
}  // namespace

StateObjectCache::StateObjectCache(platform::d3d::StateKind kind) : kind_(kind), states_(kInitialBuckets) {}

platform::d3d::StateObject* StateObjectCache::Get(platform::d3d::Device* device, uint64_t key,
                                                  const void* description, size_t bytes) {
  auto found = states_.find(key);
  if (found != states_.end()) return found->second;
  platform::d3d::StateObject* state = nullptr;
  // A null device counts as a failure too, and the stored null stops later calls from trying
  // again.
  if (device == nullptr || !platform::d3d::Succeeded(device->CreateState(kind_, description, bytes, &state))) {
    state = nullptr;
  }
  states_.emplace(key, state);
  return state;
}

void StateObjectCache::Release() {
  for (auto& [key, state] : states_) {
    if (state != nullptr) state->Release();
  }
  // Emptying the map keeps a second Release from touching freed objects.
  states_.clear();
}

}  // namespace zyn
