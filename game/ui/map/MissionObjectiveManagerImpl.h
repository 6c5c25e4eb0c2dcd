#pragma once
// Every objective of the current game mode: primary objectives with their sub-objectives,
// the counted ones and the tutorials, their states and counts, the current primary
// objective, their save block, and the objective messages sent to the HUD instance one at
// a time per channel (the next waits for "uiplus_objective_hidden").
//
//   manager.AddObjective(ObjectiveData(record, ObjectiveData::kPrimaryBytes));
//   manager.ApplyUnitObjectiveEvents(events, count);   // a unit's data applied
//   manager.QueueMessage(kObjectiveFullMessage, hud, id);
//   manager.Update();                                  // per frame: the idle channels show

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "game/ui/map/MissionObjective.h"
#include "game/ui/map/MissionObjectiveManager.h"

namespace zyn {

class ObjectiveHiddenListener;
class Player;
struct ObjectiveSaveRow;
class Instance;

enum ObjectiveMessageKind : uint32_t {
  kObjectiveFullMessage = 0,
  kObjectiveProgressMessage = 1,
  kObjectiveCompletionMessage = 2,
};

struct ObjectiveMessageRequest {
  uint32_t kind;
  InstanceHandle instance;
  uint32_t id;
};

/// What a unit's data asks of one objective.
struct UnitObjectiveEvent {
  static constexpr uint32_t kStart = 1;
  static constexpr uint32_t kComplete = 2;
  uint32_t id;
  uint32_t action;
};

class MissionObjectiveManagerImpl final : public MissionObjectiveManager {
 public:
  /// The current primary objective's id while none is current.
  static constexpr uint32_t kNoObjective = kNoObjectiveKey;
  static constexpr const char* kHiddenEvent = "uiplus_objective_hidden";

  MissionObjectiveManagerImpl();
  ~MissionObjectiveManagerImpl() override;

  // The frame, the level changes and the HUD's markers.
  void Update() override;
  void Reset() override;
  void ResetLevelData() override {}
  void PostLoadStep() override {}
  void Release() override { Clear(); }
  void CreateFromGameRules(const GameRulesObjectives& rules) override;
  bool HasCurrentObjective() override { return GetCurrentObjective() != nullptr; }
  int32_t CurrentObjectiveState() override;
  uint32_t SubObjectiveCount() override;
  int32_t SubObjectiveState(uint32_t j) override;
  Vector3 SubObjectiveWorldPosition(uint32_t j) override;
  MissionObjective* CurrentObjective() override { return GetCurrentObjective(); }
  MissionObjective* FindObjective(uint32_t id) override { return Find(id); }
  uint32_t GetSaveSize() override;
  void WriteSave(uint8_t* block, uint32_t bytes) override;
  bool ReadSave(const uint8_t* block, uint32_t bytes) override;
  ObjectiveTally Tally() override;

  /// The objective (and, for a primary record, each inline sub-objective) under its id; a
  /// record of an id filed already is ignored (null).
  MissionObjective* AddObjective(const ObjectiveData& data);
  MissionTutorial* AddTutorial(const ObjectiveData& data);
  /// Tells the HUD the objectives go, then frees them, the queues and the listeners.
  void Clear();
  /// Rows of saved objectives: states (quietly), counts and places of the known ids.
  void ApplyRows(const ObjectiveSaveRow* rows, uint32_t count);
  /// A row per listed objective, in id order, at most `maximum`; returns how many.
  uint32_t ListObjectives(ObjectiveSaveRow* rows, uint32_t maximum) const;

  MissionObjective* Find(uint32_t id) const;
  bool HasObjective(uint32_t id) const { return Find(id) != nullptr; }
  uint32_t ObjectiveCount() const { return static_cast<uint32_t>(objectives_.size()); }
  MissionObjective* GetActiveSecondary(uint32_t index) const;
  MissionObjective* GetCurrentObjective() const;
  uint32_t CurrentObjectiveId() const { return currentId_; }
  void SetCurrentObjective(uint32_t id) override { currentId_ = id; }
  void ClearCurrentObjective(uint32_t id) override;
  uint32_t CurrentObjectiveKey() override { return currentId_; }
  uint32_t ActiveSecondaryCount() override { return static_cast<uint32_t>(activeSecondary_.size()); }
  uint32_t ActiveSecondaryKey(uint32_t index) override;
  void AddObjectiveTarget(const ObjectiveTarget& target) override;
  /// The first (every objective's) and second (counted objectives') target lists.
  enum TargetList : uint32_t { kAllTargets, kCountedTargets, kTargetListCount };
  const std::vector<ObjectiveTarget>& Targets(TargetList list) const { return targets_[list]; }

  void ApplyUnitObjectiveEvents(const UnitObjectiveEvent* events, uint32_t count);
  /// An objective was completed (single player only): "Unfinished_Business" advances, and
  /// "Inconceivable" once every challenge of the rules is complete.
  void AwardObjectiveAchievements(Player& player);
  void OnKind2ObjectiveCompleted(Player& player) override { AwardObjectiveAchievements(player); }
  /// Queues a message of a known objective unless an equal request waits already.
  void QueueMessage(uint32_t kind, const Instance* instance, uint32_t id) override;
  void DropMessageListeners();
  /// The HUD has hidden the message of the channel: its next may show.
  void ReleaseMessageChannel(uint32_t channel);

  // Kept by the objectives' SetState.
  void AddActiveSecondary(MissionObjective& objective);
  void RemoveActiveSecondary(uint32_t id);
  void RegisterNode(ObjectiveWatcher& node, uint32_t id) override;
  /// Every registration of the node goes; the last pair takes a removed pair's place.
  void UnregisterNode(const ObjectiveWatcher& node) override;
  /// Every node registered for the id receives the value.
  void NotifyNodes(int32_t value, uint32_t id) override;

 private:
  enum Channel : uint32_t { kMainChannel, kSecondaryChannel, kChannelCount };

  MissionObjective* Insert(std::unique_ptr<MissionObjective> objective);
  /// Shows the front request; true when a message went to its instance.
  bool ShowNextMessage(Channel channel);
  // Each true when it sent its events.
  bool ShowObjectiveMessage(Instance& instance, const MissionObjective& objective);
  bool ShowObjectiveProgress(Instance& instance, const MissionObjective& objective);
  bool ShowObjectiveCompletion(Instance& instance, const MissionObjective& objective);

  struct NodeRegistration {
    uint32_t id;
    ObjectiveWatcher* node;
  };

  std::map<uint32_t, std::unique_ptr<MissionObjective>> objectives_;
  std::vector<NodeRegistration> nodes_;
  std::vector<uint32_t> challengeIds_;  ///< the rules' challenge list
  std::map<uint32_t, MissionObjective*> activeSecondary_;
  std::vector<ObjectiveTarget> targets_[kTargetListCount];
  uint32_t currentId_ = kNoObjective;
  std::deque<ObjectiveMessageRequest> queues_[kChannelCount];
  std::unique_ptr<ObjectiveHiddenListener> listeners_[kChannelCount];
  uint64_t messagesShown_ = 0;
};

}  // namespace zyn
