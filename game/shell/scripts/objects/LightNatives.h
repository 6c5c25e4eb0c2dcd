#pragma once
// Script lights ("light"): a value names a placed light of a loaded unit by the light's
// index in that unit's light list, found when the holder is attached in the last loaded unit
// whose script object shares the holder's package. It switches the light and sets its
// intensity and range scale. A value whose unit was not loaded at attach time keeps no
// record: every native then does nothing or answers false, and its print says
// "Bad Light Init".
//
//   zyn::InstallNativeDescriptor("NtLight", &zyn::NewHeapDescriptor<LightNativeType>);
//   zyn::InstallBuiltNatives("NtLight", LightNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/core/Ptr32.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {
struct LightRecord;
}

/// The stored value, in order.
struct LightValue {
  zyn::Ptr32<const uint32_t> lightId = nullptr;  ///< in the script's data
  zyn::Ptr32<zyn::LightRecord> record = nullptr;  ///< null until the attach finds the light
};
static_assert(sizeof(LightValue) == 8);

/// The range-scale bounds native 4 keeps to.
inline constexpr float kLeastLightRangeScale = 0.0001f;
inline constexpr float kMostLightRangeScale = 1.0f;

class LightNativeType final : public zyn::TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t*) override {}
  void Assign(uint8_t* destination, const uint8_t* source) override;
  void Attach(uint8_t* value, zyn::ScriptObject* owner, const zyn::MethodRecord* method) override;
};

/// Natives 0 to 6.
std::span<const zyn::BuiltNative> LightNatives();
