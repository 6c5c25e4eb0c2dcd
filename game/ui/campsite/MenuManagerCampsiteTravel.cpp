// The campsite screen's ties to the level: the campsite it stands at (whose "travelEnabled"
// opens fast travel), the listeners of the skills panel, and the region variables a fast
// travel leaves for the level it loads.
#include <cstdint>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/values/ScriptObject.h"
#include "game/player/Player.h"
#include "game/player/regions/RegionManager.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "platform/flash/KitValue.h"

namespace zyn {
namespace {

constexpr char kTravelEnabledMember[] = "travelEnabled";
// The skills panel's listeners take the pair under this call.
constexpr char kCampsiteListenerCall[] = "OnCampsiteNotify";
// The region variables a fast travel sets; the next region wraps after the fourth.
constexpr char kRegionIndexVariable[] = "global.FastTravel_RegionIndex";
constexpr char kNextRegionIndexVariable[] = "global.FastTravel_NextRegionIndex";
constexpr char kRegionIdVariable[] = "global.FastTravel_RegionId";
constexpr uint32_t kTravelRegionCycle = 4;

bool IsTrue(const ScriptTaggedValue& value) {
  return (value.tag == ScriptTaggedValue::kBool || value.tag == ScriptTaggedValue::kInt) && value.word != 0;
}

}  // namespace

void MenuManagerImpl::SetCurrentCampsite(uint32_t player, uint32_t campsiteInstanceId) {
  HudPlayerRecord& record = GetPlayerHud(player);
  record.currentCampsite = campsiteInstanceId;
  const Instance* campsite = FindInstanceByIntroID(campsiteInstanceId);
  const ScriptObject* script = campsite != nullptr ? ScriptObjectOfInstance(campsite) : nullptr;
  // A campsite without the member (or without a script) does not offer travel.
  record.travelDisabled = script == nullptr || !IsTrue(script->GetMemberValue(kTravelEnabledMember));
}

void MenuManagerImpl::NotifyCampsiteListeners(uint32_t player, int32_t a, int32_t b) {
  auto* panel = static_cast<ScaleformMovieInstance*>(GetHudMovie(player, kHudMovieSkillsPanel));
  if (panel == nullptr) return;
  const flashkit::Value args[] = {flashkit::Value(static_cast<double>(a)), flashkit::Value(static_cast<double>(b))};
  panel->ForwardCallToScripts(kCampsiteListenerCall, args, 2);
}

void MenuManagerImpl::SetTravelRegionVariables(HudPlayerRecord& record) {
  RegionManager& regions = RegionManager::GetInstance();
  const Instance* self = record.player != nullptr ? record.player->instance : nullptr;
  const uint32_t here = self != nullptr ? regions.GetInstanceRegion(*self) : 0;
  const uint32_t index = regions.ResolveIndex(here);
  VariableRef(kRegionIndexVariable).SetInt(static_cast<int32_t>(index));
  // Travel within her region keeps the index; any other goes on to the next region.
  const Instance* target = FindInstanceByIntroID(travelTarget_);
  const bool sameRegion = travelRequested_ && target != nullptr && regions.GetInstanceRegion(*target) == here;
  VariableRef(kNextRegionIndexVariable)
      .SetInt(static_cast<int32_t>(sameRegion ? index : (index + 1) % kTravelRegionCycle));
  VariableRef(kRegionIdVariable).SetInt(static_cast<int32_t>(regions.GetRegionId(here)));
}

}  // namespace zyn
