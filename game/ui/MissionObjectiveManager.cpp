#include "game/ui/MissionObjectiveManager.h"

namespace zyn {

namespace {
MissionObjectiveManager g_leastObjectives;
MissionObjectiveManager* g_objectives = &g_leastObjectives;
BaseCampRegistry g_leastCamps;
BaseCampRegistry* g_camps = &g_leastCamps;
}  // namespace

MissionObjectiveManager& GetMissionObjectiveManager() { return *g_objectives; }
void SetMissionObjectiveManager(MissionObjectiveManager* manager) {
  g_objectives = manager != nullptr ? manager : &g_leastObjectives;
}
BaseCampRegistry& GetBaseCampRegistry() { return *g_camps; }
void SetBaseCampRegistry(BaseCampRegistry* registry) { g_camps = registry != nullptr ? registry : &g_leastCamps; }

}  // namespace zyn
