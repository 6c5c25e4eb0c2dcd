/*
 * Hands out unique object ids for one class by splitting the master's range into blocks of 256.
 * Each station counts through a local range and keeps one next range in reserve, which a master
 * cuts from its own range and a duplica requests by a remote call. GenerateID takes an id, asks
 * for more when few are left and may wait outside the lock. The class object below replicates the
 * master range as a dataset, serves the remote request and reads its answer into the reserve. Id 0
 * stands for none throughout.
 */
#include "net/objects/IDGenerator.h"

#include <algorithm>

#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOOutbox.h"
#include "net/objects/DOStore.h"
#include "net/objects/DataSetDescriptor.h"
#include "net/objects/UpdateProtocol.h"
#include "net/objects/builtin/SessionTimeHooks.h"

namespace Corvane {

IDGenerator::~IDGenerator() {
  if (request_ == nullptr) return;
  // The answer would be read into this object: the call ends with it.
  if (IsRequestInProgress()) request_->SetStateOnly(CallContext::kCancelled);
  request_->Release();
}

IDGenerator* IDGenerator::Find(uint32_t classId) {
  DOStore* store = DOStore::GetInstance();
  DuplicatedObject* object = store != nullptr ? store->Find(DOHandle::Make(kClassId, classId)) : nullptr;
  return dynamic_cast<IDGenerator*>(object);  // null for any other object under that handle
}

bool IDGenerator::CreateAll() {
  MainLockHold hold;
  DOHandle local = DOCore::GetLocalStation();
  uint32_t highest = DOClass::GetHighestClassID();
  bool made = true;
  for (uint32_t classId = DOClass::kFirstClassId; classId <= highest; ++classId) {
    DOClass* c = DOClass::FromClassID(classId);
    // Classes that already have a generator are skipped, so another run after a partial failure
    // makes only the missing ones.
    if (c == nullptr || Find(classId) != nullptr) continue;
    // The first id not yet handed out, read before the generator retires the counter;
    // the generators' own class starts above the ids the generators take.
    uint32_t first = c->GetNextSequentialID() == DOClass::kSequentialRetired ? 1 : c->GetNextSequentialID();
    // With a highest class id of 40, for example, the generators take ids up to 40 and this class
    // starts at 41.
    if (classId == kClassId) first = highest + 1;
    auto* generator = static_cast<IDGenerator*>(DuplicatedObject::CreateWithID(local, kClassId, classId));
    if (generator == nullptr || !generator->Publish(0)) {
      made = false;
      continue;
    }
    generator->SetMasterRange(first, kLastIdEnd);
  }
  return made;
}

// The caller holds the lock. The reserve moves in only when the local range is used up and no
// request is running, since an answer writes straight into the reserve's two fields. From a
// reserve of 1..257 the first call returns 1 and leaves 2..257; an empty reserve gives 0.
uint32_t IDGenerator::TakeID() {
  if (localCurrent_ == localEnd_ && !IsRequestInProgress()) {
    localCurrent_ = nextBegin_;
    localEnd_ = nextEnd_;
    nextBegin_ = nextEnd_ = 0;
  }
  if (localCurrent_ == localEnd_) return 0;
  return localCurrent_++;
}

bool IDGenerator::GenerateID(uint32_t* id, uint32_t timeoutMs) {
  uint32_t taken = 0;
  {
    MainLockHold hold;
    taken = TakeID();
    bool nextUnset = nextBegin_ == 0 && nextEnd_ == 0;
    // Below 64 remaining ids the next range is requested early. With a local range of 1..257 that
    // happens after id 193 is taken, when 63 are left.
    if (taken == 0 || (localEnd_ - localCurrent_ < kRangeSize / 4 && nextUnset)) RequestRange();
  }
  // The first hold has ended, so the wait does not block others on the lock. With a timeout of 0
  // the second try still serves a master, whose reserve was filled at once, while a duplica with a
  // running request gets 0.
  if (taken == 0) {
    // A master filled its next range itself; a duplica may wait for its master's answer.
    if (IsRequestInProgress() && timeoutMs != 0) request_->Wait(timeoutMs);
    MainLockHold hold;
    taken = TakeID();
  }
  *id = taken;
  return taken != 0;
}

// The bounds may come in either order. On a station that is not the master nothing changes and the
// result is false.
bool IDGenerator::SetMasterRange(uint32_t a, uint32_t b) {
  MainLockHold hold;
  if (!IsADuplicationMaster()) return false;
  masterRange_.next = std::min(a, b);
  masterRange_.end = std::max(a, b);
  return UpdateDataSet(nullptr, GetDataSetUpdateTime());
}

bool IDGenerator::AllocateFromMaster(uint32_t size, uint32_t* begin, uint32_t* end) {
  MainLockHold hold;
  // The first test keeps the unsigned subtraction from wrapping. A remainder smaller than the
  // request is not split: with 100 ids left, a request for 256 gets (0, 0), and the result is
  // still true.
  if (masterRange_.next > masterRange_.end || masterRange_.end - masterRange_.next < size) {
    *begin = *end = 0;
    return true;
  }
  *begin = masterRange_.next;
  *end = *begin + size;
  // The range advances before the update, so the value sent to other stations already excludes the
  // ids given out here.
  masterRange_.next += size;
  UpdateDataSet(nullptr, GetDataSetUpdateTime());
  return true;
}

bool IDGenerator::RequestRange() {
  MainLockHold hold;
  // One request at a time, and none while the reserve holds ids: a second answer would overwrite
  // them in the same two fields.
  if (IsRequestInProgress() || nextBegin_ != nextEnd_) return false;
  if (IsADuplicationMaster()) return AllocateFromMaster(kRangeSize, &nextBegin_, &nextEnd_);
  Buffer arguments;
  ByteStream stream(&arguments);
  stream.AppendValue<uint32_t>(kRangeSize);
  // The earlier request is no longer in progress here, so its one reference can go before the
  // pointer is replaced.
  if (request_ != nullptr) request_->Release();
  // The master's two ids are read by the class straight into the next range.
  request_ = GetDOOutbox().StartCall(PeekHandle(), MethodIDGenerator::Register(kRequestRangeName), arguments,
                                     GetMasterStation().GetHandle(), {&nextBegin_, &nextEnd_});
  // True means only that the call was started; the ids are there once it has succeeded.
  return true;
}

void IDGenerator::OperationEnd(DOOperation& operation) {
  if (operation.GetID() == kOpAddToStore) {
    RequestRange();
    return;
  }
  if (operation.GetID() != kOpChangeMasterStation) return;
  auto& change = static_cast<ChangeMasterStationOperation&>(operation);
  if (change.GetNewMaster().GetHandle() != DOCore::GetLocalStation()) return;
  // The skip stops at the end of the range: next 1000 becomes 1250, but with only 100 ids left it
  // becomes the end and the range is empty.
  if (masterRange_.next < masterRange_.end) masterRange_.next = std::min(masterRange_.next + kMasterSkip, masterRange_.end);
}

void IDGenerator::Trace(uint32_t flags) {
  if (TraceLog::GetInstance().IsEnabled(flags)) RootDO::Trace(flags);
}

// --- Its class ---

_DOC_IDGenerator::_DOC_IDGenerator(uint32_t classId)
    : DOClassTemplate(classId), requestRange_(MethodIDGenerator::Register(IDGenerator::kRequestRangeName)) {
  RegisterUpdateProtocols(0);
}

const char16_t* _DOC_IDGenerator::GetDataSetName(uint8_t index) const {
  return index == IDGenerator::kRangeDataSet ? u"Range" : DOClass::GetDataSetName(index);
}

void _DOC_IDGenerator::RegisterUpdateProtocols(uint32_t phase) {
  // The descriptor is made once, in phase 0. The constructor calls this itself, so the dataset
  // methods below can use the descriptor without a null check.
  if (phase != 0 || GetDataSetDescriptor(IDGenerator::kRangeDataSet) != nullptr) return;
  MakeDataSetDescriptor(IDGenerator::kRangeDataSet).SetUpdateProtocol(new BasicUpdateProtocol<Range>());
}

void _DOC_IDGenerator::WriteAllDataSets(DuplicatedObject& object, DOHandle, ByteStream& stream) {
  auto& g = static_cast<IDGenerator&>(object);
  GetDataSetDescriptor(IDGenerator::kRangeDataSet)
      ->WriteForStation(g, g.GetMasterRange(), IDGenerator::kRangeDataSet, stream, GetDataSetUpdateTime());
}

void _DOC_IDGenerator::ReadAllDataSets(DuplicatedObject& object, ByteStream& stream) {
  auto& g = static_cast<IDGenerator&>(object);
  GetDataSetDescriptor(IDGenerator::kRangeDataSet)->ReadWhole(g, g.GetMasterRange(), IDGenerator::kRangeDataSet, stream);
}

bool _DOC_IDGenerator::ReadDataSet(DuplicatedObject& object, ByteStream& stream, uint8_t index) {
  if (index != IDGenerator::kRangeDataSet) return false;
  auto& g = static_cast<IDGenerator&>(object);
  return GetDataSetDescriptor(index)->ReadUpdate(g, g.GetMasterRange(), index, stream);
}

bool _DOC_IDGenerator::UpdateDataSets(DuplicatedObject& object, DataSet* dataset, Time time) {
  auto& g = static_cast<IDGenerator&>(object);
  // A null dataset means the object's own range here; a dataset other than that range goes to the
  // base class.
  if (dataset != nullptr && dataset != &g.GetMasterRange()) return DOClass::UpdateDataSets(object, dataset, time);
  GetDataSetDescriptor(IDGenerator::kRangeDataSet)->Update(g, g.GetMasterRange(), IDGenerator::kRangeDataSet, time);
  return true;
}

void _DOC_IDGenerator::DispatchRMCCall(CallMethodOperation& call) {
  if (call.GetMethodID() != requestRange_) return DOClassTemplate::DispatchRMCCall(call);
  auto* generator = static_cast<IDGenerator*>(call.GetTarget());
  uint32_t size = 0;
  uint32_t begin = 0;
  uint32_t end = 0;
  // A request without a readable size gets an error and no ids, and the master range stays as it
  // was.
  if (!call.GetArguments().ExtractValue(size)) return call.SetResult(kOutcomeErrorInvalidParameters);
  generator->AllocateFromMaster(size, &begin, &end);
  ByteStream& response = call.GetResponseStream();
  // The order, begin and then end, must match ReadRMCReturn. An exhausted master answers with two
  // zeros, which leave the requester's reserve empty.
  response.AppendValue(begin);
  response.AppendValue(end);
}

// Slots 0 and 1 are the addresses RequestRange passed, the requester's nextBegin_ and nextEnd_.
bool _DOC_IDGenerator::ReadRMCReturn(RMCReturn& call) {
  if (call.GetMethodID() != requestRange_) return DOClassTemplate::ReadRMCReturn(call);
  ByteStream* response = call.GetResponseStream();
  uint32_t begin = 0;
  uint32_t end = 0;
  // Both ids or neither: half a range would hand out ids up to a stale end.
  if (response == nullptr || !response->ExtractValue(begin) || !response->ExtractValue(end)) return false;
  *static_cast<uint32_t*>(call.GetReturnSlot(0)) = begin;
  *static_cast<uint32_t*>(call.GetReturnSlot(1)) = end;
  return true;
}

}  // namespace Corvane
