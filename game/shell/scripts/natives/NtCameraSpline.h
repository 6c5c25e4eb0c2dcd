#pragma once
// Script camera spline values: a camera path recorded in a loaded stream unit, picked by unit
// id and index and handed to a spline camera (NtCamera natives 156 and 157). The value is two
// words: the unit's camera spline record (null while the unit is not loaded or has no such
// spline) and the initial record {unit id, index} it was made from.
//
//   zyn::InstallNativeDescriptor("NtCameraSpline", &zyn::NewHeapDescriptor<zyn::CameraSplineNativeType>);
//   zyn::InstallBuiltNatives("NtCameraSpline", zyn::CameraSplineNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

struct CameraSplineData;

/// The initial record of a camera spline value.
struct CameraSplineSource {
  int32_t unitId;
  uint32_t index;
};
static_assert(sizeof(CameraSplineSource) == 8);

class CameraSplineNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// With an initial record: that source and the spline it names now; else both null.
  void Construct(uint8_t* value, const void* initialValue) override;
};

/// The camera spline record a value holds, or null.
CameraSplineData* CameraSplineOfValue(const uint8_t* value);

std::span<const BuiltNative> CameraSplineNatives();

}  // namespace zyn
