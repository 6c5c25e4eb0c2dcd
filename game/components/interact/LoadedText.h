#pragma once
// A zero-terminated text named by loaded data, held against the section that carries it, and
// a list of records that each name one.
//
//   if (!zyn::LoadedTextFits(profile.name, section, size)) ...   // refused
//   if (!zyn::NamedRecordsFit(entry.conditions.Get(), entry.conditionCount, section, size)) ...

#include <cstddef>
#include <cstdint>

#include "game/components/inventory/LoadedDataChecks.h"

namespace zyn {

/// True for null, or a text whose terminator lies inside [section, section + size).
inline bool LoadedTextFits(const char* text, const void* section, size_t size) {
  if (text == nullptr) return true;
  const auto* begin = static_cast<const char*>(section);
  if (text < begin || text >= begin + size) return false;
  for (const char* at = text; at < begin + size; ++at)
    if (*at == '\0') return true;
  return false;
}

/// The list lies inside the section, and so does the name of each of its records.
template <class Record>
bool NamedRecordsFit(const Record* records, uint32_t count, const void* section, size_t size) {
  if (!LoadedListFits(records, count, section, size)) return false;
  for (uint32_t i = 0; i < count; ++i)
    if (!LoadedTextFits(records[i].name.Get(), section, size)) return false;
  return true;
}

}  // namespace zyn
