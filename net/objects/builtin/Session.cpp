/*
 * Ties the replicated session object to this station's discovery table and answers the calls that
 * end a session or let a station depart. On the master the table's description flows into dataset
 * 1 and out to the duplicas; on a duplica it flows from the dataset into the table when the object
 * enters the store. Store and master-change operations drive this, OperationBegin preparing what
 * OperationEnd then tells discovery. The session state is also mirrored in a process-wide atomic
 * that outlives the object. The class object moves the four datasets by index through descriptors,
 * which must be registered before the first read or write.
 */
#include "net/objects/builtin/Session.h"

#include <algorithm>
#include <atomic>

#include "net/kit/core/CoreSettings.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/kit/session/SessionDescription.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOEnvironment.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DataSetDescriptor.h"
#include "net/objects/DataSetText.h"
#include "net/objects/RMCReturn.h"
#include "net/objects/UpdateProtocol.h"
#include "net/objects/builtin/SessionTimeHooks.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/discovery/SessionDiscoveryTable.h"
#include "net/transport/urls/StationURLList.h"

namespace Corvane {

namespace {

/// The reason with which a session's end fails the connections to the other stations.
constexpr uint32_t kReasonSessionEnded = 5;
/// The connection mode in which only the session master fails its connections.
constexpr uint32_t kMasterOnlyMode = 1;
/// The trace flag of a leaving station the session master's own departure waits for.
constexpr uint32_t kTraceWaitedForStation = 0x1000;
/// The trace flag of the session master's station when the description is refreshed.
constexpr uint32_t kTraceDescriptionMaster = 0x2000;
/// The URL slot the description's host URL comes from.
constexpr uint32_t kHostURLSlot = 0;

/// The session state of this station, kept when the session object goes.
std::atomic<uint8_t>& SessionStateMirror() {
  // A function static is built on first use and belongs to no Session object, so the last state
  // stays readable after the object is destroyed.
  static std::atomic<uint8_t> state{0};
  return state;
}

/// Whether the local station was the old or is the new master of the change.
bool ConcernsLocalStation(const ChangeMasterStationOperation& change) {
  // The empty check matters before the station has a handle: an empty local handle would otherwise
  // equal an empty old master and make a foreign change look like ours.
  const DOHandle local = DOCore::GetLocalStation();
  return !local.IsEmpty() && (change.GetOldMaster() == local || change.GetNewMaster().GetHandle() == local);
}

// An index outside 1 to 4 falls to the user-defined state, so callers must keep to the range: the
// loops below run from kDescription to kUserDefined and ReadDataSet checks its index first.
DataSet& DataSetOf(Session& session, uint8_t index) {
  switch (index) {
    case Session::kDescription: return session.m_dsSessionDiscoveryDescription;
    case Session::kInfo: return session.m_dsSessionInfo;
    case Session::kState: return session.m_dsSessionState;
    default: return session.m_dsUserDefinedState;
  }
}

}  // namespace

// The order attributes, context, type is the wire format; Read must follow it exactly.
void SharedSessionDescription::Write(ByteStream& s) {
  WriteText(s, m_szAttributes);
  WriteText(s, m_szSessionDiscoveryContext);
  WriteText(s, m_szSessionDiscoveryType);
}

// The chain stops at the first text that fails, and the fields read before it keep their new
// values.
bool SharedSessionDescription::Read(ByteStream& s) {
  return ReadText(s, m_szAttributes, kAttributesBuffer) && ReadText(s, m_szSessionDiscoveryContext, kTextBuffer) &&
         ReadText(s, m_szSessionDiscoveryType, kTextBuffer);
}

void SessionInfo::Write(ByteStream& s) {
  s.AppendValue(m_dohRootMulticastGroup.GetValue());
  WriteText(s, m_szSessionName);
  s.AppendValue(m_uiSessionID);
}

// The group handle waits in a local until the name has been read too, so a failure up to that
// point leaves the old handle in place.
bool SessionInfo::Read(ByteStream& s) {
  uint32_t group = 0;
  if (!s.ExtractValue(group) || !ReadText(s, m_szSessionName, kNameBuffer)) return false;
  m_dohRootMulticastGroup = DOHandle(group);
  return s.ExtractValue(m_uiSessionID);
}

void SessionState::Write(ByteStream& s) { s.AppendValue(m_bySessionState); }
bool SessionState::Read(ByteStream& s) { return s.ExtractValue(m_bySessionState); }
void UserDefinedState::Write(ByteStream& s) { s.AppendValue(m_uiUserDefinedState); }
bool UserDefinedState::Read(ByteStream& s) { return s.ExtractValue(m_uiUserDefinedState); }

// The cast gives null both for an empty store entry and for an object of another class, so callers
// have one case to test.
Session* Session::GetInstance() {
  return dynamic_cast<Session*>(DOCore::FindObject(DOCoreDDLDeclarations::SessionEntry().GetHandle()));
}

// The lock covers the lookup and the role test together, so the pointer is not used outside it.
uint32_t Session::GetLocalRole() {
  MainLockHold hold;
  Session* session = GetInstance();
  if (session == nullptr) return kRoleNone;
  return session->IsADuplicationMaster() ? kRoleMaster : kRoleDuplica;
}

// Needs no main lock. Relaxed order is enough because the value stands alone and no other data is
// read on the strength of it.
uint8_t Session::GetSessionState() { return SessionStateMirror().load(std::memory_order_relaxed); }

void Session::OperationBegin(DOOperation& operation) {
  SessionDiscoveryTable* table = SessionDiscoveryTable::GetInstance();
  // Filling the dataset at the beginning of the publication means it already holds the table's
  // description when the operation ends.
  if (operation.GetID() == kOpAddToStore && static_cast<AddToStoreOperation&>(operation).IsPublishedByMaster()) {
    if (table != nullptr) CopyDescriptionToDataSet(table->GetDescription());
    return;
  }
  if (operation.GetID() != kOpChangeMasterStation || IsADuplicationMaster()) return;
  auto& change = static_cast<ChangeMasterStationOperation&>(operation);
  if (!ConcernsLocalStation(change)) return;
  // The old master must still be in the store for its state to be read. The handle kept here makes
  // ExecuteSynchronizeTermination refuse departures until that station's object is gone.
  auto* old = dynamic_cast<Station*>(DOCore::FindObject(change.GetOldMaster()));
  if (old != nullptr && (old->GetState() == Station::kLeaving || old->GetState() == Station::kFaulted)) {
    departingMaster_ = change.GetOldMaster();
  }
}

void Session::OperationEnd(DOOperation& operation) {
  SessionDiscoveryTable* table = SessionDiscoveryTable::GetInstance();
  if (operation.GetID() == kOpAddToStore) {
    // Stored before the table test, so GetSessionState is right even on a station without
    // discovery.
    SessionStateMirror().store(m_dsSessionState.m_bySessionState);
    if (table == nullptr) return;
    table->SetSessionMaster(IsADuplicationMaster());
    table->SetHasSession(true);
    // The order counts: the received texts go in first, then the refresh overwrites product,
    // session id, host URL and any non-empty name with current values. The other way round, the
    // received attributes would be parsed over the refreshed ones.
    if (IsADuplica()) CopyDataSetToDescription(table->GetDescription());
    RefreshDiscoveryDescription(true);
    table->SetDescriptionChangeCallback(&Session::PublishChangedDescription);
    return;
  }
  if (operation.GetID() != kOpChangeMasterStation || table == nullptr) return;
  // Done for a change between two other stations as well, because the announced host URL is the
  // session master's.
  RefreshDiscoveryDescription(true);
  if (!ConcernsLocalStation(static_cast<ChangeMasterStationOperation&>(operation))) return;
  // The change concerns this station as the old or the new master; its present role tells which.
  // Only the winning side activates the description and records the time.
  if (!IsADuplicationMaster()) {
    table->SetSessionMaster(false);
    return;
  }
  table->SetSessionMaster(true);
  table->ActivateCurrent();
  becameMasterAt_ = GetKitTimeNow();
}

bool Session::DiscoverSessions(CallContext& context, std::vector<SessionDescription>* list, bool sameProduct,
                               uint32_t timeLimitMs) {
  // Only the null list signals an error here; a missing discovery table returns false without this
  // method setting one.
  if (list == nullptr) {
    SignalErrorCode(kErrorNoResultList);
    return false;
  }
  SessionDiscoveryTable* table = SessionDiscoveryTable::GetInstance();
  if (table == nullptr) return false;
  // Without sameProduct a null filter is handed over in place of the product test.
  return table->DiscoverSessions(context, list, sameProduct ? &SessionDiscoveryTable::IsSameProduct : nullptr,
                                 timeLimitMs);
}

void Session::RefreshDiscoveryDescription(bool withURL) {
  MainLockHold hold;
  SessionDiscoveryTable* table = SessionDiscoveryTable::GetInstance();
  if (table == nullptr) return;
  SessionDescription& description = table->GetDescription();
  description.DescribeProduct();
  if (m_dsSessionInfo.m_szSessionName.Length() != 0) description.SetSessionName(m_dsSessionInfo.m_szSessionName.GetText());
  description.SetFourthNumber(m_dsSessionInfo.m_uiSessionID);
  // If the master's station is not in the store, product, name and id have been refreshed already,
  // while the host URL keeps its former value.
  auto* master = dynamic_cast<Station*>(DOCore::FindObject(GetMasterStation().GetHandle()));
  if (master == nullptr) return;
  master->Trace(kTraceDescriptionMaster);
  if (!withURL) return;
  StationURL host(master->GetURL(kHostURLSlot));
  const uint16_t port = GetDOEnvironment().GetPublicPort();
  // Only this station's own public port is known here, so a remote master's URL keeps the port it
  // came with. For example, if our slot 0 URL has port 5000 and the public port is 6000, 6000 is
  // announced; a public port of 0 changes nothing.
  if (master->PeekHandle() == DOCore::GetLocalStation() && port != 0) host.SetPortNumber(port);
  if (host.IsValid() && !host.GetURL().IsNull()) description.SetHostURL(host.GetURL().GetText());
}

void Session::PublishDescription() {
  MainLockHold hold;
  SessionDiscoveryTable* table = SessionDiscoveryTable::GetInstance();
  if (table == nullptr) return;
  // Here the id goes from the table to the dataset, the reverse of RefreshDiscoveryDescription.
  // Without this copy the next refresh would write the older id back over the table's.
  m_dsSessionInfo.m_uiSessionID = table->GetDescription().GetFourthNumber();
  CopyDescriptionToDataSet(table->GetDescription());
  UpdateDataSet(&m_dsSessionDiscoveryDescription, GetKitTimeNow());
}

// The callback is static and carries no session, so it looks the object up each time and does
// nothing if there is none. Duplicas ignore it, which keeps the master the one source of the
// description.
void Session::PublishChangedDescription() {
  MainLockHold hold;
  Session* session = GetInstance();
  if (session != nullptr && session->IsADuplicationMaster()) session->PublishDescription();
}

void Session::CopyDescriptionToDataSet(const SessionDescription& description) {
  char16_t attributes[SharedSessionDescription::kAttributesBuffer];
  description.GetAttributesText(attributes, SharedSessionDescription::kAttributesBuffer);
  m_dsSessionDiscoveryDescription.m_szAttributes = attributes;
  // The protocol that announces the session is its discovery type; the detail its context.
  m_dsSessionDiscoveryDescription.m_szSessionDiscoveryType =
      CutText(description.GetOrigin(), SharedSessionDescription::kTextBuffer);
  m_dsSessionDiscoveryDescription.m_szSessionDiscoveryContext =
      CutText(description.GetDetail(), SharedSessionDescription::kTextBuffer);
}

void Session::CopyDataSetToDescription(SessionDescription& description) const {
  // The inverse of CopyDescriptionToDataSet: type goes back to origin and context to detail. The
  // two mappings must change together.
  const SharedSessionDescription& shared = m_dsSessionDiscoveryDescription;
  description.ParseAttributesText(shared.m_szAttributes.GetText());
  description.SetOrigin(shared.m_szSessionDiscoveryType.GetText());
  description.SetDetail(shared.m_szSessionDiscoveryContext.GetText());
}

// The mirror is written on a duplica too, so GetSessionState shows a local change at once without
// waiting for a dataset update.
void Session::SetSessionState(uint8_t state) {
  MainLockHold hold;
  m_dsSessionState.m_bySessionState = state;
  SessionStateMirror().store(state);
  if (IsADuplicationMaster()) UpdateDataSet(&m_dsSessionState, GetDataSetUpdateTime());
}

void Session::SetUserDefinedState(uint32_t value) {
  MainLockHold hold;
  m_dsUserDefinedState.m_uiUserDefinedState = value;
  if (IsADuplicationMaster()) UpdateDataSet(&m_dsUserDefinedState, GetDataSetUpdateTime());
}

// Changes the dataset field alone: no update is sent from here, and the discovery description
// takes the name at its next refresh.
void Session::SetSessionName(const String& name) {
  m_dsSessionInfo.m_szSessionName = CutText(name, SessionInfo::kNameBuffer);
}

void Session::ExecuteLeaveSession() {
  MainLockHold hold;
  // The flag and the terminating state are set before the connections are failed, so whatever
  // reacts to a lost connection already finds the session ending. In mode 0 any station running
  // this fails its connections; in modes above 1 none does.
  left_ = true;
  SetSessionState(kTerminating);
  const uint32_t mode = GetConnectionMode();
  if (mode == 0 || (mode == kMasterOnlyMode && IsADuplicationMaster())) {
    Station::FaultRemoteEndPoints(DOHandle(), kReasonSessionEnded);
  }
}

void Session::WriteURLsOf(DOHandle station, ByteStream& response) {
  MainLockHold hold;
  // The list stays empty for an unknown station, which still gives a well-formed answer with count
  // 0. The count must equal the number of texts after it, since ReadRMCReturn loops on it.
  std::vector<StationURL> urls;
  if (auto* object = dynamic_cast<Station*>(DOCore::FindObject(station))) object->GetURLs(urls);
  response.AppendValue(static_cast<uint32_t>(urls.size()));
  for (const StationURL& url : urls) WriteText(response, url.GetURL());
}

// Takes the handle by reference because it resets it: once the station is gone, the record is
// empty and no longer blocks later requests.
bool Session::StillThere(DOHandle& station) {
  if (station.IsEmpty()) return false;
  if (DOCore::FindObject(station) != nullptr) return true;
  station = DOHandle();
  return false;
}

// Lets ordinary stations go at once and holds the master back until they are gone. Say A is master
// and B asks: B is recorded and granted. When A asks while B is still in the store, it is refused;
// after B has gone, A is recorded as terminating and granted. From then on requests are refused
// while A remains in the store.
bool Session::ExecuteSynchronizeTermination(DOHandle leavingStation) {
  MainLockHold hold;
  if (!IsADuplicationMaster() || HasPendingOperation()) return false;
  if (StillThere(departingMaster_) || StillThere(terminatingStation_)) return false;
  const DOHandle referee = DOCoreDDLDeclarations::PromotionRefereeEntry().GetHandle();
  DuplicatedObject* refereeObject = DOCore::FindObject(referee);
  // With no referee object of the expected class in the store, departures are granted without any
  // bookkeeping, the master's included.
  if (refereeObject == nullptr || refereeObject->PeekHandle().GetClassId() != referee.GetClassId()) return true;
  if (leavingStation != GetMasterStation().GetHandle()) {
    leavingStations_.push_back(leavingStation);
    return true;
  }
  // Handles of stations that have already gone find no object and are passed over, so they need
  // not be removed from the list.
  for (DOHandle station : leavingStations_) {
    if (DuplicatedObject* object = DOCore::FindObject(station)) {
      object->Trace(kTraceWaitedForStation);
      return false;
    }
  }
  terminatingStation_ = leavingStation;
  return true;
}

// --- Its class ---

_DOC_Session::_DOC_Session(uint32_t classId)
    : DOClassTemplate(classId),
      leaveSession_(MethodIDGenerator::Register(Session::kLeaveSessionName)),
      retrieveURLs_(MethodIDGenerator::Register(Session::kRetrieveURLsName)),
      synchronizeTermination_(MethodIDGenerator::Register(Session::kSynchronizeTerminationName)) {
  // A virtual call from a constructor runs this class's own version, so these four descriptors are
  // registered here whatever a derived class overrides.
  RegisterUpdateProtocols(0);
}

const char16_t* _DOC_Session::GetDataSetName(uint8_t index) const {
  switch (index) {
    case Session::kDescription: return u"SharedSessionDescription";
    case Session::kInfo: return u"SessionInfo";
    case Session::kState: return u"SessionState";
    case Session::kUserDefined: return u"UserDefinedState";
    default: return DOClass::GetDataSetName(index);
  }
}

void _DOC_Session::RegisterUpdateProtocols(uint32_t phase) {
  // The first descriptor stands for all four, as they are made together; a repeated call therefore
  // creates no second set of protocols.
  if (phase != 0 || GetDataSetDescriptor(Session::kDescription) != nullptr) return;
  MakeDataSetDescriptor(Session::kDescription).SetUpdateProtocol(new BasicUpdateProtocol<SharedSessionDescription>());
  MakeDataSetDescriptor(Session::kInfo).SetUpdateProtocol(new BasicUpdateProtocol<SessionInfo>());
  MakeDataSetDescriptor(Session::kState).SetUpdateProtocol(new BasicUpdateProtocol<SessionState>());
  MakeDataSetDescriptor(Session::kUserDefined).SetUpdateProtocol(new BasicUpdateProtocol<UserDefinedState>());
}

void _DOC_Session::WriteAllDataSets(DuplicatedObject& object, DOHandle, ByteStream& stream) {
  auto& session = static_cast<Session&>(object);
  // Ascending index order is part of the format, and ReadAllDataSets walks the same order.
  for (uint8_t i = Session::kDescription; i <= Session::kUserDefined; ++i) {
    GetDataSetDescriptor(i)->WriteForStation(session, DataSetOf(session, i), i, stream, GetDataSetUpdateTime());
  }
}

void _DOC_Session::ReadAllDataSets(DuplicatedObject& object, ByteStream& stream) {
  auto& session = static_cast<Session&>(object);
  for (uint8_t i = Session::kDescription; i <= Session::kUserDefined; ++i) {
    // A dataset that fails leaves the stream at an unknown position, so the rest is not attempted.
    // The state mirror is not touched here; OperationEnd sets it when the object enters the store.
    if (!GetDataSetDescriptor(i)->ReadWhole(session, DataSetOf(session, i), i, stream)) return;
  }
}

bool _DOC_Session::ReadDataSet(DuplicatedObject& object, ByteStream& stream, uint8_t index) {
  // Indexes such as 0 or 5 must stop here: DataSetOf would answer them with the user-defined
  // state.
  if (index < Session::kDescription || index > Session::kUserDefined) return false;
  auto& session = static_cast<Session&>(object);
  const bool read = GetDataSetDescriptor(index)->ReadUpdate(session, DataSetOf(session, index), index, stream);
  if (read && index == Session::kState) SessionStateMirror().store(session.m_dsSessionState.m_bySessionState);
  return read;
}

bool _DOC_Session::UpdateDataSets(DuplicatedObject& object, DataSet* dataset, Time time) {
  auto& session = static_cast<Session&>(object);
  // A null dataset means all four. Otherwise the address picks one: &m_dsSessionState matches only
  // at index 3. An address that matches none is passed to the base class.
  bool known = dataset == nullptr;
  for (uint8_t i = Session::kDescription; i <= Session::kUserDefined; ++i) {
    if (dataset != nullptr && dataset != &DataSetOf(session, i)) continue;
    GetDataSetDescriptor(i)->Update(session, DataSetOf(session, i), i, time);
    known = true;
  }
  return known || DOClass::UpdateDataSets(object, dataset, time);
}

void _DOC_Session::DispatchRMCCall(CallMethodOperation& call) {
  auto* session = static_cast<Session*>(call.GetTarget());
  const uint16_t method = call.GetMethodID();
  if (method == leaveSession_) {
    session->ExecuteLeaveSession();
    call.SetResult(kOutcomeCallSuccess);  // no result values: the outcome alone answers
    return;
  }
  if (method == retrieveURLs_) {
    uint32_t station = 0;
    if (!call.GetArguments().ExtractValue(station)) return call.SetResult(kOutcomeErrorInvalidParameters);
    return Session::WriteURLsOf(DOHandle(station), call.GetResponseStream());
  }
  if (method == synchronizeTermination_) {
    uint32_t station = 0;
    if (!call.GetArguments().ExtractValue(station)) return call.SetResult(kOutcomeErrorInvalidParameters);
    // A refusal is an ordinary answer holding false, not a failed call, so the caller must look at
    // the bool before it terminates.
    call.GetResponseStream().AppendBool(session->ExecuteSynchronizeTermination(DOHandle(station)));
    return;
  }
  DOClassTemplate::DispatchRMCCall(call);
}

bool _DOC_Session::ReadRMCReturn(RMCReturn& call) {
  ByteStream* response = call.GetResponseStream();
  if (call.GetMethodID() == synchronizeTermination_) {
    bool granted = false;
    if (response == nullptr || !response->ExtractBool(granted)) return false;
    // The slot is optional, and its type is not checked: whoever supplies it must point it at a
    // bool.
    if (void* slot = call.GetReturnSlot(0)) *static_cast<bool*>(slot) = granted;
    return true;
  }
  if (call.GetMethodID() != retrieveURLs_) return DOClassTemplate::ReadRMCReturn(call);
  uint32_t count = 0;
  if (response == nullptr || !response->ExtractValue(count)) return false;
  // Read whole into a list of its own first: an answer cut short leaves the caller's as it was.
  StationURLList urls;
  for (uint32_t i = 0; i < count; ++i) {
    String text;
    // A count larger than the texts present ends at the first one missing, with only the local
    // list filled.
    if (!ReadText(*response, text)) return false;
    urls.emplace_back(text, InetAddress::Lookup::kDottedOnly);
  }
  if (call.HasReturnSlot(0)) {
    static_cast<StationURLList*>(call.GetReturnSlot(0))->swap(urls);
  }
  return true;
}

}  // namespace Corvane
