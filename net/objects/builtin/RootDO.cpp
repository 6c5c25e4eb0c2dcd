#include "net/objects/builtin/RootDO.h"

#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOOutbox.h"
#include "net/objects/ObjectErrors.h"

namespace Corvane {

namespace {

void SendToMaster(RootDO& object, const char16_t* name, const Buffer& arguments) {
  GetDOOutbox().SendAction(object.PeekHandle(), MethodIDGenerator::GetID(name), arguments,
                           object.GetMasterStation().GetHandle(), DOOutbox::kSendReliable);
}

}  // namespace

bool RootDO::AddDuplicaLocation(DOHandle origin, DOHandle station, bool force, DOHandle requesting) {
  MainLockHold hold;
  if (IsADuplicationMaster()) {
    SignalErrorCode(kErrorNeedsDuplica);
    return false;
  }
  Buffer arguments;
  ByteStream stream(&arguments);
  stream.AppendValue<uint32_t>(origin.GetValue());
  stream.AppendValue<uint32_t>(station.GetValue());
  stream.AppendBool(force);
  stream.AppendValue<uint32_t>(requesting.GetValue());
  SendToMaster(*this, kAddDuplicaLocationName, arguments);
  return true;
}

bool RootDO::DeleteDuplica(DOHandle station) {
  MainLockHold hold;
  if (IsADuplicationMaster()) {
    SignalErrorCode(kErrorNeedsDuplica);
    return false;
  }
  Buffer arguments;
  ByteStream stream(&arguments);
  stream.AppendValue<uint32_t>(station.GetValue());
  SendToMaster(*this, kDeleteDuplicaName, arguments);
  return true;
}

bool RootDO::DiscardDuplica() {
  MainLockHold hold;
  DOHandle local = DOCore::GetLocalStation();
  if (!DeleteDuplica(local)) return false;
  RemoveFromStoreOperation remove(this, false, false, local);
  ExecuteOperation(*this, remove);
  return true;
}

bool RootDO::RemoveFromCachedDuplicationSet(DOHandle station) {
  MainLockHold hold;
  if (IsADuplica()) {
    SignalErrorCode(kErrorNeedsMaster);
    return false;
  }
  Buffer arguments;
  ByteStream stream(&arguments);
  stream.AppendValue<uint32_t>(station.GetValue());
  uint16_t methodId = MethodIDGenerator::GetID(kRemoveFromCachedName);
  for (DuplicatedObject* member : GetDuplicationSet()) {
    GetDOOutbox().SendAction(PeekHandle(), methodId, arguments, member->PeekHandle(), DOOutbox::kSendReliable);
  }
  return true;
}

void RootDO::OnAddDuplicaLocation(DOHandle origin, DOHandle station, bool force) {
  MainLockHold hold;
  DOHandle local = DOCore::GetLocalStation();
  if (IsADuplica()) {
    AddDuplicaLocation(origin, station, force, local);
    return;
  }
  if (HasPendingOperation() || station == local) return;
  if (force) GetDuplicationSet().Remove(station);
  if (GetDuplicationSet().Contains(station)) return;
  ChangeDupSetOperation add(this, station, true, 0, false);
  ExecuteOperation(*this, add);
}

void RootDO::OnDeleteDuplica(DOHandle station) {
  MainLockHold hold;
  if (!IsADuplicationMaster() || HasPendingOperation()) return;
  ChangeDupSetOperation remove(this, station, false, 0, true);
  ExecuteOperation(*this, remove);
}

}  // namespace Corvane
