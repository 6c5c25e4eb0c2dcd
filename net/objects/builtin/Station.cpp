/*
 * Carries a station object through its life: its datasets and their wire form, its state, its
 * URLs, and what happens when it fails or is removed. Local changes go out through SetState, while
 * received states are filtered in DataSetOperationHook, which hands a Faulted one to
 * HandleStationFault. On the session master that can spread through SignalAsFaulty, whose action
 * _DOC_Station::ExecuteAction turns into an end-point fault on the station that runs it.
 * MainLockHold is taken again inside methods that already hold it, so it has to stay re-entrant;
 * the two Mark methods use the object's own lock_ instead.
 */
#include "net/objects/builtin/Station.h"

#include "net/kit/core/CoreSettings.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/log/TraceBlock.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/text/StringStream.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOEnvironment.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOOutbox.h"
#include "net/objects/DOStore.h"
#include "net/objects/DataSetDescriptor.h"
#include "net/objects/DataSetText.h"
#include "net/objects/UpdateProtocol.h"
#include "net/objects/builtin/PromotionReferee.h"
#include "net/objects/builtin/SessionOperations.h"
#include "net/objects/builtin/StationHooks.h"
#include "net/transport/adapter/TransportAdapter.h"
#include "net/transport/network/Network.h"
#include "net/transport/urls/StationURL.h"
#include "net/transport/urls/StationURLList.h"
#include "net/objects/builtin/SessionTimeHooks.h"

namespace Corvane {

namespace {

/// The accepted changes of a station's life.
bool IsAcceptedChange(uint16_t from, uint16_t to) {
  // Changes only run forward: kLeaving never returns to kParticipating, and kFaulted falls to the
  // default, so nothing leads out of it. kUnknown lands there too, which is why ApplyStateRule
  // deals with it before asking.
  switch (from) {
    case Station::kJoining: return to == Station::kParticipating || to == Station::kFaulted;
    case Station::kCreating: return to == Station::kParticipating;
    case Station::kParticipating: return to == Station::kLeaving || to == Station::kFaulted;
    case Station::kLeaving: return to == Station::kFaulted;
    default: return false;
  }
}

/// The fault reason a station declared Faulted in its state dataset hands on.
constexpr uint32_t kReasonStateFaulted = 4;
/// The reason of the end-point faults asked of the stations when the session master fails.
constexpr uint32_t kReasonRequested = 5;
/// Connection modes that route through the session master.
constexpr uint32_t kRoutedModeFirst = 1;
constexpr uint32_t kRoutedModeLast = 2;

}  // namespace

// The order of the fields is the wire format. Nothing in the stream names or counts them, so Read
// has to extract the same fields in the same order, including every URL slot whether it is filled
// or not.
void ConnectionInfo::Write(ByteStream& s) {
  s.AppendBool(m_bURLInitialized);
  for (const String& url : m_strStationURL) WriteText(s, url);
  s.AppendValue(m_uiInputBandwidth);
  s.AppendValue(m_uiInputLatency);
  s.AppendValue(m_uiOutputBandwidth);
  s.AppendValue(m_uiOutputLatency);
}

// Fields are filled as they are extracted, so a stream that ends early returns false with the
// earlier ones already overwritten.
bool ConnectionInfo::Read(ByteStream& s) {
  if (!s.ExtractBool(m_bURLInitialized)) return false;
  for (String& url : m_strStationURL) {
    if (!ReadText(s, url)) return false;
  }
  return s.ExtractValue(m_uiInputBandwidth) && s.ExtractValue(m_uiInputLatency) &&
         s.ExtractValue(m_uiOutputBandwidth) && s.ExtractValue(m_uiOutputLatency);
}

void StationIdentification::Write(ByteStream& s) {
  WriteText(s, m_strIdentificationToken);
  WriteText(s, m_strProcessName);
  s.AppendValue(m_uiProcessType);
  s.AppendValue(m_uiProductVersion);
}

bool StationIdentification::Read(ByteStream& s) {
  return ReadText(s, m_strIdentificationToken) && ReadText(s, m_strProcessName) && s.ExtractValue(m_uiProcessType) &&
         s.ExtractValue(m_uiProductVersion);
}

void StationInfo::Write(ByteStream& s) {
  s.AppendValue(m_hObserver.GetValue());
  s.AppendValue(m_uiMachineUID);
}

// The handle travels as its plain value and is assigned only after both extractions succeed, so a
// short stream leaves the observer as it was.
bool StationInfo::Read(ByteStream& s) {
  uint32_t observer = 0;
  if (!s.ExtractValue(observer) || !s.ExtractValue(m_uiMachineUID)) return false;
  m_hObserver = DOHandle(observer);
  return true;
}

void StationState::Write(ByteStream& s) { s.AppendValue(m_ui16State); }

bool StationState::Read(ByteStream& s) { return s.ExtractValue(m_ui16State); }

// A station not yet known takes whatever arrives. Otherwise a refused change keeps the held state:
// held kLeaving with received kParticipating stays kLeaving, while held kParticipating with
// received kLeaving becomes kLeaving.
uint16_t Station::ApplyStateRule(uint16_t held, uint16_t received) {
  if (held == kUnknown || held == received) return received;
  return IsAcceptedChange(held, received) ? received : held;
}

// The update overwrites the state in place, so phase 0 saves the old value and the later phase
// judges the new one against it. Without the saved value a refused change could not be undone. The
// fault check comes after the rule, so it acts on the state that was kept, not on the one
// received.
void Station::DataSetOperationHook(DOOperation& operation, uint32_t phase) {
  if (operation.GetID() != kOpUpdateDataSet || !operation.ConcernsDataSet(kState)) return;
  if (phase == 0) {
    stateBeforeUpdate_ = GetState();
    return;
  }
  m_dsStationState.m_ui16State = ApplyStateRule(stateBeforeUpdate_, GetState());
  if (GetState() == kFaulted) HandleStationFault(PeekHandle(), kReasonStateFaulted);
}

// A station that is leaving or faulted may not be added to a store or gain duplicas. Only the
// adding form of kOpChangeDupSet is refused; taking stations out of the set still goes to RootDO
// for its decision.
bool Station::ApproveOperation(DOOperation& operation) {
  const bool departing = GetState() == kLeaving || GetState() == kFaulted;
  const bool joins = operation.GetID() == kOpAddToStore ||
                     (operation.GetID() == kOpChangeDupSet && static_cast<ChangeDupSetOperation&>(operation).IsAdd());
  if (departing && joins) {
    SignalErrorCode(kErrorInvalidOperation);
    return false;
  }
  return RootDO::ApproveOperation(operation);
}

Station::~Station() {
  MainLockHold hold;
  GetStationHooks().StationDestroyed(*this);
  GetDOEnvironment().ListenOnWellKnown();
}

bool Station::IsLocal() const { return PeekHandle() == DOCore::GetLocalStation(); }

// A joining station gets only what it needs to join, such as the SessionClock, which answers true
// to IsDuplicatedToJoiningStations. In any state other than kParticipating and kJoining it
// receives nothing.
bool Station::MayReceive(DuplicatedObject& object) const {
  const uint16_t state = GetState();
  if (state == kParticipating) return true;
  return state == kJoining && (object.IsWellKnown() || object.IsDuplicatedToJoiningStations());
}

bool Station::IsConnected() const { return GetStationHooks().IsConnected(PeekHandle()); }

// The class id is checked before the cast because the lookup returns any kind of object. The
// result is null while the local station's object is not in the store.
Station* Station::GetLocalStation() {
  DuplicatedObject* object = DOCore::FindObject(DOCore::GetLocalStation());
  return object != nullptr && object->PeekHandle().GetClassId() == kClassId ? static_cast<Station*>(object) : nullptr;
}

// A slot out of range and a slot never set both read as the empty text, so callers need only test
// the length.
String Station::GetURL(uint32_t slot) const {
  if (slot >= ConnectionInfo::kURLSlots || m_dsConnectionInfo.m_strStationURL[slot].IsNull()) return String(u"");
  return m_dsConnectionInfo.m_strStationURL[slot];
}

void Station::SetURL(uint32_t slot, const String& text) {
  if (slot < ConnectionInfo::kURLSlots) m_dsConnectionInfo.m_strStationURL[slot] = text;
}

// The scan ends at the first empty slot or at one with the same address, whose text is replaced.
// When every slot holds a different address the URL is dropped without a report.
void Station::AddURL(const StationURL& url) {
  MainLockHold hold;
  for (uint32_t slot = 0; slot < ConnectionInfo::kURLSlots; ++slot) {
    const String held = GetURL(slot);
    if (held.Length() == 0) {
      SetURL(slot, url.GetURL());
      return;
    }
    const StationURL other(held, InetAddress::Lookup::kDottedOnly);
    if (other.GetAddress() == url.GetAddress() && other.GetInetAddress() == url.GetInetAddress()) {
      SetURL(slot, url.GetURL());
      return;
    }
  }
}

void Station::GetURLs(std::vector<StationURL>& urls) const {
  urls.clear();
  for (uint32_t slot = 0; slot < ConnectionInfo::kURLSlots; ++slot) {
    const String text = GetURL(slot);
    if (text.Length() != 0) urls.emplace_back(text, InetAddress::Lookup::kDottedOnly);
  }
}

void Station::SetIdentification(const StationIdentification& identification) {
  m_dsIdentification.m_strIdentificationToken = identification.m_strIdentificationToken;
  m_dsIdentification.m_strProcessName = identification.m_strProcessName;
  m_dsIdentification.m_uiProcessType = identification.m_uiProcessType;
  m_dsIdentification.m_uiProductVersion = identification.m_uiProductVersion;
}

// The cache has a single entry keyed by observer and object, so asking about two objects in turn
// recomputes each time. A value stamped at 1000 is served up to and including 1000 +
// kObserverCacheMs. kitTime is shared with the caller: 0 means not read yet, and passing the same
// variable to further calls reads the clock once for all of them.
float Station::GetObserverPriority(DOHandle object, uint64_t& kitTime) {
  ObserverCache& cache = observerCache_;
  const DOHandle observer = m_dsInfo.m_hObserver;
  // Only a kept value's age and a new value's stamp need the clock: -1 is never kept, so an
  // observer that does not resolve is answered without reading it.
  const auto now = [&kitTime] {
    if (kitTime == 0) kitTime = GetKitTime();
    return kitTime;
  };
  const bool fresh = cache.observer == observer && cache.object == object && cache.value != kNoPriority &&
                     now() - cache.time <= kObserverCacheMs;
  if (fresh) return cache.value;
  DuplicatedObject* watcher = DOCore::FindObject(observer);
  const bool resolves = watcher != nullptr && DOCore::FindObject(object) != nullptr;
  const float value = resolves ? watcher->GetUpdatePriority() : kNoPriority;
  cache = {value, observer, object, value != kNoPriority ? now() : 0};
  return value;
}

// The state is set directly, without ApplyStateRule, so the caller answers for the change being a
// valid one. On a duplica only the local copy changes; the master also publishes it, stamped with
// the station state time.
void Station::SetState(State state) {
  MainLockHold hold;
  m_dsStationState.m_ui16State = state;
  if (!IsADuplica()) UpdateDataSet(&m_dsStationState, GetStationStateTime());
  if (state == kParticipating) {
    if (DOCore* core = DOCore::GetInstance()) core->GetJoinProcessing().Initialize();
  }
}

// The state is set before the deletion, so a removal that follows finds kFaulted and EndRemoval
// does not turn it into kLeaving.
void Station::SetFaulted() {
  SetState(kFaulted);
  Delete();
}

// The flag is kept as it stood when the removal began, because EndRemoval decides by it only once
// the operation has ended.
void Station::OperationBegin(DOOperation& operation) {
  if (operation.GetID() == kOpRemoveFromStore) fetchingWhenRemoved_ = HasFlag(kFlagFetching);
}

// After a fault recovery, only the station that now holds the master declares the object faulted,
// so the others do not each do so. A change of master fills in the URLs only when this station
// becomes master of its own station object.
void Station::OperationEnd(DOOperation& operation) {
  const DOHandle local = DOCore::GetLocalStation();
  switch (operation.GetID()) {
    case kOpFaultRecovery:
      if (GetMasterStation().GetHandle() == local) SetFaulted();
      return;
    case kOpChangeMasterStation: {
      const auto& change = static_cast<ChangeMasterStationOperation&>(operation);
      if (change.GetNewMaster().GetHandle() == local && IsLocal()) FillFromTransport();
      return;
    }
    case kOpRemoveFromStore:
      return EndRemoval();
    default:
      return;
  }
}

void Station::EndRemoval() {
  MainLockHold hold;
  // Elections it was the candidate of would keep every other asker waiting.
  PromotionReferee::OnStationRemoved(PeekHandle());
  const uint16_t state = GetState();
  // A station removed while still being fetched never announced its departure, so it is marked
  // kLeaving here, unless it is already leaving or faulted.
  if (fetchingWhenRemoved_ && state != kLeaving && state != kFaulted) SetState(kLeaving);
  // Only the station holding the master reports the leave; the others still drop their connection
  // below.
  const bool reported = GetMasterStation().GetHandle() == DOCore::GetLocalStation();
  LeaveSessionOperation leave(this);
  if (reported) SessionOperations::ReportOperationBegin(leave);
  // The disconnection sits between the two reports, so the begin hook runs before this call and
  // the end hook after it.
  if (IsRemote()) GetStationHooks().DisconnectStation(*this);
  if (reported) SessionOperations::ReportOperationEnd(leave);
}

// With connection mode 0 the fault goes straight to the environment. Otherwise two cases come
// first: the session master tells the other stations about a failed station whose object it still
// finds, and a station with a role that loses the session master faults its remaining remote end
// points. In routed modes, routing through a failed session master is stopped before either, so
// later messages are not sent by way of it.
void Station::HandleStationFault(DOHandle station, uint32_t reason) {
  MainLockHold hold;
  DOEnvironment& env = GetDOEnvironment();
  const uint32_t mode = GetConnectionMode();
  const DOHandle sessionMaster = env.GetSessionMasterStation();
  if (mode >= kRoutedModeFirst && mode <= kRoutedModeLast && !sessionMaster.IsEmpty() && sessionMaster == station) {
    env.StopRoutingThrough(station);
  }
  if (mode != 0) {
    const uint32_t role = env.GetSessionRole();
    auto* failed = static_cast<Station*>(DOCore::FindObject(station));
    if (role == DOEnvironment::kSessionMasterRole && failed != nullptr) failed->SignalAsFaulty(reason);
    if (role != 0 && !sessionMaster.IsEmpty() && sessionMaster == station) {
      // The session master is gone: every other connection is suspect until it is back.
      FaultRemoteEndPoints(station, kReasonRequested);
    }
  }
  env.StationFaulted(station, reason);
}

// Skips the failed station, which the caller handles itself, the local station, and stations whose
// state is still kUnknown.
void Station::FaultRemoteEndPoints(DOHandle except, uint32_t reason) {
  MainLockHold hold;
  DOCore* core = DOCore::GetInstance();
  if (core == nullptr) return;
  DOEnvironment& env = GetDOEnvironment();
  for (DuplicatedObject* object : core->GetStore().GetAll()) {
    const DOHandle other = object->PeekHandle();
    if (other.GetClassId() != kClassId || other == except || other == DOCore::GetLocalStation()) continue;
    if (static_cast<Station*>(object)->GetState() != kUnknown) env.SignalEndPointFault(other, reason);
  }
}

// This object is the faulty station, and the action is addressed to it on every remote station in
// the store, then run here as well, since the outbox loop leaves out the local station.
void Station::SignalAsFaulty(uint32_t errorCode) {
  MainLockHold hold;
  DOCore* core = DOCore::GetInstance();
  if (core == nullptr) return;
  const uint16_t methodId = MethodIDGenerator::GetID(kSignalAsFaultyName);
  Buffer arguments;
  ByteStream stream(&arguments);
  stream.AppendValue(errorCode);
  // Handles are collected first, so nothing is sent while the store is being walked.
  std::vector<DOHandle> remote;
  for (DuplicatedObject* object : core->GetStore().GetAll()) {
    const DOHandle station = object->PeekHandle();
    if (station.GetClassId() == kClassId && station != DOCore::GetLocalStation()) remote.push_back(station);
  }
  for (DOHandle station : remote) GetDOOutbox().SendAction(PeekHandle(), methodId, arguments, station, DOOutbox::kSendReliable);
  // Writing left the position behind the error code; without the rewind the local ExecuteAction
  // would find nothing to extract.
  stream.Seek(0);
  if (DOClass* own = GetClass()) own->ExecuteAction(*this, methodId, stream);
}

// Test and set in one step under lock_: the first caller gets false and every later one true, so
// exactly one caller can take the work on.
bool Station::MarkCallsCancelled() {
  std::lock_guard<std::mutex> hold(lock_);
  const bool was = callsCancelled_;
  callsCancelled_ = true;
  return was;
}

bool Station::MarkFaultProcessed() {
  std::lock_guard<std::mutex> hold(lock_);
  const bool was = faultProcessed_;
  faultProcessed_ = true;
  return was;
}

// In routed mode only the station with object id 1 publishes its transport URLs; any other returns
// with its slots untouched.
void Station::FillFromTransport() {
  MainLockHold hold;
  constexpr uint32_t kRoutedMode = 1;
  constexpr uint32_t kFirstStation = 1;
  if (GetConnectionMode() == kRoutedMode && PeekHandle().GetObjectId() != kFirstStation) return;
  Network* network = Network::GetInstance();
  if (network == nullptr) return;
  const StationURLList urls = network->GetLocalURLs();  // read under the transport's own lock
  if (urls.empty()) return;
  // A public first URL claims slot 0 even if something is there. The loop then meets it again, and
  // AddURL rewrites slot 0 instead of using another: with empty slots and a public P followed by
  // L, the result is P in slot 0 and L in slot 1.
  if (IsPublicURL(urls.front())) SetURL(0, urls.front().GetURL());
  for (const StationURL& url : urls) AddURL(url);
  m_dsInfo.m_uiMachineUID = GetTransportAdapter().GetMachineUID(urls.front());
}

// The id is registered under the same name that SignalAsFaulty looks up, so the sender and
// ExecuteAction compare the same value.
_DOC_Station::_DOC_Station(uint32_t classId)
    : DOClassTemplate(classId), signalAsFaulty_(MethodIDGenerator::Register(Station::kSignalAsFaultyName)) {
  RegisterUpdateProtocols(0);
}

bool _DOC_Station::ExecuteAction(DuplicatedObject& object, uint16_t methodId, ByteStream& stream) {
  if (methodId != signalAsFaulty_) return _DOC_RootDO::ExecuteAction(object, methodId, stream);
  uint32_t reason = 0;
  if (!stream.ExtractValue(reason)) return false;
  GetDOEnvironment().SignalEndPointFault(object.PeekHandle(), reason);
  return true;
}

const char16_t* _DOC_Station::GetDataSetName(uint8_t index) const {
  switch (index) {
    case Station::kConnectionInfo: return u"ConnectionInfo";
    case Station::kIdentification: return u"StationIdentification";
    case Station::kInfo: return u"StationInfo";
    case Station::kState: return u"StationState";
    default: return DOClass::GetDataSetName(index);
  }
}

void _DOC_Station::RegisterUpdateProtocols(uint32_t phase) {
  if (phase != 0) return;
  MakeDataSetDescriptor(Station::kConnectionInfo).SetUpdateProtocol(new BasicUpdateProtocol<ConnectionInfo>());
  DataSetDescriptor& identification = MakeDataSetDescriptor(Station::kIdentification);
  identification.SetUpdateProtocol(new BasicUpdateProtocol<StationIdentification>());
  identification.AddGlobalUpdateFilter(new ConstFilter());
  MakeDataSetDescriptor(Station::kInfo).SetUpdateProtocol(new BasicUpdateProtocol<StationInfo>());
  MakeDataSetDescriptor(Station::kState).SetUpdateProtocol(new BasicUpdateProtocol<StationState>());
}

namespace {

// Any index outside the named ones yields the state dataset, so callers must check the range
// first, as ReadDataSet does; the loops stay within it by their bounds.
DataSet& DataSetOf(Station& station, uint8_t index) {
  switch (index) {
    case Station::kConnectionInfo: return station.m_dsConnectionInfo;
    case Station::kIdentification: return station.m_dsIdentification;
    case Station::kInfo: return station.m_dsInfo;
    default: return station.m_dsStationState;
  }
}

}  // namespace

void _DOC_Station::WriteAllDataSets(DuplicatedObject& object, DOHandle, ByteStream& stream) {
  auto& station = static_cast<Station&>(object);
  for (uint8_t i = Station::kConnectionInfo; i <= Station::kState; ++i) {
    GetDataSetDescriptor(i)->WriteForStation(station, DataSetOf(station, i), i, stream, GetDataSetUpdateTime());
  }
}

// Reads in the index order WriteAllDataSets uses. It stops at the first failure, since the start
// of the next dataset is then unknown; those already read keep their new values.
void _DOC_Station::ReadAllDataSets(DuplicatedObject& object, ByteStream& stream) {
  auto& station = static_cast<Station&>(object);
  for (uint8_t i = Station::kConnectionInfo; i <= Station::kState; ++i) {
    if (!GetDataSetDescriptor(i)->ReadWhole(station, DataSetOf(station, i), i, stream)) return;
  }
}

bool _DOC_Station::ReadDataSet(DuplicatedObject& object, ByteStream& stream, uint8_t index) {
  if (index < Station::kConnectionInfo || index > Station::kState) return false;
  auto& station = static_cast<Station&>(object);
  return GetDataSetDescriptor(index)->ReadUpdate(station, DataSetOf(station, index), index, stream);
}

// Null updates every dataset of the station. Otherwise the dataset is matched by address: passing
// &m_dsInfo updates that one alone, and a pointer that matches none goes to the base class.
bool _DOC_Station::UpdateDataSets(DuplicatedObject& object, DataSet* dataset, Time time) {
  auto& station = static_cast<Station&>(object);
  bool known = dataset == nullptr;
  for (uint8_t i = Station::kConnectionInfo; i <= Station::kState; ++i) {
    if (dataset != nullptr && dataset != &DataSetOf(station, i)) continue;
    GetDataSetDescriptor(i)->Update(station, DataSetOf(station, i), i, time);
    known = true;
  }
  return known || DOClass::UpdateDataSets(object, dataset, time);
}

void Station::Trace(uint32_t flags) {
  MainLockHold hold;
  TraceLog& log = TraceLog::GetInstance();
  if (!log.IsEnabled(flags)) return;
  RootDO::Trace(flags);
  TraceBlock block;
  StringStream line;
  line.Append("URLs:");
  for (uint32_t slot = 0; slot < ConnectionInfo::kURLSlots; ++slot) {
    const String url = GetURL(slot);
    if (url.Length() != 0) line.Append(" ").Append(url);
  }
  log.PrintText(0, line.GetText());
  GetStationHooks().TraceEndPoint(PeekHandle(), flags);
}

}  // namespace Corvane
