/*
 * Keeps a fixed table of birth data handlers keyed by kind, and runs the one that matches a
 * record's leading kind word. Entries are only appended, and a duplicate kind is refused, so a
 * lookup has at most one match.
 */
#include "engine/instance/lifecycle/BirthDataHandlers.h"

#include <cstring>

namespace zyn {

namespace {

struct BirthDataEntry {
  uint32_t kind;
  BirthDataHandler handler;
};
BirthDataEntry g_birthDataEntries[kBirthDataHandlerCapacity] = {};
uint32_t g_birthDataCount = 0;

// Installed before the program's entry, as the library is linked whole.
const bool g_modelRegistered = RegisterBirthDataHandler(kModelBirthDataKind, &ApplyModelBirthData);

}  // namespace

bool RegisterBirthDataHandler(uint32_t kind, BirthDataHandler handler) {
  if (FindBirthDataHandler(kind) != nullptr || g_birthDataCount == kBirthDataHandlerCapacity) return false;
  g_birthDataEntries[g_birthDataCount++] = {kind, handler};
  return true;
}

BirthDataHandler FindBirthDataHandler(uint32_t kind) {
  for (uint32_t i = 0; i < g_birthDataCount; ++i)
    if (g_birthDataEntries[i].kind == kind) return g_birthDataEntries[i].handler;
  return nullptr;
}

void RunBirthDataHandler(Instance& instance, const void* record) {
  if (record == nullptr) return;
  uint32_t kind;
  // Copying the word puts no alignment demand on the record. The handler's data then starts 4
  // bytes in.
  std::memcpy(&kind, record, sizeof(kind));
  if (BirthDataHandler handler = FindBirthDataHandler(kind))
    handler(instance, static_cast<const uint8_t*>(record) + sizeof(kind));
}

}  // namespace zyn
