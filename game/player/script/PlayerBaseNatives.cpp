/*
 * Joins the natives of the separate themes into one list ordered by position. The list is built on
 * the first call and kept in a static, so the returned span stays valid and later calls only hand
 * it out again. Entries beyond the fixed capacity are left out.
 */
#include "game/player/script/PlayerBaseNatives.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace zyn {

std::span<const BuiltNative> PlayerBaseNatives() {
  static const auto natives = [] {
    struct Gathered {
      std::array<BuiltNative, kPlayerBaseNativeCount> list{};
      size_t count = 0;
    } gathered;
    for (std::span<const BuiltNative> theme : {PlayerBaseBodyNatives(), PlayerBaseInventoryNatives(), PlayerBaseEquipmentNatives(), PlayerBaseTargetNatives(), PlayerBaseProgressionNatives(), PlayerBasePurchaseNatives(),
                                               PlayerBaseCollectibleNatives(), PlayerBaseStatisticsNatives(),
                                               PlayerBaseCampsiteNatives()})
      for (const BuiltNative& native : theme)
        if (gathered.count < gathered.list.size()) gathered.list[gathered.count++] = native;
    // Only the filled part is sorted; the blank entries behind it would otherwise mix with the
    // real ones.
    std::sort(gathered.list.begin(), gathered.list.begin() + static_cast<std::ptrdiff_t>(gathered.count),
              [](const BuiltNative& x, const BuiltNative& y) { return x.position < y.position; });
    return gathered;
  }();
  return {natives.list.data(), natives.count};
}

}  // namespace zyn
