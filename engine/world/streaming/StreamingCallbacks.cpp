/*
 * Keeps the registered callbacks packed at the front of a fixed array and calls them by index.
 * Registration does not look for duplicates, so a callback added twice is told twice and needs two
 * removals.
 */
#include "engine/world/streaming/StreamingCallbacks.h"

#include <array>

namespace zyn {
namespace {

struct CallbackRegistry {
  std::array<StreamingCallback*, kMaxStreamingCallbacks> callbacks{};
  int count = 0;
};

CallbackRegistry& Registry() {
  static CallbackRegistry registry;
  return registry;
}

}  // namespace

void RegisterStreamingCallback(StreamingCallback* callback) {
  CallbackRegistry& registry = Registry();
  if (callback == nullptr || registry.count >= kMaxStreamingCallbacks) return;
  registry.callbacks[registry.count++] = callback;
}

int UnregisterStreamingCallback(StreamingCallback* callback) {
  CallbackRegistry& registry = Registry();
  for (int i = 0; i < registry.count; ++i) {
    if (registry.callbacks[i] != callback) continue;
    // The last callback fills the gap, which changes the order: removing A from A, B, C leaves C,
    // B and returns 0.
    registry.callbacks[i] = registry.callbacks[--registry.count];
    registry.callbacks[registry.count] = nullptr;
    return i;
  }
  return registry.count;
}

int StreamingCallbackCount() { return Registry().count; }

StreamingCallback* GetStreamingCallback(int index) {
  return index >= 0 && index < Registry().count ? Registry().callbacks[index] : nullptr;
}

// The count is read again at each step, so a callback registered during an announcement is still
// told in that round.
void AnnounceUnitLoaded(StreamUnit& unit) {
  for (int i = 0; i < Registry().count; ++i) Registry().callbacks[i]->OnUnitLoaded(unit);
}

void AnnounceUnitUnloading(StreamUnit& unit) {
  for (int i = 0; i < Registry().count; ++i) Registry().callbacks[i]->OnUnitUnloading(unit);
}

void AnnounceResourcesLoaded(StreamGroupEntry& group) {
  for (int i = 0; i < Registry().count; ++i) Registry().callbacks[i]->OnResourcesLoaded(group);
}

void AnnounceResourcesReleased(StreamGroupEntry& group) {
  for (int i = 0; i < Registry().count; ++i) Registry().callbacks[i]->OnResourcesReleased(group);
}

}  // namespace zyn
