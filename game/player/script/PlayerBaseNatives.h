#pragma once
// The natives of the player's script base ("playerbase"), by position, gathered from their
// themes: body and state, inventory and weapons, targets and links, progression and
// purchases, collectibles and statistics, campsites. The game installs the list with its other natives.
//
//   zyn::InstallBuiltNatives("NsPlayerBase", zyn::PlayerBaseNatives());

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"

namespace zyn {

/// The natives the player base's script class declares: positions 0 to 195 and 198 to 204.
inline constexpr uint32_t kPlayerBaseNativeCount = 203;
/// The last native position, and the two positions between written in script.
inline constexpr uint32_t kPlayerBaseLastNative = 204;
inline constexpr uint32_t kPlayerBaseScriptMethods[2] = {196, 197};

/// Every built native of the player base, ascending by position.
std::span<const BuiltNative> PlayerBaseNatives();

/// The natives of each theme, gathered by PlayerBaseNatives.
std::span<const BuiltNative> PlayerBaseBodyNatives();
std::span<const BuiltNative> PlayerBaseInventoryNatives();
std::span<const BuiltNative> PlayerBaseEquipmentNatives();
std::span<const BuiltNative> PlayerBaseTargetNatives();
std::span<const BuiltNative> PlayerBaseProgressionNatives();
std::span<const BuiltNative> PlayerBasePurchaseNatives();
std::span<const BuiltNative> PlayerBaseCollectibleNatives();
std::span<const BuiltNative> PlayerBaseStatisticsNatives();
std::span<const BuiltNative> PlayerBaseCampsiteNatives();

}  // namespace zyn
