/*
 * Checks a planner settings record loaded from a data section before its goals and actions are
 * used. The checks run from the outside in: the record's own bounds, then its domain and lists,
 * then the numbers in the entries, so nothing is read before its place in the section is known.
 */
#include "game/npc/goap/GoapSettings.h"

#include "game/components/inventory/LoadedDataChecks.h"
#include "game/npc/goap/GoapAgent.h"

bool CheckGoapSettings(const GoapSettings* settings, const void* section, size_t size, const char** why) {
  if (settings == nullptr || !zyn::ElementsInsideSection(settings, 1, section, size))
    return zyn::RefuseLoaded(why, "planner settings: the record lies outside the section");
  // The domain's own layout is the planner's; here only its first word must lie in the section.
  if (settings->domain.Get() == nullptr || !zyn::LoadedWordFits(settings->domain.Get(), section, size))
    return zyn::RefuseLoaded(why, "planner settings: the domain lies outside the section");
  // Both lists must pass before the loops below read their entries.
  if (!zyn::LoadedListFits(settings->goals.Get(), settings->goalCount, section, size) ||
      !zyn::LoadedListFits(settings->actions.Get(), settings->actionCount, section, size))
    return zyn::RefuseLoaded(why, "planner settings: the goal or action entries lie outside the section");
  for (uint32_t i = 0; i < settings->goalCount; ++i) {
    const int32_t goal = settings->goals[i].goal;
    if (goal < 0 || static_cast<uint32_t>(goal) >= GoapAgent::kMaxGoals)
      return zyn::RefuseLoaded(why, "planner settings: a goal entry names a goal outside 0-31");
  }
  for (uint32_t i = 0; i < settings->actionCount; ++i) {
    const int32_t action = settings->actions[i].actionType;
    // Entries behind the first negative type are not checked, and the search stops there too:
    // types 4, 127, -1, 900 pass, while 4, 128 is refused.
    if (action < 0) break;  // the list ends here
    if (static_cast<uint32_t>(action) >= GoapAgent::kMaxActions)
      return zyn::RefuseLoaded(why, "planner settings: an action entry names an action outside 0-127");
  }
  return true;
}
