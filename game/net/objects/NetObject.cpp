/*
 * Takes a replicated object from entering the store to being initialised, and tests whether the
 * session's state lets it in. When the add-to-store operation ends, OnSetUp runs before
 * OnOperationEnd, so a derived class's end hook finds the set-up done.
 */
#include "game/net/objects/NetObject.h"

#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "net/objects/DOOperations.h"
#include "net/objects/builtin/SessionTimeHooks.h"

namespace zyn {
namespace {

constexpr uint32_t kBitsPerMask = 32;

}  // namespace

void NetObject::OperationBegin(Corvane::DOOperation& operation) { OnOperationBegin(operation); }

void NetObject::OperationEnd(Corvane::DOOperation& operation) {
  if (operation.GetID() == Corvane::kOpAddToStore) OnSetUp();
  OnOperationEnd(operation);
}

void NetObject::OnSetUp() {
  if (IsSettledMaster()) {
    // The flag is set directly and Initialize is not called, so work placed in an override of
    // Initialize does not run on this path.
    initialized_ = true;
  } else if (NetManagerBase* manager = NetManagerBase::GetInstance()) {
    manager->QueuePendingObject(this);
  }
}

bool NetObject::IsRelevantForSession() {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  NetSessionManagerBase* sessions = manager != nullptr ? manager->GetSessionManager() : nullptr;
  return TestEventBit(sessions != nullptr ? static_cast<int32_t>(sessions->GetStateIndex()) : 0);
}

bool NetObject::TestEventBit(int32_t bit) {
  const uint32_t mask = GetEventMask();
  if (bit < 0 || mask == 0) return true;
  // With a mask of 0b101000, bit 5 gives true and bit 4 false; bit 35 wraps round to 3 and gives
  // true.
  return (mask >> (static_cast<uint32_t>(bit) % kBitsPerMask) & 1u) != 0;
}

bool NetObject::IsReady() { return IsADuplicationMaster() || initialized_; }

bool NetObject::UpdateDataSet(Corvane::DataSet* dataset) {
  return UpdateDataSet(dataset, Corvane::GetDataSetUpdateTime());
}

bool NetObject::RefreshDataSets() { return RefreshDataSet(nullptr, Corvane::GetDataSetUpdateTime()); }

bool NetObject::DeleteIfMaster() { return IsADuplicationMaster() && Delete(); }

}  // namespace zyn
