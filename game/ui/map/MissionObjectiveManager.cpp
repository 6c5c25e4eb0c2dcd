/*
 * The default manager is a static built on first use, ahead of its slot; callers reach it through
 * that slot.
 */
#include "game/ui/map/MissionObjectiveManager.h"

#include "game/ui/map/MissionObjectiveManagerImpl.h"

namespace zyn {

ServiceSlot<MissionObjectiveManager>& MissionObjectiveManagerSlot() {
  static MissionObjectiveManagerImpl manager;
  static ServiceSlot<MissionObjectiveManager> slot(manager);
  return slot;
}

MissionObjectiveManager& GetMissionObjectiveManager() { return MissionObjectiveManagerSlot().Get(); }

}  // namespace zyn
