/*
 * Holds loaded lists against their section and searches one for an object id. Each check accepts a
 * null list, then tests the list's own struct before reading the counts and array pointers in it,
 * and stops at the first range that fails. ListsObject does no range checks, so a list from a file
 * must pass CheckVariableList first.
 */
#include "engine/instance/units/UnitVariables.h"

namespace zyn {

bool CheckVariableList(const VariableList* list, const SectionSpan& section) {
  if (list == nullptr) return true;
  if (!section.Holds(list, sizeof(VariableList))) return false;
  if (!section.HoldsArray(list->objects.Get(), list->objectCount, sizeof(VariableObjectEntry))) return false;
  for (uint32_t i = 0; i < list->objectCount; ++i) {
    const VariableObjectIds* ids = list->objects.Get()[i].ids.Get();
    // A null id list is valid and ends the checks for this entry only.
    if (ids == nullptr) continue;
    if (!section.Holds(ids, sizeof(VariableObjectIds))) return false;
    // With a count of zero the pointer is not examined, so whatever it holds passes.
    if (ids->count != 0 && !section.HoldsArray(ids->ids.Get(), ids->count, sizeof(uint16_t))) return false;
  }
  return section.HoldsArray(list->globals.Get(), list->globalCount, sizeof(GlobalVariableValue)) &&
         section.HoldsArray(list->owned.Get(), list->ownedCount, sizeof(OwnedVariableValue));
}

bool CheckVariableValueList(const VariableValueList* list, const SectionSpan& section) {
  if (list == nullptr) return true;
  return section.Holds(list, sizeof(VariableValueList)) &&
         section.HoldsArray(list->globals.Get(), list->globalCount, sizeof(GlobalVariableValue)) &&
         section.HoldsArray(list->owned.Get(), list->ownedCount, sizeof(OwnedVariableValue));
}

bool ListsObject(const VariableList* list, uint16_t objectId) {
  if (list == nullptr) return false;
  for (uint32_t i = 0; i < list->objectCount; ++i) {
    if (list->objects.Get()[i].objectId == objectId) return true;
  }
  return false;
}

}  // namespace zyn
