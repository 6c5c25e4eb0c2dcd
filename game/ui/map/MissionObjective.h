#pragma once
// One objective of the game mode: its record, its state and count, where it is on the map,
// and its sub-objectives (by id, found through the manager that owns them all). A tutorial is
// an objective with one word more, cleared by every change of state.
//
//   objective.SetState(MissionObjective::kActive, false);   // auto-start sub-objectives follow

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/ui/map/ObjectiveData.h"

namespace zyn {

class MissionObjectiveManagerImpl;

class MissionObjective {
 public:
  static constexpr int32_t kDestroyed = -1;
  static constexpr int32_t kInactive = 0;
  static constexpr int32_t kActive = 1;
  static constexpr int32_t kComplete = 2;

  MissionObjective(const ObjectiveData& data, MissionObjectiveManagerImpl& manager) : data_(data), manager_(manager) {}
  virtual ~MissionObjective() = default;
  MissionObjective(const MissionObjective&) = delete;
  MissionObjective& operator=(const MissionObjective&) = delete;

  /// Counted objectives join or leave the active ones; unless quiet, a primary objective
  /// that starts starts its auto-start sub-objectives and tells their nodes.
  virtual void SetState(int32_t state, bool quiet);
  /// What the HUD shows for it: its localized name, followed by "count/total" while it counts
  /// more than one step; empty when it has no name.
  virtual std::string GetDisplayText() const;

  const ObjectiveData& Data() const { return data_; }
  uint32_t Id() const { return data_.Id(); }
  uint32_t Type() const { return data_.Type(); }
  int32_t State() const { return state_; }

  void AddSubObjective(MissionObjective& sub);
  uint32_t SubObjectiveCount() const { return static_cast<uint32_t>(subObjectives_.size()); }
  /// True when every listed sub-objective is complete (and for none).
  bool AreSubObjectivesComplete() const;
  /// The first listed sub-objective that is active, or null.
  MissionObjective* GetActiveSubObjective() const;
  MissionObjective* GetSubObjective(uint32_t index) const;
  MissionObjective* Parent() const { return parent_; }

  void SetLocation(uint16_t unitId, float x, float y);
  /// A sub-objective's come from its record, any other objective's from SetLocation.
  uint16_t GetUnitId() const;
  MapPosition GetMapPosition() const;
  /// A sub-objective's record position, else zero.
  Vector3 GetWorldPosition() const;
  const uint8_t* GetExtraTarget() const { return data_.ExtraTarget(); }
  const uint8_t* GetExtraRecord() const { return data_.ExtraRecord(); }

  int32_t count = 0;
  int32_t markerIndex = -1;  ///< given by the world map

 private:
  ObjectiveData data_;
  MissionObjectiveManagerImpl& manager_;
  int32_t state_ = kInactive;
  uint16_t unitId_ = 0;
  MapPosition map_ = {0.0f, 0.0f};
  std::vector<uint32_t> subObjectives_;
  MissionObjective* parent_ = nullptr;
};

class MissionTutorial final : public MissionObjective {
 public:
  using MissionObjective::MissionObjective;
  void SetState(int32_t state, bool quiet) override;
  uint32_t extraWord = 0;
  /// The times the tutorial nodes showed it; kept across its changes of state.
  int32_t shownCount = 0;
};

}  // namespace zyn
