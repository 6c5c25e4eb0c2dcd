/*
 * Keeps one heap-allocated checkpoint record behind a global pointer: Create makes it when there
 * is none, Get may return null, and Destroy clears the pointer, so a later Create builds a fresh
 * record.
 */
#include "engine/instance/lifecycle/CheckpointRecord.h"

namespace zyn {

namespace {
DP_Checkpts* g_persistenceRecord = nullptr;  // main thread only
uint32_t g_destroyedRecords = 0;
}  // namespace

const Vector4 kDebugXAxis = {1, 0, 0, 1};
const Vector4 kDebugYAxis = {0, 1, 0, 1};
const Vector4 kDebugZAxis = {0, 0, 1, 1};

DP_Checkpts::DP_Checkpts() : yAxis(kDebugYAxis), zAxis(kDebugZAxis), xAxis(kDebugXAxis) {}

DP_Checkpts::~DP_Checkpts() {
  if (nodes == nullptr) return;
  Node* node = nodes->next;  // the first node; the list is circular
  // Cutting the ring after its last node gives the loop a null to stop at; uncut, it would come
  // round to deleted nodes.
  nodes->next = nullptr;
  while (node != nullptr) {
    Node* next = node->next;
    delete node;
    node = next;
  }
  nodes = nullptr;
}

DP_Checkpts* DP_Checkpts::Create() {
  if (g_persistenceRecord == nullptr) g_persistenceRecord = new DP_Checkpts();
  return g_persistenceRecord;
}

DP_Checkpts* DP_Checkpts::Get() { return g_persistenceRecord; }

void DP_Checkpts::Destroy() {
  if (g_persistenceRecord == nullptr) return;
  delete g_persistenceRecord;
  g_persistenceRecord = nullptr;
  ++g_destroyedRecords;
}

uint32_t DP_Checkpts::DestroyedCount() { return g_destroyedRecords; }

}  // namespace zyn
