#pragma once
// Waypoint sets as scripts see them ("waypointset"): the set of a loaded unit that the initial
// value names ({unit id, index}), taken when the value is attached and resolved on every use,
// with the two values level scripts keep on it.
//
//   zyn::InstallNativeDescriptor("NtWaypointSet", &zyn::NewHeapDescriptor<WaypointSetNativeType>);
//   zyn::InstallBuiltNatives("NtWaypointSet", WaypointSetNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

/// The value: {initial value pointer, entry of the set in its unit's table (-1: none)}.
class WaypointSetNativeType final : public zyn::TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// Keeps the initial value; names no set yet.
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t*) override {}
  void Assign(uint8_t* destination, const uint8_t* source) override;
  /// Names the initial value's set when its unit is loaded and holds it (the owner is not used).
  void Attach(uint8_t* value, zyn::ScriptObject* owner, const zyn::MethodRecord* method) override;
};

/// Natives 0 to 2.
std::span<const zyn::BuiltNative> WaypointSetNatives();
