/*
 * Receives, orders and processes the object-duplication messages of a station and opens the ports
 * they arrive on. OnReceive checks a frame and queues it as a job; ProcessMessage then drops,
 * postpones or dispatches it under the main lock, and the handler for its type acts on the object
 * store, a pending call or the join. Messages from a station still connecting wait in postponed_
 * until ResumeStation queues them again or DropPostponed discards them. A bundle is split into
 * messages that take the same path. Outgoing messages are framed only when sent, so one built
 * message can serve several stations.
 */
#include "net/objects/protocol/ObjDupProtocol.h"

#include <iterator>
#include <utility>
#include <vector>

#include "net/kit/components/SystemComponent.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/log/Log.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOEnvironment.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOOutbox.h"
#include "net/objects/DOStore.h"
#include "net/objects/Selection.h"
#include "net/objects/builtin/RootDO.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/calls/DOCallContext.h"
#include "net/objects/protocol/DOProtocolServer.h"
#include "net/objects/protocol/JobProcessMessage.h"
#include "net/objects/protocol/JoinSide.h"
#include "net/objects/protocol/MulticastInterface.h"
#include "net/objects/protocol/ObjDupMessages.h"
#include "net/objects/protocol/ProtocolRequestBroker.h"
#include "net/objects/protocol/StationLinks.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/prudp/PRUDPStream.h"
#include "net/transport/udp/RootTransport.h"

namespace Corvane {

namespace {

constexpr uint32_t kStationSessionMaster = 1;
/// How the protocol's ports are opened: published in the station's URLs, owned by nobody.
constexpr bool kPublished = true;
constexpr uint32_t kOwner = 0;

/// Types a closing core still processes: answers, bundles, protocol calls, end of stream.
bool IsProcessedWhileClosing(uint8_t type) {
  // Join, update, delete, action, fetch and participants messages fall to the default, and
  // ProcessMessage then handles them as kMessageIgnored.
  switch (type) {
    case kMessageCallOutcome:
    case kMessageRMCCall:
    case kMessageRMCResponse:
    case kMessageBundle:
    case kMessageDOProtocol:
    case kMessageEndOfStream:
      return true;
    default:
      return false;
  }
}

/// Types processed at once even from a station still connecting.
bool IsNeverPostponed(uint8_t type) {
  // A bundle can be opened at once because its messages come back through ProcessMessage, where
  // each is judged by its own type.
  switch (type) {
    case kMessageJoinRequest:
    case kMessageJoinResponse:
    case kMessageBundle:
    case kMessageParticipantsRequest:
    case kMessageParticipantsResponse:
    case kMessageIgnored:
    case kMessageEndOfStream:
      return true;
    default:
      return false;
  }
}

// The level is checked first so that no text is built for a message nobody logs. An empty handle
// stands for the local station.
void LogInvalidMessage(DOHandle station) {
  if (!EventLog::GetInstance().Passes(kLogWarning)) return;
  StringStream text;
  text.Append("Received an invalid message from ");
  if (station.IsEmpty()) {
    text.Append("local station");
  } else {
    text.Append(DOClass::FormatHandle(station).c_str());
  }
  Trace(kLogWarning, text);
}

/// The join window of the session's master is open.
bool AcceptsParticipants() {
  DOCore* core = DOCore::GetInstance();
  if (core == nullptr || GetDOEnvironment().GetSessionRole() != kStationSessionMaster) return false;
  const uint32_t state = core->GetJoinProcessing().GetSetState();
  return state == SystemComponent::kReady || state == SystemComponent::kInUse;
}

}  // namespace

// Without the test for an empty master, an object that has none would count as mastered here
// whenever the local station's handle is empty too.
bool IsMasteredHere(const DuplicatedObject& object) {
  const DOHandle master = object.GetMasterStation().GetHandle();
  return !master.IsEmpty() && master == DOCore::GetLocalStation();
}

// The new protocol becomes the current one at once and remembers the one it replaced, for the
// destructor to put back.
ObjDupProtocol::ObjDupProtocol(Scheduler& scheduler)
    : previous_(current_.exchange(this, std::memory_order_acq_rel)), scheduler_(scheduler), calls_(scheduler) {}

// The previous protocol returns only if this one is still current; otherwise current_ is left
// alone. Protocols should go in the reverse order of their creation, since a later one holds this
// one as its previous_.
ObjDupProtocol::~ObjDupProtocol() {
  ObjDupProtocol* self = this;
  current_.compare_exchange_strong(self, previous_, std::memory_order_acq_rel);
}

// Only checks and queues; the processing happens later in a job. The buffer is changed in place by
// OpenReceived. The caller keeps its own reference, as DeliverLocally shows by releasing the frame
// right after this returns. A bad checksum is dropped without a log entry, a short frame with one.
void ObjDupProtocol::OnReceive(DOHandle station, Buffer* buffer, EndPoint* from) {
  if (buffer == nullptr) return;
  switch (OpenReceived(*buffer)) {
    case ReceivedFrame::kBadChecksum:
      return;
    case ReceivedFrame::kTooShort:
      LogInvalidMessage(station);
      return;
    case ReceivedFrame::kValid:
      break;
  }
  // An empty handle means that the message came from this station itself, as with DeliverLocally.
  const DOHandle source = station.IsEmpty() ? DOCore::GetLocalStation() : station;
  QueueMessage(std::make_unique<ReceivedMessage>(buffer, source, from, GetKitTimeNow()));
}

// Tries the session port first and falls back to a port the transport picks; a sessionPort of 0
// goes straight to the fallback. The port really bound is kept, because Stop has to close that
// one. Starting again while started changes nothing and answers true.
bool ObjDupProtocol::Start(RootTransport& transport, uint16_t sessionPort) {
  MainLockHold hold;
  if (IsStarted()) return true;
  constexpr uint16_t kAnyPort = 0;
  uint16_t bound = 0;
  if (sessionPort != kAnyPort && transport.Listen(sessionPort, &bound, kPublished, kOwner)) {
    onSessionPort_ = true;
    sessionPort_ = bound;
  } else if (transport.Listen(kAnyPort, &bound, kPublished, kOwner)) {
    onAutomaticPort_ = true;
    automaticPort_ = bound;
  } else {
    SignalErrorCode(kErrorCannotStart);
    return false;
  }
  // Set before RegisterDOStream, which compares the stream's transport with this one.
  transport_ = &transport;
  RegisterDOStream(bound);
  return true;
}

void ObjDupProtocol::RegisterDOStream(uint16_t port) {
  // Connections to this station arrive on the DO stream, sent from the port listened on.
  if (doStream_ != nullptr && doStream_->GetTransport() == transport_ && !doStream_->IsRegistered()) {
    // Reached only while the stream is unregistered, so the port of the first registration stays
    // the one it sends from, even when ListenOnSessionPort opens another later.
    uint8_t id = 0;
    doStream_->Register(kDOStreamId, id);
    doStream_->SetLocalPortOverride(port);
  }
}

// Can add the session port to a protocol already listening on an automatic one; both are then open
// and Stop closes both. A transport already set is kept.
bool ObjDupProtocol::ListenOnSessionPort(RootTransport& transport, uint16_t port) {
  MainLockHold hold;
  if (onSessionPort_) return true;
  uint16_t bound = 0;
  if (!transport.Listen(port, &bound, kPublished, kOwner)) return false;
  onSessionPort_ = true;
  sessionPort_ = bound;
  if (transport_ == nullptr) transport_ = &transport;
  RegisterDOStream(bound);
  return true;
}

// The stream is unregistered before its ports close, and transport_ is cleared last because each
// step before needs it. Only ports this protocol opened are closed.
void ObjDupProtocol::Stop() {
  MainLockHold hold;
  if (transport_ == nullptr) return;
  if (doStream_ != nullptr && doStream_->GetTransport() == transport_) {
    doStream_->Unregister();
    doStream_->SetLocalPortOverride(0);
  }
  if (onSessionPort_) transport_->StopListening(sessionPort_);
  if (onAutomaticPort_) transport_->StopListening(automaticPort_);
  onSessionPort_ = onAutomaticPort_ = false;
  sessionPort_ = automaticPort_ = 0;
  transport_ = nullptr;
}

void ObjDupProtocol::QueueMessage(ReceivedMessagePtr message, bool atFront) {
  scheduler_.Queue(new JobProcessMessage(*this, std::move(message)), atFront);
}

// The end point leaves the participants whether or not it belongs to a station; a station fault is
// raised only when the links know one for it. OnDisconnect, by contrast, touches the participants
// alone.
void ObjDupProtocol::OnFault(EndPoint* endPoint, uint32_t reason) {
  MainLockHold hold;
  participants_.RemoveParticipant(endPoint);
  if (links_ == nullptr) return;
  const DOHandle station = links_->FindStation(endPoint);
  if (!station.IsEmpty()) Station::HandleStationFault(station, reason);
}

void ObjDupProtocol::OnDisconnect(EndPoint* endPoint) {
  MainLockHold hold;
  participants_.RemoveParticipant(endPoint);
}

// True means that the message was moved away, to wait for its station or to run again, so the
// caller's pointer is empty. False means that it is finished with, whether processed or dropped.
bool ObjDupProtocol::ProcessMessage(ReceivedMessagePtr& message) {
  MainLockHold hold;
  DOCore* core = DOCore::GetInstance();
  if (core == nullptr || core->GetCoreState().GetSetState() == SystemComponent::kTerminated) return false;
  message->FollowEndPoint();
  const DOHandle source = message->GetSource();
  const DOHandle local = DOCore::GetLocalStation();
  // The end point is asked first: a station's link is found among a few, its object
  // among every object of the store.
  if (source != local && links_ != nullptr && links_->IsEndPointFaulty(source) && DOCore::FindObject(source) != nullptr) {
    return false;
  }
  ByteStream& in = message->GetStream();
  // Every run starts from the type byte, since a message that was postponed or is run again has
  // been read before.
  in.Seek(kMessageTypeOffset);
  uint8_t type = kMessageIgnored;
  if (!in.ExtractValue(type)) {
    LogInvalidMessage(source);
    return false;
  }
  // The type is replaced instead of returning here, so the message is still traced.
  // IsNeverPostponed accepts the new type, which keeps a closing core from connecting to a station
  // for it.
  if (core->IsClosing() && !IsProcessedWhileClosing(type)) type = kMessageIgnored;
  if (TraceLog::GetInstance().IsEnabled(kTraceMessages)) {
    in.Seek(kMessageTypeOffset);
    TraceLog::GetInstance().Print("%s", DescribeMessage(in).c_str());
    // Describing the message moves the stream; the handlers expect it just after the type byte, at
    // position 5.
    in.Seek(kMessageTypeOffset + 1);
  }
  // An end point that names no station yet (a joiner's before its welcome) has nothing to
  // connect to: what comes through it is processed at once.
  if (!IsNeverPostponed(type) && source != local && !source.IsEmpty() &&
      GetDOEnvironment().ConnectStation(source) == DOEnvironment::Connection::kConnecting) {
    // Added at the back, so the station's messages keep their order of arrival.
    in.Seek(0);
    postponed_[source.GetValue()].push_back(std::move(message));
    return true;
  }
  Dispatch(type, *message);
  if (!rerunDelayMs_.has_value()) return false;
  // A postponed request runs whole again after its delay, in a job of its own.
  auto* again = new JobProcessMessage(*this, std::move(message));
  again->Delay(*rerunDelayMs_);
  // Cleared so that the next message is not taken for a postponed one; only ProcessDOProtocol sets
  // it.
  rerunDelayMs_.reset();
  scheduler_.Queue(again);
  return true;
}

// The stream stands at the first field after the type. Handlers that need the sender, its end
// point or the time of arrival get the whole message, the others just the stream.
void ObjDupProtocol::Dispatch(uint8_t type, ReceivedMessage& message) {
  ByteStream& in = message.GetStream();
  switch (type) {
    case kMessageJoinRequest: return ProcessJoinRequest(message);
    case kMessageJoinResponse: return ProcessJoinResponse(in);
    case kMessageUpdate: return ProcessUpdate(message);
    case kMessageDelete: return ProcessDelete(message);
    case kMessageAction: return ProcessAction(in);
    case kMessageCallOutcome: return ProcessCallOutcome(message);
    case kMessageRMCCall: return ProcessRMCCall(message);
    case kMessageRMCResponse: return ProcessRMCResponse(in);
    case kMessageFetch: return ProcessFetch(message);
    case kMessageBundle: return ProcessBundle(message);
    case kMessageDOProtocol: return ProcessDOProtocol(message);
    case kMessageParticipantsRequest: return ProcessParticipantsRequest(message);
    case kMessageParticipantsResponse: return ProcessParticipantsResponse(in);
    case kMessageEndOfStream: return ProcessEndOfStream(in);
    default: return;  // skipped, or a type no station sends
  }
}

void ObjDupProtocol::ProcessJoinRequest(ReceivedMessage& message) {
  AuthenticationInfo authentication;
  JoinData data;
  if (!ReadJoinRequest(message.GetStream(), authentication, data)) return LogInvalidMessage(message.GetSource());
  // The end point goes along because a joiner may have no station handle to be answered by yet.
  GetJoinSide().QueueJoinRequest(message.GetEndPoint(), authentication, data);
}

// A response that comes with no join running, or after it was aborted, is ignored. The layout
// depends on the response byte: a welcome has two 32-bit words and then the data ReadWelcome
// takes, a redirect has a URL, and any other response has one 32-bit word. The join job hears of
// it only once these have been read.
void ObjDupProtocol::ProcessJoinResponse(ByteStream& in) {
  JoinSide& join = GetJoinSide();
  if (joinJob_ == nullptr || join.IsJoinAborted()) return;
  uint8_t response = 0;
  if (!in.ExtractValue(response)) return;
  if (response == kJoinWelcome) {
    uint32_t first = 0, second = 0;
    if (!in.ExtractValue(first) || !in.ExtractValue(second)) return;
    if (!join.ReadWelcome(in, (flags_ & kFlagParseTree) != 0)) return;
    joinJob_->OnJoinResponse(response, first, second);
  } else if (response == kJoinRedirect) {
    char16_t url[kMaxRedirectURLBytes];
    if (!in.ExtractString(url, kMaxRedirectURLBytes)) return;
    // The new address is set before the job is told, so that it is there when the job acts on the
    // redirect.
    joinJob_->RedirectTo(String(url));
    joinJob_->OnJoinResponse(response, 0, 0);
  } else {
    uint32_t value = 0;
    if (!in.ExtractValue(value)) return;
    joinJob_->OnJoinResponse(response, value, 0);
  }
}

// An update for an object mastered here is dropped, so no other station can overwrite the master's
// copy through this message. The operation gets the stream standing at the dataset's fields.
void ObjDupProtocol::ProcessUpdate(ReceivedMessage& message) {
  UpdateHeader fields;
  if (!ReadUpdate(message.GetStream(), fields)) return;
  DuplicatedObject* object = DOCore::FindObject(fields.object);
  if (object == nullptr || IsMasteredHere(*object)) return;
  UpdateDataSetOperation update(object, message.GetSource(), false, fields.datasetIndex, &message.GetStream());
  ExecuteOperation(*object, update);
}

// Removes only a copy that carries kFlagMainRef and is mastered elsewhere. A second delete of the
// same object finds nothing and has no effect.
void ObjDupProtocol::ProcessDelete(ReceivedMessage& message) {
  DOHandle handle;
  if (!ReadDelete(message.GetStream(), handle)) return;
  DuplicatedObject* object = DOCore::FindObject(handle);
  if (object == nullptr || !object->HasFlag(DuplicatedObject::kFlagMainRef) || IsMasteredHere(*object)) return;
  RemoveFromStoreOperation remove(object, true, false, message.GetSource());
  ExecuteOperation(*object, remove);
}

// Unlike an update, an action runs on the master's copy as well as on a duplicate. Nothing is sent
// back when the object or its class is missing.
void ObjDupProtocol::ProcessAction(ByteStream& in) {
  ActionHeader fields;
  if (!ReadAction(in, fields)) return;
  DuplicatedObject* object = DOCore::FindObject(fields.object);
  if (object == nullptr) return;
  if (DOClass* c = object->GetClass()) c->ExecuteAction(*object, fields.methodId, in);
}

// An id with no pending call is ignored, as when an answer comes after its call has ended. The
// Release gives back the reference taken by Find.
void ObjDupProtocol::ProcessCallOutcome(ReceivedMessage& message) {
  CallOutcomeFields fields;
  if (!ReadCallOutcome(message.GetStream(), fields)) return;
  if (DOCallContext* call = calls_.Find(fields.callId)) {
    call->ProcessCallOutcome(message.GetSource(), fields.outcome);
    call->Release();
  }
}

// A target that is not found is not dropped here: the operation is made with a null object and run
// all the same.
void ObjDupProtocol::ProcessRMCCall(ReceivedMessage& message) {
  ByteStream& in = message.GetStream();
  RMCCallHeader fields;
  if (!ReadRMCCall(in, fields)) return;
  auto* call = new CallMethodOperation(DOCore::FindObject(fields.target), fields.methodId, message.GetSource(), fields.callId,
                                       fields.flags);
  call->SetReceived(message.GetReceived());
  Buffer& received = *in.GetBuffer();
  const uint32_t length = received.GetLength();
  if (in.GetPosition() < length) {
    // The arguments are copied because a postponed call outlives the message. The header ends at
    // position 5 + 16 = 21, so a message of 30 bytes leaves 9 bytes of arguments.
    call->GetArgumentBuffer().Write(received.GetData() + in.GetPosition(), length - in.GetPosition());
  }
  // Answered here unless the call asks for no response, or kept until the method stops
  // postponing it.
  CallMethodOperation::RunReceived(call);
}

// The stream is left at the outcome, which the call reads itself together with its return values.
void ObjDupProtocol::ProcessRMCResponse(ByteStream& in) {
  uint16_t callId = 0;
  if (!ReadRMCResponse(in, callId)) return;
  if (DOCallContext* call = calls_.Find(callId)) {
    call->ProcessResponse(in);
    call->Release();
  }
}

// When the request is accepted the object takes the sender as a new location and no outcome is
// sent from here. Otherwise the station named in the message gets an error: access denied for an
// object that exists but cannot be fetched, not found for one that does not.
void ObjDupProtocol::ProcessFetch(ReceivedMessage& message) {
  FetchFields fields;
  if (!ReadFetch(message.GetStream(), fields)) return;
  const DOHandle source = message.GetSource();
  DuplicatedObject* object = DOCore::FindObject(fields.object);
  if (object != nullptr && object->HasFlag(DuplicatedObject::kFlagMainRef) &&
      object->IsAKindOf(RootDO::kClassId)) {
    auto& root = static_cast<RootDO&>(*object);
    // The conditions under which the master adds no location: the object then travels
    // later, or is refused now.
    const bool refused = IsMasteredHere(root) && (root.HasPendingOperation() || source == DOCore::GetLocalStation());
    if (!refused) {
      root.OnAddDuplicaLocation(source, source, true);
      return;
    }
  }
  const uint32_t outcome = object != nullptr ? kOutcomeErrorAccessDenied : kOutcomeErrorObjectNotFound;
  auto answer = NewCallOutcome(fields.callId, outcome);
  GetDOOutbox().SendMessage(fields.station, *answer->GetBuffer(), DOOutbox::kSendReliable);
}

// Each embedded message inherits the bundle's sender, end point and time of arrival. A bundle that
// breaks off early still has its complete messages processed.
void ObjDupProtocol::ProcessBundle(ReceivedMessage& message) {
  BundleReader reader(message.GetStream());
  std::vector<ReceivedMessagePtr> embedded;
  const unsigned char* body = nullptr;
  uint32_t length = 0;
  while (reader.Next(body, length)) {
    auto stream = MessageFromBody(body, length);
    embedded.push_back(std::make_unique<ReceivedMessage>(stream->GetBuffer(), message.GetSource(),
                                                         message.GetEndPoint(), message.GetReceived()));
  }
  // Each at the front, last first: they run in bundle order ahead of every ready job.
  for (auto it = embedded.rbegin(); it != embedded.rend(); ++it) QueueMessage(std::move(*it), true);
}

// The calling station is known to the server only while the call runs and is cleared afterwards,
// so no later call sees a stale one. When the broker answers true the request is postponed, and
// ProcessMessage picks up the delay from rerunDelayMs_.
void ObjDupProtocol::ProcessDOProtocol(ReceivedMessage& message) {
  if (broker_ == nullptr) return;
  if (server_ != nullptr) server_->SetCallingStation(message.GetSource());
  uint32_t delayMs = 0;
  if (broker_->RunDOProtocolCall(server_, message.GetStream(), message.GetEndPoint(), delayMs)) rerunDelayMs_ = delayMs;
  if (server_ != nullptr) server_->SetCallingStation(DOHandle());
}

// The end point is preferred because it also reaches a joiner that has no station yet; the outbox
// needs a station handle.
void ObjDupProtocol::Reply(ReceivedMessage& request, ByteStream& answer) {
  if (PRUDPEndPoint* endPoint = request.GetPRUDPEndPoint()) {
    SendToEndPoint(*endPoint, answer, DOOutbox::kSendReliable);
    return;
  }
  GetDOOutbox().SendMessage(request.GetSource(), *answer.GetBuffer(), DOOutbox::kSendReliable);
}

void ObjDupProtocol::ProcessParticipantsRequest(ReceivedMessage& message) {
  const bool participating = AcceptsParticipants();
  auto answer = NewMessage(kMessageParticipantsResponse);
  answer->AppendBool(participating);
  if (participating) {
    // Written before the sender is added, so that the list it receives does not contain itself.
    // When not participating, the answer is the flag alone, as ReadParticipantsResponse expects.
    participants_.Write(*answer);
    participants_.AddParticipant(message.GetEndPoint(), message.GetStream());
  }
  Reply(message, *answer);
}

// Only the flag is read here; the stream goes to the join job standing at the URL lists.
void ObjDupProtocol::ProcessParticipantsResponse(ByteStream& in) {
  bool participating = false;
  if (joinJob_ == nullptr || !in.ExtractBool(participating)) return;
  joinJob_->OnParticipantsResponse(in, participating);
}

void ObjDupProtocol::ProcessEndOfStream(ByteStream& in) {
  DOHandle station;
  if (!ReadEndOfStream(in, station)) return;
  // The station may have left the store before its end of stream is processed; there is nothing to
  // mark then.
  if (links_ != nullptr && DOCore::FindObject(station) != nullptr) links_->MarkEndOfStream(station);
}

// The queue is taken out of the map before anything is queued, so messages postponed anew start a
// fresh one. They run in the order they arrived and pass through ProcessMessage from the start.
void ObjDupProtocol::ResumeStation(DOHandle station) {
  MainLockHold hold;
  const auto found = postponed_.find(station.GetValue());
  if (found == postponed_.end()) return;
  std::deque<ReceivedMessagePtr> waiting = std::move(found->second);
  postponed_.erase(found);
  for (ReceivedMessagePtr& message : waiting) QueueMessage(std::move(message));
}

void ObjDupProtocol::DropPostponed(DOHandle station) {
  MainLockHold hold;
  postponed_.erase(station.GetValue());
}

size_t ObjDupProtocol::GetPostponedCount(DOHandle station) const {
  MainLockHold hold;
  const auto found = postponed_.find(station.GetValue());
  return found != postponed_.end() ? found->second.size() : 0;
}

// Goes through the local queue instead of marking the station directly, so it takes its place
// behind the messages already queued.
void ObjDupProtocol::PostEndOfStream(DOHandle station) {
  auto message = NewMessage(kMessageEndOfStream);
  message->AppendValue<uint32_t>(station.GetValue());
  DeliverLocally(*message);
}

// The frame's first reference is given up here whatever the result, so the end point must hold its
// own for as long as it needs the bytes.
Result ObjDupProtocol::SendToEndPoint(PRUDPEndPoint& endPoint, ByteStream& message, uint32_t options) {
  Buffer* frame = FrameMessage(message);
  Result result;
  endPoint.Send(result, frame, options);
  frame->Release();
  return result;
}

// Framed like a message for the network, because OnReceive verifies and strips the checksum of
// whatever it is given.
void ObjDupProtocol::DeliverLocally(ByteStream& message) {
  Buffer* frame = FrameMessage(message);
  OnReceive(DOHandle(), frame);
  frame->Release();
}

// An installed multicast interface takes over the whole selection. Otherwise the same unframed
// message goes to each station in turn, and without links it goes nowhere.
void ObjDupProtocol::SendToSelection(const Selection& stations, ByteStream& message, uint32_t flags) {
  if (MulticastInterface* multicast = MulticastSlot().Get()) {
    multicast->SendToSelection(stations, message, flags);
    return;
  }
  if (links_ == nullptr) return;
  for (DuplicatedObject* station : stations) links_->SendMessage(*station, message, flags);
}

}  // namespace Corvane
