// The player script's natives of campsites and objects she sets: the name, latitude and
// longitude texts of her current camp, the "evObjectSet" message to another object, and
// whether her region is flagged while she is calm.

#include "game/player/script/PlayerBaseNatives.h"

#include <cstdint>

#include "engine/file/LocalizedText.h"
#include "engine/instance/Instance.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/player/Player.h"
#include "game/player/combat/CombatStatus.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/records/PlayerLevelSteps.h"
#include "game/player/script/PlayerCampsites.h"
#include "game/player/script/PlayerNativeAccess.h"

namespace zyn {

namespace {

constexpr const char* kCampsiteNotFound = "Campsite Not Found";
constexpr const char* kUnknownLocation = "Unknown Location";
constexpr const char* kUnknownLatitude = "Unknown Latitude";
constexpr const char* kUnknownLongitude = "Unknown Longitude";
constexpr uint32_t kObjectSetEvent = 0x9BE0F805;

/// The record "evObjectSet" carries: who set the object, the flag, and a word kept 0.
struct ObjectSetRecord {
  Instance* setter;
  uint32_t flag;
  uint32_t unused;
};

void PlayerSetOtherObject(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* own = BoundInstance(self);
  Instance* other = InstanceOfObjectWord(WordArgument(n, a, 0));
  if (own == nullptr || other == nullptr) return;
  ObjectSetRecord record{own, BoolArgument(n, a, 1) ? 1u : 0u, 0};
  SendPlayerMessage(other, kObjectSetEvent, reinterpret_cast<uintptr_t>(&record));
}

// 202: her region is flagged and she is calm (an instance without a player counts as calm).
void PlayerRegionFlaggedAndCalm(void* self, uint32_t, const uint32_t*, void* result) {
  const Instance* instance = BoundInstance(self);
  CollectibleRegions* regions = CollectibleRegions::GetInstance();
  const int32_t region = instance != nullptr && regions != nullptr ? regions->GetInstanceRegion(*instance)
                                                                  : CollectibleRegions::kNoRegion;
  const bool flagged = region != CollectibleRegions::kNoRegion && regions->GetRegionFlags(region) != 0;
  const Player* player = Player::Of(instance);
  const bool calm = player == nullptr || player->combat == nullptr || player->combat->status.status == CombatStatus::kNone;
  StoreBoolResult(result, flagged && calm);
}

enum class CampText { kName, kLatitude, kLongitude };

const char* OrUnknown(const char* text, const char* unknown) { return text != nullptr && *text != '\0' ? text : unknown; }

template <CampText kText>
void PlayerCampText(void* self, uint32_t, const uint32_t*, void* result) {
  const Instance* instance = BoundInstance(self);
  PlayerCampsite camp;
  if (instance == nullptr || !GetPlayerCampsites().FindCurrentCamp(*instance, camp)) {
    StoreTextResult(result, kCampsiteNotFound);
    return;
  }
  switch (kText) {
    case CampText::kName:
      StoreTextResult(result, camp.nameIndex != 0 ? GetLocalizedString(static_cast<int32_t>(camp.nameIndex))
                                                  : kUnknownLocation);
      break;
    case CampText::kLatitude:
      StoreTextResult(result, OrUnknown(camp.latitude, kUnknownLatitude));
      break;
    case CampText::kLongitude:
      StoreTextResult(result, OrUnknown(camp.longitude, kUnknownLongitude));
      break;
  }
}

constexpr BuiltNative kCampsiteNatives[] = {
    {198, &PlayerSetOtherObject},
    {199, &PlayerCampText<CampText::kName>},
    {200, &PlayerCampText<CampText::kLatitude>},
    {201, &PlayerCampText<CampText::kLongitude>},
    {202, &PlayerRegionFlaggedAndCalm},
};

}  // namespace

std::span<const BuiltNative> PlayerBaseCampsiteNatives() { return kCampsiteNatives; }

}  // namespace zyn
