// The node that reads and raises one camp's state in the base-camp registry (undiscovered,
// discovered, charted), counts a first discovery in the local player's profile, tells the HUD
// the camp's new state and name, and makes the camp the current or forward base camp.
//
//   504 CampsiteDataNode

#include "engine/file/LocalizedText.h"
#include "engine/instance/Instance.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/player/Player.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/services/network/PlayerProfileStatistics.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/hud/HudMessageCalls.h"
#include "game/ui/map/BaseCampEntry.h"
#include "game/ui/map/BaseCampRegistry.h"
#include "game/ui/map/CampRecord.h"

namespace zyn::nodes {

class CampsiteDataNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  enum Input : uint32_t { kQueryCharted = 0, kAdvance = 1, kGetState = 2, kMakeCurrent = 3, kMakeForward = 4, kUnused = 5 };
  enum Output : uint32_t { kCharted = 0, kState = 1, kAlreadyThere = 2 };
  // The profile's counters of first discoveries.
  static constexpr const char* kDrelmStatistic = "i32_SpChalDrelms";
  static constexpr const char* kCampStatistic = "i32_SpCollCamps";
  static constexpr const char* kSecondCampStatistic = "i32_SpUlCamps";

  CampsiteDataNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 6, 3),
        campId_(Read<uint32_t>(data, 4)),
        target_(Read<int32_t>(data, 8)),
        quiet_(Flag(data, 12)) {
    for (uint32_t input : {kQueryCharted, kAdvance, kGetState, kMakeCurrent, kMakeForward}) BindSignalInput(input);
    BindUnsignedInput(kUnused, &unused_, Read<uint32_t>(data, 0));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    BaseCampRegistry& registry = GetBaseCampRegistry();
    BaseCampEntry* camp = registry.FindEntry(campId_);
    if (camp == nullptr) return;
    if (Written(*this, kQueryCharted)) SendBool(*this, kCharted, camp->state == kCampCharted);
    if (Written(*this, kAdvance)) Advance(*camp);
    if (Written(*this, kGetState)) SendInt(*this, kState, camp->state);
    if (Written(*this, kMakeCurrent)) registry.SetCurrentBaseCamp(campId_);
    if (Written(*this, kMakeForward)) registry.SetForwardBaseCamp(campId_);
  }

 private:
  void Advance(BaseCampEntry& camp) {
    if (camp.state >= target_) {
      SendInt(*this, kState, camp.state);
      Signal(*this, kAlreadyThere);
      return;
    }
    // A camp found is charted at once: a discovered-only target is raised for good.
    if (target_ == kCampDiscovered) target_ = kCampCharted;
    const int32_t previous = camp.state;
    camp.state = target_;
    const bool drelm = camp.campRecord != nullptr && camp.campRecord->crypt != 0;
    if (previous == kCampUndiscovered) CountDiscovery(camp, drelm);
    if (!quiet_) Announce(camp, drelm);
    SendInt(*this, kState, camp.state);
  }

  static void CountDiscovery(const BaseCampEntry& camp, bool drelm) {
    const PlayerInfo* info = GetPlayerInfoList().GetLocalPlayerInfo();
    Instance* player = info != nullptr && info->player != nullptr ? info->player->instance : nullptr;
    PlayerProfileStatistics& profile = GetPlayerProfileStatistics();
    if (player == nullptr || !profile.HasProfile(*player)) return;
    if (drelm) {
      profile.AddSinglePlayerStatistic(*player, kDrelmStatistic, 1);
      return;
    }
    profile.AddSinglePlayerStatistic(*player, kCampStatistic, 1);
    if (camp.campRecord != nullptr && camp.campRecord->fastTravelCamp != 0)
      profile.AddSinglePlayerStatistic(*player, kSecondCampStatistic, 1);
  }

  // The state's text (only a charted camp has one) with the description event, then the
  // camp's name with the name event, to every listener.
  static void Announce(const BaseCampEntry& camp, bool drelm) {
    const char* state = camp.state == kCampCharted
                            ? GetMenuManagerImpl().LocalizeString(drelm ? "Drelm_Charted" : "Basecamp_Charted")
                            : "";
    HudMessageCalls::SendTextEvent(nullptr, drelm ? "uiplus_drelm_state_change_desc" : "uiplus_campsite_state_change_desc",
                                   state);
    const bool named = camp.campRecord != nullptr && camp.campRecord->nameTextKey != 0;
    const char* name = named ? GetLocalizedString(camp.campRecord->nameTextKey) : "";
    HudMessageCalls::SendTextEvent(nullptr, drelm ? "uiplus_drelm_state_change_name" : "uiplus_campsite_state_change_name",
                                   name);
  }

  uint32_t campId_;
  int32_t target_;
  bool quiet_;
  uint32_t unused_ = 0;
};

namespace {

const int32_t kCampsiteDataRegistered[] = {Register<CampsiteDataNode>(504, CampsiteDataNode::kDataBytes)};

}  // namespace

}  // namespace zyn::nodes
