/*
 * Keeps the objective manager and the camp registry in force in two independent slots. Fetch them
 * through the getters at each use, since a setter can replace either one.
 */
#include "game/ui/MissionObjectiveManager.h"

#include "engine/core/statics/Replaceable.h"

namespace zyn {

namespace {
Replaceable<MissionObjectiveManager> g_objectives;
Replaceable<BaseCampRegistry> g_camps;
}  // namespace

MissionObjectiveManager& GetMissionObjectiveManager() { return g_objectives.Get(); }
void SetMissionObjectiveManager(MissionObjectiveManager* manager) {
  g_objectives.Set(manager);
}
BaseCampRegistry& GetBaseCampRegistry() { return g_camps.Get(); }
void SetBaseCampRegistry(BaseCampRegistry* registry) { g_camps.Set(registry); }

}  // namespace zyn
