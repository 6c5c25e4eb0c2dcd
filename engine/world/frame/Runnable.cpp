/*
 * Loads a runnable's file into a holder, checks it, and applies it to a level unit. Load makes the
 * request and the loader fills the holder's data pointer, which the getters read through GetData.
 * ApplyToUnit passes the checked bytes to ApplyRunnableData, which picks the unit's current lists,
 * finds the start placement, substitutes object ids and last writes the values through
 * RunnableServices. The ids are written in place, so the lists are checked again before their
 * values are read.
 */
#include "engine/world/frame/Runnable.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/log/Log.h"
#include "engine/file/FileSystem.h"
#include "engine/instance/units/SectionSpan.h"
#include "engine/instance/units/UnitData.h"
#include "engine/resource/ResolveLoader.h"
#include "engine/world/frame/RunnableServices.h"

namespace zyn {

namespace {
constexpr int kRunnablePriority = 3;
constexpr size_t kRunnablePathSize = 512;
}  // namespace

bool Runnable::Load(RunnableHolder& holder) {
  // The old file is released before the name is looked at, so a load that fails on an empty or too
  // long name still leaves the holder without a file.
  if (holder.request != nullptr) ResolveRelease(&holder.request);
  holder.request = nullptr;
  holder.data = nullptr;
  if (holder.currentName[0] == '\0') return false;

  char path[kRunnablePathSize];
  const int length =
      std::snprintf(path, sizeof path, "%sDesign\\Runnables\\%s.drm", GetResolveDataRoot(), holder.currentName);
  // snprintf returns the length the whole path needs, without its terminator. A path of 511
  // characters fits; one of 512 is refused, so a cut path is not requested.
  if (length < 0 || static_cast<size_t>(length) >= sizeof path) {
    Log("[World] Runnable path too long for \"%s\"", holder.currentName);
    return false;
  }
  // The loader is given the address of holder.data to write to, so the holder must stay in place
  // while the load is pending.
  ResolveRequest request{.path = path, .primaryOut = &holder.data, .priority = kRunnablePriority};
  holder.request = ResolveLoad(request);
  if (FileSystem* files = GetFileSystem()) files->Sync();
  // True says that a request was made, not that the data is usable; GetData answers that.
  return true;
}

// The root record is checked first because the later checks read its pointers. A null unit name
// passes, and GetUnitName turns it into an empty string.
const char* CheckRunnableData(const void* data, uint32_t size) {
  const SectionSpan section{static_cast<const uint8_t*>(data), size};
  const auto* runnable = static_cast<const RunnableData*>(data);
  if (!section.Holds(runnable, sizeof(RunnableData))) return "root record";
  if (runnable->unitName != nullptr && !section.HoldsText(runnable->unitName.Get())) return "unit name";
  if (!CheckVariableList(runnable->variableList.Get(), section)) return "variable list";
  if (!CheckVariableValueList(runnable->valueList.Get(), section)) return "value list";
  return nullptr;
}

// The check runs anew on each call, so a file that fails it is logged each time one of the getters
// asks for it.
const RunnableData* Runnable::GetData(const RunnableHolder& holder) {
  if (holder.data == nullptr || holder.request == nullptr) return nullptr;
  const char* fault = CheckRunnableData(holder.data, GetResolvePrimarySize(holder.request));
  if (fault == nullptr) return static_cast<const RunnableData*>(holder.data);
  Log("[World] Runnable %s: bad %s; the unit's own lists apply", holder.currentName, fault);
  return nullptr;
}

SectionSpan Runnable::GetSection(const RunnableHolder& holder) {
  const RunnableData* data = GetData(holder);
  if (data == nullptr) return {};
  return {reinterpret_cast<const uint8_t*>(data), GetResolvePrimarySize(holder.request)};
}

const char* Runnable::GetUnitName(const RunnableHolder& holder) {
  const RunnableData* data = GetData(holder);
  const char* name = data != nullptr ? data->unitName.Get() : nullptr;
  return name != nullptr ? name : "";
}

void Runnable::ApplyToUnit(const RunnableHolder* holder, UnitData& unit, uint32_t unitSize) {
  const SectionSpan section = holder != nullptr ? GetSection(*holder) : SectionSpan{};
  ApplyRunnableData(reinterpret_cast<const RunnableData*>(section.begin), section.size, unit, unitSize);
}

namespace {

// The chapter replay's substitution. The id arrays are taken first, so that ids written over
// a list's own words (an id array overlapping them) change nothing this loop reads.
void SubstituteObjectIds(VariableList& list, RunnableServices& services) {
  struct IdArray {
    uint16_t* ids;
    uint32_t count;
  };
  std::vector<IdArray> arrays;
  for (uint32_t i = 0; i < list.objectCount; ++i) {
    if (const VariableObjectIds* ids = list.objects.Get()[i].ids.Get()) arrays.push_back({ids->ids.Get(), ids->count});
  }
  for (const IdArray& array : arrays) {
    for (uint32_t k = 0; k < array.count; ++k) {
      // Id 0 is not handed to the service and stays 0.
      if (array.ids[k] != 0) array.ids[k] = services.SubstituteObject(array.ids[k]);
    }
  }
}

}  // namespace

void ApplyRunnableData(const RunnableData* data, uint32_t dataSize, UnitData& unit, uint32_t unitSize) {
  UnitVariableRecord* variables = unit.settings != nullptr ? unit.settings->variables.Get() : nullptr;
  if (variables == nullptr) return;
  // The two lists are chosen apart from each other: a runnable with only a value list replaces the
  // values and leaves the unit's default variable list in force.
  const bool runnableList = data != nullptr && data->variableList != nullptr;
  const bool runnableValues = data != nullptr && data->valueList != nullptr;
  variables->currentList = runnableList ? data->variableList : variables->defaultList;
  variables->currentValues = runnableValues ? data->valueList : variables->defaultValues;
  // The start placement is found before any id is substituted (ids never name placements).
  const UnitContents* contents = unit.contents.Get();
  // The start id counts only in the unit the runnable names. With a runnable for unit 7 and an
  // arriving unit 9 it becomes 0, and the search is skipped.
  const uint16_t startIntroId = data != nullptr && data->unitId == unit.unitId ? data->startIntroId : 0;
  if (startIntroId != 0 && contents != nullptr) {
    // The first intro with the id is taken: with ids 40, 52 and 61 and a start id of 52,
    // startIntroIndex becomes 1. Without a match the index keeps its earlier value.
    for (uint32_t i = 0; i < contents->introCount; ++i) {
      if (contents->intros.Get()[i]->uniqueId != startIntroId) continue;
      variables->startIntroIndex = static_cast<uint16_t>(i);
      break;
    }
  }
  VariableList* list = variables->currentList.Get();
  const VariableValueList* values = variables->currentValues.Get();
  RunnableServices& services = RunnableServicesSlot().Get();
  if (list != nullptr && services.SubstitutesObjects()) {
    SubstituteObjectIds(*list, services);
    // Ids written over the lists' own words are caught before a value is read.
    const SectionSpan runnable{reinterpret_cast<const uint8_t*>(data), dataSize};
    const SectionSpan own{reinterpret_cast<const uint8_t*>(&unit), unitSize};
    // Each list is checked against the bytes it came from: the runnable's section when the
    // runnable supplied it, else the unit's own.
    if (!CheckVariableList(list, runnableList ? runnable : own) ||
        !CheckVariableValueList(values, runnableValues ? runnable : own)) {
      // The current lists and the start index are already set at this point and stay so; only the
      // values are left out.
      Log("[World] Unit %d: the object substitution broke its variable lists; no value is set", unit.unitId);
      return;
    }
  }
  // The variable list's values are written before the value list's, so a variable named in both is
  // written last from the value list.
  if (list != nullptr) ApplyVariableValues(list->globals.Get(), list->globalCount, list->owned.Get(), list->ownedCount);
  if (values != nullptr)
    ApplyVariableValues(values->globals.Get(), values->globalCount, values->owned.Get(), values->ownedCount);
}

namespace {

// The four value bytes are copied into a number with memcpy, which needs no alignment of the
// source. A bool looks at the first byte only, so the bytes 0, 1, 0, 0 read as false.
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

void ApplyVariableValues(const GlobalVariableValue* globals, uint32_t globalCount, const OwnedVariableValue* owned,
                         uint32_t ownedCount) {
  for (uint32_t i = 0; i < globalCount; ++i)
    WriteValue(globals[i].name, globals[i].kind, globals[i].value, kVariableOwnerNameOnly, 0);
  for (uint32_t i = 0; i < ownedCount; ++i)
    WriteValue(owned[i].name, owned[i].kind, owned[i].value, kVariableOwnerWord, owned[i].owner);
}

// The displaced name must be saved before the new one is written over it. Only one step is kept:
// after pushing a, b and c, the current name is c and the previous one is b.
void Runnable::PushName(RunnableHolder& holder, const char* name) {
  if (holder.currentName[0] != '\0') std::memcpy(holder.previousName, holder.currentName, kRunnableNameSize);
  std::snprintf(holder.currentName, kRunnableNameSize, "%s", name != nullptr ? name : "");
}

// Only the name changes; the loaded file stays until the next Load. A second pop gives the same
// name again, and without a previous name the current one is kept.
void Runnable::PopName(RunnableHolder& holder) {
  if (holder.previousName[0] != '\0') std::memcpy(holder.currentName, holder.previousName, kRunnableNameSize);
}

}  // namespace zyn
