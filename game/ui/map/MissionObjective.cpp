/*
 * Carries an objective's state changes outward to the manager and downward to its sub-objectives.
 * Sub-objectives are held as ids and looked up through the manager on each use, so a lookup that
 * finds nothing has to be handled, while the parent is a plain pointer. Place queries depend on
 * the type: sub-objectives answer from their record, others from what SetLocation stored.
 */
#include "game/ui/map/MissionObjective.h"

#include <string>

#include "engine/file/LocalizedText.h"
#include "game/ui/map/MissionObjectiveManagerImpl.h"

namespace zyn {

void MissionObjective::SetState(int32_t state, bool quiet) {
  state_ = state;
  // Done before the quiet test, so a quiet restore from a save still rebuilds the manager's list.
  if (IsCountedObjective(Type())) {
    if (state == kInactive)
      manager_.RemoveActiveSecondary(Id());
    else if (state == kActive)
      manager_.AddActiveSecondary(*this);
  }
  if (quiet || Type() != kPrimaryObjective || state != kActive) return;
  for (uint32_t id : subObjectives_) {
    MissionObjective* sub = manager_.Find(id);
    if (sub == nullptr || !sub->Data().AutoStart()) continue;
    sub->SetState(kActive, false);
    manager_.NotifyNodes(0, id);
  }
}

std::string MissionObjective::GetDisplayText() const {
  if (data_.TitleId() == 0) return {};
  const char* title = GetLocalizedString(data_.TitleId());
  if (title == nullptr) return {};
  std::string text(title);
  // With a count of 2 and a total of 5, "Title" becomes "Title 2/5"; with a total of 1 it stays
  // "Title".
  if (data_.TotalCount() > 1) text += " " + std::to_string(count) + "/" + std::to_string(data_.TotalCount());
  return text;
}

void MissionObjective::AddSubObjective(MissionObjective& sub) {
  subObjectives_.push_back(sub.Id());
  sub.parent_ = this;
}

bool MissionObjective::AreSubObjectivesComplete() const {
  for (uint32_t id : subObjectives_) {
    const MissionObjective* sub = manager_.Find(id);
    // An id the manager does not know counts as not complete.
    if (sub == nullptr || sub->State() != kComplete) return false;
  }
  return true;
}

MissionObjective* MissionObjective::GetActiveSubObjective() const {
  for (uint32_t id : subObjectives_)
    if (MissionObjective* sub = manager_.Find(id); sub != nullptr && sub->State() == kActive) return sub;
  return nullptr;
}

MissionObjective* MissionObjective::GetSubObjective(uint32_t index) const {
  return index < subObjectives_.size() ? manager_.Find(subObjectives_[index]) : nullptr;
}

void MissionObjective::SetLocation(uint16_t unitId, float x, float y) {
  unitId_ = unitId;
  map_ = {x, y};
}

uint16_t MissionObjective::GetUnitId() const { return Type() == kSubObjective ? data_.UnitId() : unitId_; }

MapPosition MissionObjective::GetMapPosition() const { return Type() == kSubObjective ? data_.Map() : map_; }

Vector3 MissionObjective::GetWorldPosition() const {
  return Type() == kSubObjective ? data_.WorldPosition() : Vector3{0.0f, 0.0f, 0.0f, 0.0f};
}

void MissionTutorial::SetState(int32_t state, bool quiet) {
  extraWord = 0;
  MissionObjective::SetState(state, quiet);
}

}  // namespace zyn
