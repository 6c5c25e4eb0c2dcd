/*
 * Keeps the camera records in a map of maps, keyed first by instance and then by state control
 * pointer, so that a single erase drops everything an instance has.
 */
#include "game/player/statecontrol/StateCameraTable.h"

namespace zyn {

namespace {
// The buckets a new instance's map starts with.
constexpr size_t kStateBuckets = 12;
}  // namespace

StateCameraRecord& StateCameraTable::Record(InstanceHandle instance, const StateControl* control) {
  auto [at, made] = byInstance_.try_emplace(Key(instance));
  if (made) at->second.reserve(kStateBuckets);
  // A missing record is default-constructed here. The reference survives later inserts, as
  // unordered_map never moves its elements, but not Forget.
  return at->second[control];
}

const StateCameraRecord* StateCameraTable::Find(InstanceHandle instance, const StateControl* control) const {
  const auto at = byInstance_.find(Key(instance));
  if (at == byInstance_.end()) return nullptr;
  const auto record = at->second.find(control);
  return record != at->second.end() ? &record->second : nullptr;
}

void StateCameraTable::Forget(InstanceHandle instance) { byInstance_.erase(Key(instance)); }

StateCameraTable& GetStateCameraTable() {
  static StateCameraTable table;
  return table;
}

}  // namespace zyn
