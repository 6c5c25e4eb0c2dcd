#pragma once
// Gather points as scripts see them ("gatherpoint"): a squad marker of a loaded unit, named by
// {unit id, index} (the unit is the holder's, the index the initial value's), or a dynamic
// point of the marker registry by its handle: whether it is enabled and who holds it. A value whose unit is not loaded names nothing.
//
//   zyn::InstallNativeDescriptor("NtGatherPoint", &zyn::NewHeapDescriptor<GatherPointNativeType>);
//   zyn::InstallBuiltNatives("NtGatherPoint", GatherPointNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

class GatherPointNativeType final : public zyn::TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// Keeps the initial value; names no point yet (ids -1, no handle).
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t*) override {}
  void Assign(uint8_t* destination, const uint8_t* source) override;
  /// Names the point of the holder's unit at the initial value's index, when both exist.
  void Attach(uint8_t* value, zyn::ScriptObject* owner, const zyn::MethodRecord* method) override;
};

/// Natives 0 to 6; the occupant is the live claimer of the point.
std::span<const zyn::BuiltNative> GatherPointNatives();
