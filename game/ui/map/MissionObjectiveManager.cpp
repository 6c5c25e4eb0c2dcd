#include "game/ui/map/MissionObjectiveManager.h"

#include "game/ui/map/LeastMissionObjectives.h"

namespace zyn {

ServiceSlot<MissionObjectiveManager>& MissionObjectiveManagerSlot() {
  static LeastMissionObjectiveManager least;
  static ServiceSlot<MissionObjectiveManager> slot(least);
  return slot;
}

MissionObjectiveManager& GetMissionObjectiveManager() { return MissionObjectiveManagerSlot().Get(); }

ServiceSlot<BaseCampRegistry>& BaseCampRegistrySlot() {
  static LeastBaseCampRegistry least;
  static ServiceSlot<BaseCampRegistry> slot(least);
  return slot;
}

BaseCampRegistry& GetBaseCampRegistry() { return BaseCampRegistrySlot().Get(); }

}  // namespace zyn
