/*
 * Keeps camera requests in two levels, instance first and requester second. The outer table owns
 * the heap-allocated inner ones and frees them on removal or clearing.
 */
#include "engine/camera/CameraRequest.h"

namespace zyn {

CameraRequestTable::CameraRequestTable() = default;

CameraRequestTable::~CameraRequestTable() { Clear(); }

CameraRequest& CameraRequestTable::FindOrInsert(InstanceHandle instance, const void* requester) {
  CameraRequestsOfInstance*& requests = instances_.FindOrInsert(instance);
  if (requests == nullptr) requests = new CameraRequestsOfInstance();
  auto inserted = requests->Insert(requester, CameraRequest{});
  return (*inserted.iterator).value;
}

CameraRequestsOfInstance* CameraRequestTable::Find(InstanceHandle instance) const {
  CameraRequestsOfInstance* const* requests = instances_.FindValue(instance);
  return requests != nullptr ? *requests : nullptr;
}

// Leaves the inner table in place even when it becomes empty; RemoveInstance or Clear frees it.
void CameraRequestTable::Remove(InstanceHandle instance, const void* requester) {
  if (CameraRequestsOfInstance* requests = Find(instance)) requests->Remove(requester);
}

void CameraRequestTable::RemoveInstance(InstanceHandle instance) {
  CameraRequestsOfInstance* requests = Find(instance);
  if (requests == nullptr) return;
  // Pointers obtained from Find and references from FindOrInsert for this instance are invalid
  // from here on.
  delete requests;
  instances_.Remove(instance);
}

void CameraRequestTable::Clear() {
  for (auto& node : instances_) delete node.value;
  instances_.Clear();
}

CameraRequestTable& GetCameraRequestTable() {
  // Never deleted, so destructors running at program exit can still use it.
  static CameraRequestTable* table = new CameraRequestTable();
  return *table;
}

}  // namespace zyn
