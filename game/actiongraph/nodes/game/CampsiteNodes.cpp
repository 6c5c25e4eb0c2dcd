// The node that fills the campsite screen of a player's HUD: the instances of its campsite,
// travel and preview slots, and the answers the HUD gives about the player's campsite.
//
//   503 CampsiteNode

#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/values/ScriptObject.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/ui/map/HudCampsite.h"

namespace zyn::nodes {

class CampsiteNode final : public ActionGraphNode {
 public:
  /// The player and the eight instances of the slots.
  static constexpr uint32_t kInstanceInputs = 9;
  static constexpr uint32_t kDataBytes = 4 * kInstanceInputs;
  /// Inputs: register, the player and the slots' instances, then the four requests.
  static constexpr uint32_t kRegister = 0;
  static constexpr uint32_t kPlayer = 1;
  static constexpr uint32_t kTravel = 6;
  static constexpr uint32_t kAsk = 10;
  static constexpr uint32_t kGet = 11;
  static constexpr uint32_t kRefresh = 12;
  static constexpr uint32_t kReset = 13;
  /// The inputs whose instances fill the four campsite slots, in slot order.
  static constexpr uint32_t kCampsiteInputs[HudCampsiteSlots::kCampsiteSlots] = {2, 5, 3, 4};
  static constexpr uint32_t kFirstPreviewInput = 7;

  CampsiteNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data) : ActionGraphNode(graph, typeId, 14, 2) {
    BindSignalInput(kRegister);
    for (uint32_t i = 0; i < kInstanceInputs; ++i) BindUnsignedInput(kPlayer + i, &refs_[i].introId, Read<uint32_t>(data, 4 * i));
    for (uint32_t input : {kAsk, kGet, kRefresh, kReset}) BindSignalInput(input);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    const Instance* player = At(kPlayer);
    HudCampsite& hud = GetHudCampsite();
    HudCampsiteSlots* slots = player != nullptr ? hud.FindSlots(player->uniqueId) : nullptr;
    if (slots == nullptr) return;
    const uint32_t id = player->uniqueId;
    if (Written(*this, kRegister)) Register(hud, id, *slots);
    if (Written(*this, kAsk)) SendBool(*this, 0, slots->atCampsite != 0);
    if (Written(*this, kGet)) SendUnsigned(*this, 1, hud.PrepareCampsiteInstance(id));
    if (Written(*this, kRefresh)) hud.RefreshPreview(id);
    if (Written(*this, kReset)) hud.ResetScreen(id);
  }

 private:
  // The live instance of an instance input, or null.
  Instance* At(uint32_t input) { return Resolve(*this, refs_[input - kPlayer]); }

  void Register(HudCampsite& hud, uint32_t player, HudCampsiteSlots& slots) {
    for (uint32_t i = 0; i < HudCampsiteSlots::kCampsiteSlots; ++i)
      if (const Instance* instance = At(kCampsiteInputs[i])) slots.campsite[i] = instance->uniqueId;
    const Instance* travel = At(kTravel);
    slots.travel = travel != nullptr ? travel->uniqueId : 0;
    slots.travelBlocked = TravelEnabled(travel) ? 0 : 1;
    const Instance* previews[HudCampsiteSlots::kPreviewSlots];
    bool allLive = true;
    for (uint32_t i = 0; i < HudCampsiteSlots::kPreviewSlots; ++i) {
      previews[i] = At(kFirstPreviewInput + i);
      allLive = allLive && previews[i] != nullptr;
    }
    if (allLive)
      for (uint32_t i = 0; i < HudCampsiteSlots::kPreviewSlots; ++i) slots.preview[i] = previews[i]->uniqueId;
    hud.RefreshPreview(player);
    slots.atCampsite = 1;
  }

  // The travel instance's script value "travelEnabled"; false when it has none.
  static bool TravelEnabled(const Instance* travel) {
    const ScriptObject* script = ScriptObjectOfInstance(travel);
    if (script == nullptr) return false;
    const ScriptTaggedValue value = script->GetMemberValue("travelEnabled");
    const bool enabled = (value.tag == ScriptTaggedValue::kBool || value.tag == ScriptTaggedValue::kInt) && value.word != 0;
    if (value.text != nullptr) ScriptFree(value.text);
    return enabled;
  }

  AGInstanceRef refs_[kInstanceInputs];
};

namespace {

const int32_t kCampsiteRegistered[] = {
    Add<CampsiteNode>(503),
};

}  // namespace

}  // namespace zyn::nodes
