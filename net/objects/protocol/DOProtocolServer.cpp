/*
 * Writes and serves the three calls that copy an object to a station, move its master, or do both.
 * The client methods register a context and append the call to a message; on the receiving side
 * DispatchMethod reads the same fields in the same order and runs the matching handler. The
 * handlers change the store and the master through operations, under the main lock. They attribute
 * those changes to the calling station, which must be set before a request is dispatched, or to
 * the old master in a migration.
 */
#include "net/objects/protocol/DOProtocolServer.h"

#include "net/kit/calls/CallContext.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOOutbox.h"
#include "net/objects/calls/CallRegister.h"
#include "net/objects/protocol/ObjDupMessages.h"
#include "net/objects/protocol/ObjDupProtocol.h"
#include "net/objects/protocol/ProtocolRequestBroker.h"

namespace Corvane {

namespace {

constexpr uint32_t kHandleBytes = 4;

// The context must be registered first, since its register key leads the call. DispatchMethod
// starts reading at the method id, so the key has to be consumed before it runs.
void WriteHeader(CallContext& context, ByteStream& message, uint32_t methodId) {
  message.AppendValue<uint32_t>(context.GetRegisterKey());
  message.AppendValue<uint32_t>(methodId);
}

// ReadStationHandles reads this layout back: the count, then four bytes for each handle.
void WriteStations(ByteStream& message, const std::vector<DOHandle>& stations) {
  message.AppendValue<uint32_t>(static_cast<uint32_t>(stations.size()));
  for (DOHandle station : stations) message.AppendValue<uint32_t>(station.GetValue());
}

void WriteBlock(ByteStream& message, const Buffer& datasets) {
  auto& bytes = const_cast<Buffer&>(datasets);
  message.AppendValue<uint32_t>(bytes.GetLength());
  message.Append(bytes.GetData(), bytes.GetLength());
}

// The old master is taken from the object itself, not from the message; origin only tells the
// operation which station caused the change. Returns whether the operation was carried out.
bool ChangeMaster(DuplicatedObject& object, DOHandle origin, DOHandle to, uint8_t version,
                  std::vector<DOHandle> duplicationSet) {
  ChangeMasterStationOperation change(&object, origin, object.GetMasterStation().GetHandle(),
                                      MasterStationRef(to, version), std::move(duplicationSet),
                                      ChangeMasterStationOperation::kReasonMigration);
  return ExecuteOperation(object, change);
}

void TraceUnknownMigration(DOHandle from, DOHandle object, DOHandle to) {
  // Tested first so that the text is not built when the log would drop it.
  if (!EventLog::GetInstance().Passes(kLogFatal)) return;
  Trace(kLogFatal, "About to systemcheck, processing the following migration:");
  StringStream text;
  text.Append("Processing MIGRATION message for ").Append(DOClass::FormatHandle(object).c_str());
  text.Append(": Migrating from station ").SetHex();
  text.Append(from.GetValue()).Append(" to ").Append(to.GetValue()).Append(".");
  Trace(kLogFatal, text);
}

}  // namespace

bool ReadStationHandles(ByteStream& in, std::vector<DOHandle>& stations) {
  stations.clear();
  uint32_t count = 0;
  // Dividing the bytes left avoids the overflow that multiplying the count could cause. With 10
  // bytes left, 10 / 4 allows 2 handles, so a count of 3 is refused before any memory is reserved
  // for it.
  if (!in.ExtractValue(count) || count > BytesLeft(in) / kHandleBytes) return false;
  stations.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t value = 0;
    in.ExtractValue(value);
    stations.push_back(DOHandle(value));
  }
  return true;
}

bool ReadDataSetBlock(ByteStream& in, ByteStream& block) {
  uint32_t length = 0;
  if (!in.ExtractValue(length) || length > BytesLeft(in)) return false;
  block.Append(in.GetBuffer()->GetData() + in.GetPosition(), length);
  // Moves past the block so the next field can be read: a block of 8 bytes starting at position 20
  // leaves the stream at 28.
  in.Seek(in.GetPosition() + length);
  // The copy was appended, so it is rewound for the handler to read from its start.
  block.Seek(0);
  return true;
}

// Makes this the current server and remembers the one it replaced.
DOProtocolServer::DOProtocolServer()
    : ServerProtocol(kRegisterWithBroker), previous_(current_.exchange(this, std::memory_order_acq_rel)) {}

DOProtocolServer::~DOProtocolServer() {
  DOProtocolServer* self = this;
  // Puts the previous server back only while this one is still current; if a later server has
  // taken over, the exchange fails and that one stays.
  current_.compare_exchange_strong(self, previous_, std::memory_order_acq_rel);
}

bool DOProtocolServer::CallDuplicate(CallContext& context, ByteStream& message, DOHandle object, DOHandle master,
                                     uint8_t version, const Buffer& datasets) {
  MainLockHold hold;
  // Starting comes before any writing, so a false return leaves the message as it was.
  if (!context.StartAndRegister()) return false;
  WriteHeader(context, message, kMethodDuplicate);
  message.AppendValue<uint32_t>(object.GetValue());
  message.AppendValue<uint32_t>(master.GetValue());
  message.AppendValue<uint8_t>(version);
  WriteBlock(message, datasets);
  return true;
}

bool DOProtocolServer::CallMigrate(CallContext& context, ByteStream& message, uint16_t migrationCallId, DOHandle from,
                                   DOHandle object, DOHandle to, uint8_t version,
                                   const std::vector<DOHandle>& stations) {
  MainLockHold hold;
  if (!context.StartAndRegister()) return false;
  WriteHeader(context, message, kMethodMigrate);
  // This id is separate from the context's register key: the new master's station returns it in
  // its CALL_OUTCOME message.
  message.AppendValue<uint16_t>(migrationCallId);
  message.AppendValue<uint32_t>(from.GetValue());
  message.AppendValue<uint32_t>(object.GetValue());
  message.AppendValue<uint32_t>(to.GetValue());
  message.AppendValue<uint8_t>(version);
  WriteStations(message, stations);
  return true;
}

bool DOProtocolServer::CallDuplicateAndMigrate(CallContext& context, ByteStream& message, uint16_t migrationCallId,
                                               DOHandle object, DOHandle master, uint8_t version,
                                               const Buffer& datasets, const std::vector<DOHandle>& stations) {
  MainLockHold hold;
  if (!context.StartAndRegister()) return false;
  WriteHeader(context, message, kMethodDuplicateAndMigrate);
  message.AppendValue<uint16_t>(migrationCallId);
  message.AppendValue<uint32_t>(object.GetValue());
  message.AppendValue<uint32_t>(master.GetValue());
  message.AppendValue<uint8_t>(version);
  // The dataset block goes before the station list, and DispatchMethod depends on that order; each
  // carries its own length or count, so the reader knows where it ends.
  WriteBlock(message, datasets);
  WriteStations(message, stations);
  return true;
}

void DOProtocolServer::DispatchMethod(ByteStream& request, ByteStream& response, bool& send, EndPoint* /*endPoint*/) {
  uint32_t methodId = 0;
  request.ExtractValue(methodId);
  uint16_t callId = 0;
  // For the two duplicating methods, the variable named to holds the object's master.
  uint32_t from = 0, object = 0, to = 0;
  uint8_t version = 0;
  std::vector<DOHandle> stations;
  ByteStream datasets;
  bool read = false;
  switch (methodId) {
    case kMethodMigrate:
      // The chain stops at the first field that cannot be read, and the handler runs only when
      // every field was read.
      read = request.ExtractValue(callId) && request.ExtractValue(from) && request.ExtractValue(object) &&
             request.ExtractValue(to) && request.ExtractValue(version) && ReadStationHandles(request, stations);
      if (read) Migrate(callId, DOHandle(from), DOHandle(object), DOHandle(to), version, stations);
      break;
    case kMethodDuplicate:
      read = request.ExtractValue(object) && request.ExtractValue(to) && request.ExtractValue(version) &&
             ReadDataSetBlock(request, datasets);
      if (read) Duplicate(DOHandle(object), DOHandle(to), version, datasets);
      break;
    case kMethodDuplicateAndMigrate:
      read = request.ExtractValue(callId) && request.ExtractValue(object) && request.ExtractValue(to) &&
             request.ExtractValue(version) && ReadDataSetBlock(request, datasets) &&
             ReadStationHandles(request, stations);
      if (read) DuplicateAndMigrate(callId, DOHandle(object), DOHandle(to), version, datasets, stations);
      break;
    default:
      // An unknown method is reported through the broker's outcome; send is left untouched and no
      // response is written.
      if (ProtocolRequestBroker* broker = GetBroker()) broker->SetCurrentOutcome(ProtocolRequestBroker::kOutcomeUnknownProtocol);
      return;
  }
  if (!read) {
    // Nothing of a call whose counts the bytes cannot hold is applied, and it is not answered.
    if (EventLog::GetInstance().Passes(kLogWarning)) Corvane::Trace(kLogWarning, "Received an invalid DOPROTOCOL call %u", methodId);
    return;
  }
  // Duplicate, for example, answers 0x8002. The answer shows that the call was read and its
  // handler run; the handler's own result is not part of it.
  response.AppendValue<uint32_t>(kResponseBase + methodId);
  send = true;
}

bool DOProtocolServer::Migrate(uint16_t callId, DOHandle from, DOHandle object, DOHandle to, uint8_t version,
                               const std::vector<DOHandle>& duplicationSet) {
  MainLockHold hold;
  // This outcome stands when the object is not in the store here; a refused change of master
  // becomes an invalid role instead.
  uint32_t outcome = kOutcomeErrorObjectNotFound;
  if (DuplicatedObject* found = DOCore::FindObject(object)) {
    outcome = ChangeMaster(*found, from, to, version, duplicationSet) ? kOutcomeCallSuccess : kOutcomeErrorInvalidRole;
  }
  // Only the new master's station answers the old one. Other stations apply the change without a
  // word, so the old master gets a single outcome per migration.
  if (to == DOCore::GetLocalStation()) {
    if (DOCore::FindObject(from) == nullptr) TraceUnknownMigration(from, object, to);
    auto answer = NewCallOutcome(callId, outcome);
    GetDOOutbox().SendMessage(from, *answer->GetBuffer(), DOOutbox::kSendReliable);
  }
  return outcome == kOutcomeCallSuccess;
}

bool DOProtocolServer::Duplicate(DOHandle object, DOHandle master, uint8_t version, ByteStream& datasets) {
  MainLockHold hold;
  DOClass* c = DOClass::FromClassID(object.GetClassId());
  // Nothing is created while the core is closing, or for a handle whose class is not known here.
  if (DOCore::IsCoreClosing() || c == nullptr) return false;
  DuplicatedObject* found = DOCore::FindObject(object);
  if (found == nullptr) {
    DuplicatedObject* copy = DuplicatedObject::MakeDuplica(object, MasterStationRef(master, version));
    if (copy == nullptr) return false;
    // The datasets travel with the operation that adds the duplica, so whether they could be read
    // is known only after it has run.
    AddToStoreOperation arrive(copy, calling_, false, &datasets);
    const bool added = ExecuteOperation(*copy, arrive);
    if (added && !datasets.HasError()) return true;
    // Datasets that could not be read leave no duplica behind.
    RemoveFromStoreOperation remove(copy, true, false, calling_);
    ExecuteOperation(*copy, remove);
    return false;
  }
  // A different version means the master known here is not the sender's, so it is changed before
  // the datasets are applied. The duplication set passed on is empty because this call carries
  // none.
  if (found->GetMasterStation().GetVersion() != version) ChangeMaster(*found, calling_, master, version, {});
  // An object held by a main reference and mastered elsewhere is refreshed through an operation;
  // fetches waiting for it, in the core and in the call register, are then completed.
  if (found->HasFlag(DuplicatedObject::kFlagMainRef) && !IsMasteredHere(*found)) {
    UpdateDataSetOperation update(found, calling_, true, 0, &datasets);
    ExecuteOperation(*found, update);
    DOCore::CompleteFetchesOf(object, kOutcomeCallSuccess);
    if (CallRegister* calls = CallRegister::GetInstance()) calls->CompleteFetches(object, kOutcomeCallSuccess);
    return true;
  }
  // In the remaining cases the datasets are read straight into the object, with no operation and
  // no fetch completed.
  c->ReadAllDataSets(*found, datasets);
  return !datasets.HasError();
}

bool DOProtocolServer::DuplicateAndMigrate(uint16_t callId, DOHandle object, DOHandle master, uint8_t version,
                                           ByteStream& datasets, const std::vector<DOHandle>& duplicationSet) {
  // When the duplica cannot be made or refreshed, the migration is not tried and the old master is
  // sent no CALL_OUTCOME.
  if (!Duplicate(object, master, version, datasets)) return false;
  // The duplica was given the old master at the version received; the move to this station takes
  // the next one, so 4 becomes 5. The cast keeps it to one byte, and 255 wraps to 0.
  return Migrate(callId, master, object, DOCore::GetLocalStation(), static_cast<uint8_t>(version + 1), duplicationSet);
}

}  // namespace Corvane
