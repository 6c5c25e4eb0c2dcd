#pragma once
// Achievements as scripts see them: an achievement value is an entry of award-level table 0
// of the progression data (null until an id names one) and its id (-1: none). Its natives
// read the entry's name and description (as string indices and as texts) and the reward it
// names. An entry that no longer lies in the loaded progression record reads as none.
//
//   zyn::InstallNativeDescriptor("NtAchievement", &zyn::NewHeapDescriptor<AchievementNativeType>);
//   zyn::InstallBuiltNatives("NtAchievement", AchievementNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/core/Ptr32.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {
struct ProgressionLevel;
}  // namespace zyn

/// The stored value: the entry, and its id (-1: none).
struct AchievementValue {
  zyn::Ptr32<const zyn::ProgressionLevel> entry = nullptr;
  int16_t id = -1;
  uint16_t unused = 0;
};
static_assert(sizeof(AchievementValue) == 8);

/// A value made with an id (the initial value's first word) looks its entry up; by default
/// it has none.
class AchievementNativeType final : public zyn::TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
};

/// "achievement" natives 0 to 5: the name and description string indices (-1 without an
/// entry), their texts, whether it names a reward, and that reward as a reward value.
std::span<const zyn::BuiltNative> AchievementNatives();
