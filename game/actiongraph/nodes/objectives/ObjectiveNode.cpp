// The node through which level logic reads, drives and follows one mission objective of the
// objective manager: a report of its state, texts and counts; its start, advance, show and
// reset for the first player, with the experience awards and the HUD's messages; or a watch
// of what happens to it.
//
//   61 GameObjectiveNode   (mode 0 report, 1 control, 2 watch)

#include <string>

#include "engine/file/LocalizedText.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/player/Player.h"
#include "game/player/progression/ProgressionRewards.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/map/MissionObjective.h"
#include "game/ui/map/MissionObjectiveManager.h"
#include "game/ui/map/MissionObjectiveManagerImpl.h"

namespace zyn::nodes {

// The mode read at construction fixes the ports and the work for the node's whole life. Report and
// control run from Activate when an input is written; watch has no inputs and lives on the
// manager's calls to OnObjectiveEvent. Control can spread from the node's own objective to others:
// Start climbs to parents that are not running, and Complete may advance the parent, so Start,
// Advance and Complete may be working on an objective other than id_.
class GameObjectiveNode final : public ActionGraphNode, public ObjectiveWatcher {
 public:
  static constexpr uint32_t kDataBytes = 20;
  enum Mode : int32_t { kReport = 0, kControl = 1, kWatch = 2 };
  enum ControlInput : uint32_t { kStart = 0, kAdvance = 1, kAmount = 2, kShow = 3, kStop = 4, kPlayer = 5, kNotify = 6 };
  // The first five numbers double as the events given to NotifyNodes, so output n of a watching
  // node answers output n of a controlling one. Renumbering one side without the other would cross
  // them. kRefused is not announced.
  enum ControlOutput : uint32_t { kStarted = 0, kAdvanced = 1, kShown = 2, kAward = 3, kStopped = 4, kRefused = 5 };
  /// The events the manager tells its watchers, one output each; the last output never fires.
  static constexpr int32_t kWatchedEvents = 5;
  /// What a report sends for a text it cannot find.
  static constexpr const char* kMissingText = "NULL";
  /// The source the experience awards name.
  static constexpr const char* kAwardSource = "CompleteObjective node";

  // The base class is built before mode_, so the port counts must read the mode from the data
  // again and cannot use the member.
  GameObjectiveNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, InputsOf(Read<int32_t>(data, 0)), OutputsOf(Read<int32_t>(data, 0))),
        mode_(Read<int32_t>(data, 0)),
        id_(Read<uint32_t>(data, 16)) {
    if (mode_ == kReport) BindSignalInput(0);
    if (mode_ == kControl) {
      BindSignalInput(kStart);
      BindSignalInput(kAdvance);
      BindIntInput(kAmount, &amount_, Read<int32_t>(data, 4));
      BindSignalInput(kShow);
      BindSignalInput(kStop);
      BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 8));
      BindBoolInput(kNotify, &notify_, Flag(data, 12));
    }
    if (mode_ == kWatch) {
      // Only watch mode sets watched_, and the destructor relies on that: a non-null pointer there
      // means a registration that has to be withdrawn.
      watched_ = &GetMissionObjectiveManager();
      watched_->RegisterNode(*this, id_);
    }
  }
  ~GameObjectiveNode() override {
    if (watched_ != nullptr) watched_->UnregisterNode(*this);
  }
  // The manager and the bound inputs hold on to this object and its members by address, so a copy
  // would not be connected to either.
  GameObjectiveNode(const GameObjectiveNode&) = delete;
  GameObjectiveNode& operator=(const GameObjectiveNode&) = delete;

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (mode_ == kReport && Written(*this, 0)) Report();
    if (mode_ == kControl) Control();
  }

  void OnObjectiveEvent(int32_t event) override {
    // Event 3 fires output 3; a negative event or one from 5 up is dropped, so a number without an
    // output cannot reach Signal.
    if (event >= 0 && event < kWatchedEvents) Signal(*this, static_cast<uint32_t>(event));
  }

 private:
  static uint32_t InputsOf(int32_t mode) { return mode == kReport ? 1 : mode == kControl ? 7 : 0; }
  static uint32_t OutputsOf(int32_t mode) { return mode == kReport ? 10 : mode == kControl || mode == kWatch ? 6 : 0; }

  static void SendLocalized(ActionGraphNode& node, uint32_t output, uint16_t key) {
    const char* text = GetLocalizedStringByKey(key);
    SendText(node, output, text != nullptr ? text : kMissingText);
  }

  void Report() {
    MissionObjective* objective = GetMissionObjectiveManager().FindObjective(id_);
    // An unknown id sends nothing at all, so the outputs give no sign of the failure.
    if (objective == nullptr) return;
    const ObjectiveData& data = objective->Data();
    SendBool(*this, 0, objective->State() == MissionObjective::kComplete);
    SendBool(*this, 1, objective->State() == MissionObjective::kActive);
    SendLocalized(*this, 2, data.TitleId());
    SendLocalized(*this, 3, data.DescriptionId());
    SendLocalized(*this, 4, data.CompletionTextId());
    const std::string display = objective->GetDisplayText();
    SendText(*this, 5, display.empty() ? kMissingText : display.c_str());
    SendInt(*this, 6, data.CompletionAward());
    SendInt(*this, 7, objective->count);
    SendInt(*this, 8, static_cast<int32_t>(data.TotalCount()));
    SendLocalized(*this, 9, data.CountTextId());
  }

  // Inputs written together are served in the order start, advance, show, stop. A start and an
  // advance in one activation therefore work on an objective that is already running, and a stop
  // has the last word on its state.
  void Control() {
    MissionObjectiveManager& manager = GetMissionObjectiveManager();
    // A null player is allowed: state changes, outputs and notifications go ahead, while awards,
    // messages and the counted-objective call are skipped.
    Player* player = GetPlayerList().GetPlayer(0);
    if (Written(*this, kStart)) {
      if (MissionObjective* objective = manager.FindObjective(id_)) Start(*objective, player);
    }
    // Writing the amount is itself an advance. With amount 3 written, alone or together with the
    // advance input, the count rises once by 3; the advance input alone adds 1, whatever amount_
    // holds.
    if (Written(*this, kAdvance) || Written(*this, kAmount)) {
      if (MissionObjective* objective = manager.FindObjective(id_))
        Advance(*objective, player, Written(*this, kAmount) ? amount_ : 1);
    }
    if (Written(*this, kShow)) {
      if (MissionObjective* objective = manager.FindObjective(id_)) {
        if (objective->Type() == kPrimaryObjective) manager.SetCurrentObjective(id_);
        Tell(kObjectiveFullMessage, player);
        Signal(*this, kShown);
        manager.NotifyNodes(kShown, id_);
      }
    }
    if (Written(*this, kStop)) {
      if (MissionObjective* objective = manager.FindObjective(id_)) {
        // Any state goes back to inactive here, but the count is left as it stands, so a later
        // start carries on from it.
        objective->SetState(MissionObjective::kInactive, false);
        if (objective->Type() == kPrimaryObjective) manager.ClearCurrentObjective(id_);
        Signal(*this, kStopped);
        manager.NotifyNodes(kStopped, id_);
      }
    }
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
  }

  // Keeps this node's outputs and messages to its own objective when Start or Advance is working
  // on a parent; NotifyNodes still reports the parent under its own id.
  bool Own(const MissionObjective& objective) const { return objective.Id() == id_; }

  /// A HUD message of this node's objective for the player, when the node notifies.
  void Tell(uint32_t kind, Player* player) {
    if (notify_ != 0 && player != nullptr) GetMissionObjectiveManager().QueueMessage(kind, player->instance, id_);
  }

  // Saved progress changes only once a save or load under way has finished, and marks the
  // campaign changed for the next save.
  static void BeginChangeOf(const MissionObjective& objective) {
    if (!objective.Data().SavesProgress()) return;
    ActionGraphServices& services = ActionGraphServicesSlot().Get();
    services.WaitForGameSave();
    services.MarkCampaignProgressChanged();
  }

  // A sub-objective's parent runs before it does.
  void Start(MissionObjective& objective, Player* player) {
    if (objective.State() == MissionObjective::kActive || objective.State() == MissionObjective::kComplete) return;
    BeginChangeOf(objective);
    MissionObjectiveManager& manager = GetMissionObjectiveManager();
    MissionObjective* parent = objective.Parent();
    // The climb ends at a parent that is active or complete, because the recursive call returns at
    // once for those. A complete parent thus stays complete while its sub-objective starts.
    if (objective.Type() == kSubObjective && parent != nullptr && parent->State() != MissionObjective::kActive)
      Start(*parent, player);
    objective.SetState(MissionObjective::kActive, false);
    if (objective.Type() == kPrimaryObjective) manager.SetCurrentObjective(objective.Id());
    if (Own(objective)) {
      Tell(kObjectiveFullMessage, player);
      Signal(*this, kStarted);
    }
    manager.NotifyNodes(kStarted, objective.Id());
  }

  // The awards of saved progress count in the campaign's statistics.
  static void Award(Player* player, const MissionObjective& objective, int32_t experience) {
    if (player == nullptr) return;
    const bool saved = objective.Data().SavesProgress();
    ProgressionRewards::GetInstance().AwardExperience(*player, experience, kAwardSource, saved);
    if (saved) ActionGraphServicesSlot().Get().RecordCampaignProgressAward(experience, *player);
  }

  void Advance(MissionObjective& objective, Player* player, int32_t amount) {
    const bool own = Own(objective);
    BeginChangeOf(objective);
    // A completed objective answers with both outputs, advanced and refused, so a graph waiting on
    // either goes on. Its count and awards are untouched.
    if (objective.State() == MissionObjective::kComplete) {
      if (!own) return;
      Signal(*this, kAdvanced);
      Signal(*this, kRefused);
      return;
    }
    // Complete advances a parent only while it is active, so this branch is reached for the node's
    // own objective and needs no ownership test.
    if (objective.State() != MissionObjective::kActive) {
      Signal(*this, kRefused);
      return;
    }
    MissionObjectiveManager& manager = GetMissionObjectiveManager();
    const ObjectiveData& data = objective.Data();
    // With a total of 3, steps of 1 earn the step award at counts 1 and 2 and complete at 3. The
    // count is not capped: 2 plus 5 is kept as 7. The completing step earns the completion award
    // in place of the step award.
    objective.count += amount;
    if (objective.count < static_cast<int32_t>(data.TotalCount())) {
      Award(player, objective, data.StepAward());
      if (own) Tell(kObjectiveProgressMessage, player);
    } else {
      Complete(objective, player);
    }
    // Comes after Complete, so on the last step the award output, and whatever happened to the
    // parent, precede this one.
    if (own) Signal(*this, kAdvanced);
    manager.NotifyNodes(kAdvanced, objective.Id());
  }

  void Complete(MissionObjective& objective, Player* player) {
    MissionObjectiveManager& manager = GetMissionObjectiveManager();
    const ObjectiveData& data = objective.Data();
    // The state must change before the parent is asked whether its sub-objectives are complete,
    // since this objective is one of them.
    objective.SetState(MissionObjective::kComplete, false);
    Award(player, objective, data.CompletionAward());
    if (objective.Type() == kPrimaryObjective) manager.ClearCurrentObjective(objective.Id());
    // The parent moves on once all of its sub-objectives are done; one that is not running
    // has nothing to move on.
    MissionObjective* parent = objective.Parent();
    // The parent gains one count, not an outright completion: with a total of 1 it completes now
    // and may in turn advance its own parent, with a larger total it only takes a step.
    if (objective.Type() == kSubObjective && parent != nullptr && parent->State() == MissionObjective::kActive &&
        parent->AreSubObjectivesComplete())
      Advance(*parent, player, 1);
    if (objective.Type() == kCountedObjective && player != nullptr) manager.OnKind2ObjectiveCompleted(*player);
    if (Own(objective)) Tell(kObjectiveCompletionMessage, player);
    // An award of zero or less fires neither the award output nor its event, though the completion
    // itself stands.
    if (data.CompletionAward() > 0) {
      if (Own(objective)) SendInt(*this, kAward, data.CompletionAward());
      manager.NotifyNodes(kAward, objective.Id());
    }
  }

  int32_t mode_;
  uint32_t id_;
  int32_t amount_ = 0;
  uint8_t notify_ = 0;
  AGInstanceRef player_;
  MissionObjectiveManager* watched_ = nullptr;
};

namespace {

// The array exists for its initialiser: the Add call there ties the class to type 61 during static
// initialisation.
const int32_t kObjectiveRegistered[] = {Add<GameObjectiveNode>(61)};

}  // namespace

}  // namespace zyn::nodes
