/*
 * Keeps at most one record behind a global pointer and counts the ones destroyed.
 */
#include "engine/world/CheckpointRecord.h"

namespace zyn {

namespace {
DP_Checkpts* g_record = nullptr;  // main thread only
uint32_t g_destroyed = 0;
}  // namespace

DP_Checkpts* DP_Checkpts::Create() {
  if (g_record == nullptr) g_record = new DP_Checkpts();
  return g_record;
}

DP_Checkpts* DP_Checkpts::Get() { return g_record; }

void DP_Checkpts::Destroy() {
  // Leaving early keeps a repeated call from raising the count.
  if (g_record == nullptr) return;
  delete g_record;
  g_record = nullptr;
  ++g_destroyed;
}

uint32_t DP_Checkpts::DestroyedCount() { return g_destroyed; }

}  // namespace zyn
