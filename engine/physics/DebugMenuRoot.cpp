#include "engine/physics/DebugMenuRoot.h"

namespace zyn {
namespace {
const DebugMenuEntry* g_debugMenuRoot = nullptr;
int32_t g_debugMenuValue = 0;
}  // namespace

void SetDebugMenuRoot(const DebugMenuEntry* table) {
  g_debugMenuRoot = table;
  if (table == nullptr) {
    g_debugMenuValue = 0;
    return;
  }
  const DebugMenuEntry* entry = table;
  while (entry->kind != kDebugMenuEnd) ++entry;
  g_debugMenuValue = entry->value;
}

const DebugMenuEntry* GetDebugMenuRoot() { return g_debugMenuRoot; }
int32_t GetDebugMenuValue() { return g_debugMenuValue; }

}  // namespace zyn
