/*
 * Owns the objectives in a map ordered by id and drives them from three sources: the game rules
 * that create them, unit events that start and complete them, and save rows that restore them. The
 * current objective is kept only as an id and looked up on each use, so an id that is not filed
 * reads as no current objective. The list of active counted objectives holds plain pointers into
 * the owning map and is maintained by the objectives' own SetState. Watcher nodes are registered
 * by objective id, separately from the objectives themselves.
 */
#include "game/ui/map/MissionObjectiveManagerImpl.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/core/events/EventSystem.h"
#include "engine/core/log/Log.h"
#include "game/player/Player.h"
#include "game/ui/map/ObjectiveHiddenListener.h"
#include "game/ui/map/ObjectiveSaveBlock.h"

namespace zyn {

// Defined here because the listeners' type is only forward-declared in the header, and destroying
// their unique_ptr needs the full type.
MissionObjectiveManagerImpl::MissionObjectiveManagerImpl() = default;
MissionObjectiveManagerImpl::~MissionObjectiveManagerImpl() = default;

MissionObjective* MissionObjectiveManagerImpl::Insert(std::unique_ptr<MissionObjective> objective) {
  // The first record of an id stays: a primary holds its sub-objectives and they their
  // primary, so a later record of the same id (even one of its own sub-objectives) must not
  // free an objective still named.
  const uint32_t id = objective->Id();
  // When the id is taken, try_emplace leaves the pointer unmoved, so the refused objective is
  // freed as this function returns.
  const auto [at, added] = objectives_.try_emplace(id, std::move(objective));
  if (!added) {
    Log("Objective %u is filed already: a later record of it is ignored", id);
    return nullptr;
  }
  return at->second.get();
}

MissionObjective* MissionObjectiveManagerImpl::AddObjective(const ObjectiveData& data) {
  MissionObjective* objective = Insert(std::make_unique<MissionObjective>(data, *this));
  if (objective == nullptr) return nullptr;
  // The primary is filed before its sub-objectives, so it keeps its id if one of them repeats it.
  // A refused sub-objective is not linked here and stays with whichever objective filed it first.
  const uint32_t subObjectives = data.SubObjectiveCount();
  for (uint32_t i = 0; i < subObjectives; ++i) {
    if (MissionObjective* sub = Insert(std::make_unique<MissionObjective>(data.SubObjective(i), *this)))
      objective->AddSubObjective(*sub);
  }
  return objective;
}

void MissionObjectiveManagerImpl::CreateFromGameRules(const GameRulesObjectives& rules) {
  // Any filed objective means the rules were built already; Clear empties the map and so allows a
  // new build.
  if (!objectives_.empty()) return;
  const auto addAll = [this](const ObjectiveRecordList& list, uint32_t recordBytes) {
    // Records lie back to back, so record 2 starts 2 * recordBytes after the first. The stride
    // must match the list's record kind.
    for (uint32_t i = 0; i < list.count; ++i) AddObjective(ObjectiveData(list.records + i * recordBytes, recordBytes));
  };
  addAll(rules.primaries, ObjectiveData::kPrimaryBytes);
  addAll(rules.challenges, ObjectiveData::kRecordBytes);
  // The ids are listed even for records refused as duplicates; the award check then looks at the
  // objective filed first under that id.
  for (uint32_t i = 0; i < rules.challenges.count; ++i)
    challengeIds_.push_back(ObjectiveData(rules.challenges.records + i * ObjectiveData::kRecordBytes,
                                          ObjectiveData::kRecordBytes)
                                .Id());
  addAll(rules.secondPrimaries, ObjectiveData::kPrimaryBytes);
  for (uint32_t i = 0; i < rules.tutorials.count; ++i)
    AddTutorial(ObjectiveData(rules.tutorials.records + i * ObjectiveData::kTutorialBytes, ObjectiveData::kTutorialBytes));
}

MissionTutorial* MissionObjectiveManagerImpl::AddTutorial(const ObjectiveData& data) {
  auto tutorial = std::make_unique<MissionTutorial>(data, *this);
  // Taken before the move empties the unique_ptr. It is returned only if Insert kept the tutorial,
  // since otherwise it points to a freed object.
  MissionTutorial* placed = tutorial.get();
  return Insert(std::move(tutorial)) != nullptr ? placed : nullptr;
}

void MissionObjectiveManagerImpl::Clear() {
  // Sent first, while the objectives are still filed.
  if (EventManager* events = GetEventManager())
    events->SendByName("Objective_Getting_Removed_UsedByCodeOnly", nullptr, 0, nullptr, 0);
  // These are plain pointers to objectives that the map below frees, so they must not outlast it.
  activeSecondary_.clear();
  for (auto& targets : targets_) targets.clear();
  objectives_.clear();
  challengeIds_.clear();
  for (auto& queue : queues_) queue.clear();
  DropMessageListeners();
}

void MissionObjectiveManagerImpl::Reset() {
  currentId_ = kNoObjective;
  for (auto& targets : targets_) targets.clear();  // their instances go with the level
  // The objectives stay filed and only return to their starting values. SetState also takes
  // counted ones out of the active list, which is a different map from the one being walked.
  for (auto& [id, objective] : objectives_) {
    objective->SetState(MissionObjective::kInactive, false);
    objective->count = 0;
    objective->SetLocation(0, 0.0f, 0.0f);
  }
}

MissionObjective* MissionObjectiveManagerImpl::Find(uint32_t id) const {
  const auto found = objectives_.find(id);
  return found != objectives_.end() ? found->second.get() : nullptr;
}

MissionObjective* MissionObjectiveManagerImpl::GetActiveSecondary(uint32_t index) const {
  // Walks in id order, counting the index down: index 2 passes two entries and returns the third.
  // An index past the end gives null.
  for (const auto& [id, objective] : activeSecondary_)
    if (index-- == 0) return objective;
  return nullptr;
}

MissionObjective* MissionObjectiveManagerImpl::GetCurrentObjective() const {
  return currentId_ != kNoObjective ? Find(currentId_) : nullptr;
}

void MissionObjectiveManagerImpl::ClearCurrentObjective(uint32_t id) {
  // Another objective may have become current in the meantime, and it must stay so.
  if (currentId_ == id) currentId_ = kNoObjective;
}

void MissionObjectiveManagerImpl::AddActiveSecondary(MissionObjective& objective) {
  // Starting an objective that is already listed changes nothing, as emplace keeps the existing
  // entry.
  activeSecondary_.emplace(objective.Id(), &objective);
}

void MissionObjectiveManagerImpl::RemoveActiveSecondary(uint32_t id) { activeSecondary_.erase(id); }

uint32_t MissionObjectiveManagerImpl::ActiveSecondaryKey(uint32_t index) {
  const MissionObjective* objective = GetActiveSecondary(index);
  return objective != nullptr ? objective->Id() : 0;
}

void MissionObjectiveManagerImpl::AddObjectiveTarget(const ObjectiveTarget& target) {
  const MissionObjective* objective = Find(target.key);
  if (objective == nullptr) return;
  const auto addOnce = [&target](std::vector<ObjectiveTarget>& list) {
    if (std::find(list.begin(), list.end(), target) == list.end()) list.push_back(target);
  };
  if (objective->Type() == kCountedObjective) addOnce(targets_[kCountedTargets]);
  addOnce(targets_[kAllTargets]);
}

// The node is not owned and must be unregistered before it is destroyed. Registering the same pair
// twice delivers each event twice.
void MissionObjectiveManagerImpl::RegisterNode(ObjectiveWatcher& node, uint32_t id) { nodes_.push_back({id, &node}); }

void MissionObjectiveManagerImpl::UnregisterNode(const ObjectiveWatcher& node) {
  for (size_t i = 0; i < nodes_.size();) {
    if (nodes_[i].node != &node) {
      ++i;
      continue;
    }
    // The index stays put because the pair moved in has not been checked yet. Removing A from A,
    // B, A gives A, B, then B, and only then does the index advance.
    nodes_[i] = nodes_.back();
    nodes_.pop_back();
  }
}

void MissionObjectiveManagerImpl::NotifyNodes(int32_t value, uint32_t id) {
  // By index: a node may register or unregister others while it is told.
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].id == id) nodes_[i].node->OnObjectiveEvent(value);
}

int32_t MissionObjectiveManagerImpl::CurrentObjectiveState() {
  const MissionObjective* current = GetCurrentObjective();
  return current != nullptr ? current->State() : MissionObjective::kInactive;
}

uint32_t MissionObjectiveManagerImpl::SubObjectiveCount() {
  const MissionObjective* current = GetCurrentObjective();
  return current != nullptr ? current->SubObjectiveCount() : 0;
}

int32_t MissionObjectiveManagerImpl::SubObjectiveState(uint32_t j) {
  const MissionObjective* current = GetCurrentObjective();
  const MissionObjective* sub = current != nullptr ? current->GetSubObjective(j) : nullptr;
  // No current objective, or an index past its sub-objectives, reads as inactive.
  return sub != nullptr ? sub->State() : MissionObjective::kInactive;
}

Vector3 MissionObjectiveManagerImpl::SubObjectiveWorldPosition(uint32_t j) {
  const MissionObjective* current = GetCurrentObjective();
  const MissionObjective* sub = current != nullptr ? current->GetSubObjective(j) : nullptr;
  return sub != nullptr ? sub->GetWorldPosition() : Vector3{0.0f, 0.0f, 0.0f, 0.0f};
}

void MissionObjectiveManagerImpl::ApplyUnitObjectiveEvents(const UnitObjectiveEvent* events, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    MissionObjective* objective = Find(events[i].id);
    // Events for ids that are not filed are skipped and the rest still apply.
    if (objective == nullptr) continue;
    const uint32_t type = objective->Type();
    if (events[i].action == UnitObjectiveEvent::kStart) {
      if (type == kPrimaryObjective) {
        objective->SetState(MissionObjective::kActive, false);
        currentId_ = objective->Id();
      } else if (type == kSubObjective) {
        // A sub-objective's start brings its primary up; the sub-objective itself waits.
        MissionObjective* parent = objective->Parent();
        // A parent already running is not started again, so a second sub-objective's start neither
        // repeats the auto-starts nor changes the current objective.
        if (parent == nullptr || parent->State() == MissionObjective::kActive) continue;
        if (parent->Type() == kPrimaryObjective) currentId_ = parent->Id();
        parent->SetState(MissionObjective::kActive, false);
      }
    } else if (events[i].action == UnitObjectiveEvent::kComplete) {
      if (type == kPrimaryObjective) {
        objective->SetState(MissionObjective::kComplete, false);
        ClearCurrentObjective(objective->Id());
      } else if (type == kSubObjective) {
        objective->SetState(MissionObjective::kComplete, false);
      } else if (IsCountedObjective(type)) {
        // A count restored from a save may already stand at the top of its range.
        if (objective->count < std::numeric_limits<int32_t>::max()) ++objective->count;
        // Equality makes completion happen once: with a total of 3, the third event completes the
        // objective, and a fourth raises the count to 4 without setting the state again.
        if (static_cast<uint32_t>(objective->count) == objective->Data().TotalCount())
          objective->SetState(MissionObjective::kComplete, false);
      }
    }
  }
}

void MissionObjectiveManagerImpl::AwardObjectiveAchievements(Player& player) {
  // The awards advance in single player only (the progression checks that itself).
  player.progression.AddAwardProgressByName("Unfinished_Business", nullptr, 1, 0);
  // A mode without challenges has none to complete all of.
  if (challengeIds_.empty()) return;
  // One challenge that is not filed or not complete ends the check, so the award below is reached
  // only when all are complete.
  for (uint32_t id : challengeIds_) {
    const MissionObjective* challenge = Find(id);
    if (challenge == nullptr || challenge->State() != MissionObjective::kComplete) return;
  }
  player.progression.AddAwardProgressByName("Inconceivable", nullptr, 1, 0);
}

ObjectiveTally MissionObjectiveManagerImpl::Tally() {
  ObjectiveTally tally;
  tally.loaded = ObjectiveCount();
  // Sub-objectives and tutorials are filed in the same map, so they are counted too.
  for (const auto& [id, objective] : objectives_) {
    if (objective->State() == MissionObjective::kActive) ++tally.active;
    if (objective->State() == MissionObjective::kComplete) ++tally.complete;
  }
  tally.messagesShown = messagesShown_;
  return tally;
}

uint32_t MissionObjectiveManagerImpl::GetSaveSize() {
  // One row for each filed objective, sub-objectives and tutorials included; WriteSave needs this
  // many bytes to keep them all.
  return static_cast<uint32_t>(sizeof(ObjectiveSaveHead) + sizeof(ObjectiveSaveRow) * objectives_.size());
}

void MissionObjectiveManagerImpl::WriteSave(uint8_t* block, uint32_t bytes) {
  if (bytes < sizeof(ObjectiveSaveHead)) return;
  // The division drops a partial row. The size test above keeps the unsigned subtraction from
  // wrapping.
  const uint32_t room = static_cast<uint32_t>((bytes - sizeof(ObjectiveSaveHead)) / sizeof(ObjectiveSaveRow));
  ObjectiveSaveHead head;
  std::memcpy(&head.entryHead, block, sizeof(head.entryHead));  // the save code's word stays
  head.reserved = 0;
  head.count = 0;
  head.currentId = currentId_;
  uint8_t* rows = block + sizeof(head);
  for (const auto& [id, objective] : objectives_) {
    // A block that is too small keeps the lowest ids, since the map is walked in id order.
    if (head.count == room) break;
    const MapPosition map = objective->GetMapPosition();
    const ObjectiveSaveRow row = {id, objective->State(), objective->count, map.x, map.y, objective->GetUnitId()};
    // The offset uses the count before it is raised, so the first row lands directly after the
    // head.
    std::memcpy(rows + sizeof(row) * head.count++, &row, sizeof(row));
  }
  // Written last because the number of rows is known only now.
  std::memcpy(block, &head, sizeof(head));
}

bool MissionObjectiveManagerImpl::ReadSave(const uint8_t* block, uint32_t bytes) {
  ObjectiveSaveHead head;
  if (block == nullptr || bytes < sizeof(head)) return false;
  std::memcpy(&head, block, sizeof(head));
  // Dividing the bytes, rather than multiplying the count, keeps a huge count from overflowing
  // past the test. Nothing has been changed yet when the block is refused.
  if (head.count > (bytes - sizeof(head)) / sizeof(ObjectiveSaveRow)) {
    Log("Objective save block refused: %u rows in %u bytes", head.count, bytes);
    return false;
  }
  currentId_ = head.currentId;
  for (uint32_t i = 0; i < head.count; ++i) {
    ObjectiveSaveRow row;
    // Copied out rather than read in place, as the block is plain bytes with no promised
    // alignment.
    std::memcpy(&row, block + sizeof(head) + sizeof(row) * i, sizeof(row));
    ApplyRows(&row, 1);
  }
  return true;
}

void MissionObjectiveManagerImpl::ApplyRows(const ObjectiveSaveRow* rows, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    MissionObjective* objective = Find(rows[i].id);
    // A row whose id the present rules do not file is dropped, and objectives without a row keep
    // their values.
    if (objective == nullptr) continue;
    // Quiet, so a restored primary does not start its sub-objectives; their states come from their
    // own rows.
    objective->SetState(rows[i].state, true);
    objective->count = rows[i].count;
    objective->SetLocation(static_cast<uint16_t>(rows[i].unitId), rows[i].mapX, rows[i].mapY);
  }
}

uint32_t MissionObjectiveManagerImpl::ListObjectives(ObjectiveSaveRow* rows, uint32_t maximum) const {
  uint32_t written = 0;
  for (const auto& [id, objective] : objectives_) {
    // Tested before each write, so a maximum of 0 never touches the rows. Objectives that are not
    // listed use up no room.
    if (written == maximum) break;
    if (!objective->Data().Listed()) continue;
    const MapPosition map = objective->GetMapPosition();
    rows[written++] = {id, objective->State(), objective->count, map.x, map.y, objective->GetUnitId()};
  }
  return written;
}

}  // namespace zyn
