/*
 * Loads the data section of the runnable a holder names, checks it and lays its variable lists
 * over a unit's own. Load starts the request and gives the loader the address of holder.data to
 * fill. GetData stands between that raw memory and its readers, so GetUnitName and ApplyToUnit
 * work with either checked data or null. ApplyToUnit then picks the lists, substitutes object ids,
 * sets the start intro and sends the values to RunnableServices. PushName and PopName change only
 * the names, so Load must follow before the data matches them.
 */
#include "engine/world/Runnable.h"

#include <cstdio>
#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/file/FileSystem.h"
#include "engine/instance/units/SectionSpan.h"
#include "engine/instance/units/UnitData.h"
#include "engine/resource/ResolveLoader.h"
#include "engine/world/RunnableServices.h"

namespace zyn {

namespace {
constexpr int kRunnablePriority = 3;
constexpr size_t kRunnablePathSize = 512;
}  // namespace

bool Runnable::Load(RunnableHolder& holder) {
  // The data belongs to the request's section, so both are dropped together; an empty name then
  // leaves the holder unloaded.
  if (holder.request != nullptr) ResolveRelease(&holder.request);
  holder.request = nullptr;
  holder.data = nullptr;
  if (holder.currentName[0] == '\0') return false;

  char path[kRunnablePathSize];
  const int length =
      std::snprintf(path, sizeof path, "%sDesign\\Runnables\\%s.drm", GetResolveDataRoot(), holder.currentName);
  // snprintf returns the full length even when it cuts the text: 511 characters still fit with the
  // terminator, while 512 would give a cut path that names another file.
  if (length < 0 || static_cast<size_t>(length) >= sizeof path) {
    Log("[World] Runnable path too long for \"%s\"", holder.currentName);
    return false;
  }
  ResolveRequest request{.path = path, .primaryOut = &holder.data, .priority = kRunnablePriority};
  holder.request = ResolveLoad(request);
  if (FileSystem* files = GetFileSystem()) files->Sync();
  // True says that a request was made, not that usable data arrived; GetData answers that.
  return true;
}

const RunnableData* Runnable::GetData(const RunnableHolder& holder) {
  if (holder.data == nullptr || holder.request == nullptr) return nullptr;
  const SectionSpan section{static_cast<const uint8_t*>(holder.data), GetResolvePrimarySize(holder.request)};
  const auto* data = static_cast<const RunnableData*>(holder.data);
  const char* fault = nullptr;
  // The root record is checked first because the later tests read its fields. A null unit name
  // passes, and GetUnitName turns it into an empty string.
  if (!section.Holds(data, sizeof(RunnableData)))
    fault = "root record";
  else if (data->unitName != nullptr && !section.HoldsText(data->unitName.Get()))
    fault = "unit name";
  else if (!CheckVariableList(data->variableList.Get(), section))
    fault = "variable list";
  else if (!CheckVariableValueList(data->valueList.Get(), section))
    fault = "value list";
  if (fault == nullptr) return data;
  Log("[World] Runnable %s: bad %s; the unit's own lists apply", holder.currentName, fault);
  return nullptr;
}

const char* Runnable::GetUnitName(const RunnableHolder& holder) {
  const RunnableData* data = GetData(holder);
  const char* name = data != nullptr ? data->unitName.Get() : nullptr;
  return name != nullptr ? name : "";
}

void Runnable::ApplyToUnit(const RunnableHolder* holder, UnitData& unit) {
  UnitVariableRecord* variables = unit.settings != nullptr ? unit.settings->variables.Get() : nullptr;
  if (variables == nullptr) return;
  const RunnableData* data = holder != nullptr ? GetData(*holder) : nullptr;
  // Each list falls back on its own, so a runnable with only a value list still runs with the
  // unit's default variables. Falling back to the defaults, not to the current lists, removes what
  // an earlier runnable had set.
  variables->currentList =
      data != nullptr && data->variableList != nullptr ? data->variableList : variables->defaultList;
  variables->currentValues =
      data != nullptr && data->valueList != nullptr ? data->valueList : variables->defaultValues;
  VariableList* list = variables->currentList.Get();
  RunnableServices& services = RunnableServicesSlot().Get();
  if (list != nullptr && services.SubstitutesObjects()) {
    for (uint32_t i = 0; i < list->objectCount; ++i) {
      VariableObjectIds* ids = list->objects.Get()[i].ids.Get();
      for (uint32_t k = 0; ids != nullptr && k < ids->count; ++k) {
        // The reference makes the substitution happen in the list's own memory, so later readers
        // of the list see the new ids.
        uint16_t& id = ids->ids.Get()[k];
        if (id != 0) id = services.SubstituteObject(id);
      }
    }
  }
  const UnitContents* contents = unit.contents.Get();
  // The start intro counts only for the unit the runnable was made for. Its id is turned into an
  // array index: with intro ids 40, 57 and 63, a startIntroId of 57 stores 1. Without a match the
  // index keeps its old value.
  if (data != nullptr && data->unitId == unit.unitId && data->startIntroId != 0 && contents != nullptr) {
    for (uint32_t i = 0; i < contents->introCount; ++i) {
      if (contents->intros.Get()[i]->uniqueId != data->startIntroId) continue;
      variables->startIntroIndex = static_cast<uint16_t>(i);
      break;
    }
  }
  // The variable list's values go out first and the value list's second, so for a variable in both
  // the last call carries the value list's value.
  if (list != nullptr) ApplyVariableValues(list->globals.Get(), list->globalCount, list->owned.Get(), list->ownedCount);
  if (const VariableValueList* values = variables->currentValues.Get())
    ApplyVariableValues(values->globals.Get(), values->globalCount, values->owned.Get(), values->ownedCount);
}

namespace {

// The kind decides how the four bytes are read, and an unknown kind writes nothing. On a
// little-endian machine the bytes 00 00 80 3F are 1.0 as a float, 1065353216 as an int and false
// as a bool, which looks at the first byte alone.
void WriteValue(uint16_t name, int32_t kind, const uint8_t (&value)[4], uint32_t ownerKind, uint32_t ownerWord) {
  RunnableServices& services = RunnableServicesSlot().Get();
  switch (kind) {
    case kVariableBool:
      services.SetBool(name, ownerKind, ownerWord, value[0] != 0);
      break;
    case kVariableInt: {
      int32_t number = 0;
      std::memcpy(&number, value, sizeof number);
      services.SetInt(name, ownerKind, ownerWord, number);
      break;
    }
    case kVariableFloat: {
      float number = 0.0f;
      std::memcpy(&number, value, sizeof number);
      services.SetFloat(name, ownerKind, ownerWord, number);
      break;
    }
    default:
      break;
  }
}

}  // namespace

// A count of 0 leaves its array unread, so that pointer may then be null.
void ApplyVariableValues(const GlobalVariableValue* globals, uint32_t globalCount, const OwnedVariableValue* owned,
                         uint32_t ownedCount) {
  for (uint32_t i = 0; i < globalCount; ++i)
    WriteValue(globals[i].name, globals[i].kind, globals[i].value, kVariableOwnerNameOnly, 0);
  for (uint32_t i = 0; i < ownedCount; ++i)
    WriteValue(owned[i].name, owned[i].kind, owned[i].value, kVariableOwnerWord, owned[i].owner);
}

// The history is one name deep: pushing a, b and c leaves c current and b previous. An empty
// current name is not saved, so it cannot wipe the previous one.
void Runnable::PushName(RunnableHolder& holder, const char* name) {
  if (holder.currentName[0] != '\0') std::memcpy(holder.previousName, holder.currentName, kRunnableNameSize);
  std::snprintf(holder.currentName, kRunnableNameSize, "%s", name != nullptr ? name : "");
}

// The previous name is copied, not cleared, so a second pop in a row changes nothing.
void Runnable::PopName(RunnableHolder& holder) {
  if (holder.previousName[0] != '\0') std::memcpy(holder.currentName, holder.previousName, kRunnableNameSize);
}

}  // namespace zyn
