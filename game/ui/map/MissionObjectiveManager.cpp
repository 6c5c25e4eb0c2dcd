#include "game/ui/map/MissionObjectiveManager.h"

#include "game/ui/map/LeastBaseCampRegistry.h"
#include "game/ui/map/MissionObjectiveManagerImpl.h"

namespace zyn {

ServiceSlot<MissionObjectiveManager>& MissionObjectiveManagerSlot() {
  static MissionObjectiveManagerImpl manager;
  static ServiceSlot<MissionObjectiveManager> slot(manager);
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
