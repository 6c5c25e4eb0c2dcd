/*
 * Checks a rules record against its loaded section, finds it on an object and registers the check
 * with the loader. The lookup does no bounds checks of its own, so the hook has to be installed
 * before rules objects are loaded.
 */
#include "game/net/rules/GameRulesComponent.h"

#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/Instance.h"
#include "game/components/inventory/LoadedDataChecks.h"

namespace zyn {
// Order matters: each structure is shown to lie inside the section before its fields are read,
// first the record and then the sub-record, whose team count and pointer are read last.
bool GameRulesComponentFits(const GameRulesComponent& rules, const void* section, size_t size, const char** why) {
  const char* unused = nullptr;
  const char** out = why != nullptr ? why : &unused;
  if (!ElementsInsideSection(&rules, 1, section, size)) return RefuseLoaded(out, "game rules: the record lies outside the section");
  if (!LoadedListFits(rules.objectReferences.Get(), rules.objectReferenceCount, section, size))
    return RefuseLoaded(out, "game rules: the object references lie outside the section");
  if (!LoadedListFits(rules.options.Get(), rules.optionCount, section, size))
    return RefuseLoaded(out, "game rules: the option descriptors lie outside the section");
  if (!LoadedListFits(rules.eliminationTeams.Get(), rules.eliminationTeamCount, section, size))
    return RefuseLoaded(out, "game rules: the elimination teams lie outside the section");
  if (!LoadedListFits(rules.mutators.Get(), rules.mutatorCount, section, size))
    return RefuseLoaded(out, "game rules: the mutators lie outside the section");
  const RulesSubRecord* sub = rules.subRecord.Get();
  // The sub-record is optional; without one there are no team entries to check.
  if (sub == nullptr) return true;
  if (!ElementsInsideSection(sub, 1, section, size)) return RefuseLoaded(out, "game rules: the sub-record lies outside the section");
  if (!LoadedListFits(sub->teams.Get(), sub->teamCount, section, size))
    return RefuseLoaded(out, "game rules: the team entries lie outside the section");
  return true;
}

// The entry is found by name alone and cast unchecked, so whatever is stored under this name must
// have this record's layout. An object without component entries gives null.
const GameRulesComponent* FindGameRulesComponent(const ObjectData* object) {
  if (object == nullptr || object->componentEntries == nullptr) return nullptr;
  return static_cast<const GameRulesComponent*>(
      FindEntryByNameHash(object->componentEntries, object->componentEntryCount, kGameRulesComponentName));
}

void InstallGameRulesComponentHooks() {
  // The lambda captures nothing, which lets it convert to the plain function pointer the hook
  // table takes. It dereferences the definition, which must not be null.
  constexpr ComponentDefinitionHooks::FitsFn kFits = [](const void* definition, const void* section, uint32_t size,
                                                       const char** why) {
    return GameRulesComponentFits(*static_cast<const GameRulesComponent*>(definition), section, size, why);
  };
  RegisterComponentDefinitionHooks({ComponentKey(kGameRulesComponentName), kFits});
}

}  // namespace zyn
