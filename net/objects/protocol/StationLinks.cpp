/*
 * Maps each station's handle to a link that holds one counted end-point reference and two message
 * bundles, and sends messages through it. A message passes from SendMessage or Deliver to
 * DeliverTo, which settles the local case, and on to Send, which either adds it to a bundle or
 * hands it to the protocol. Bundles leave when they are full, when the next message would not fit,
 * when the end point is detached or when all stations are flushed. The methods take the main lock
 * again when they call one another, so holds of it nest.
 */
#include "net/objects/protocol/StationLinks.h"

#include <algorithm>
#include <string>

#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/DOCore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/protocol/ObjDupProtocol.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/prudp/PRUDPStream.h"
#include "net/transport/streams/BundlingPolicy.h"

namespace Corvane {

StationLinks::StationLinks(ObjDupProtocol& protocol, const BundlingPolicy* policy)
    : protocol_(protocol), policy_(policy) {}

StationLinks::~StationLinks() {
  for (auto& [station, link] : links_) {
    if (link->endPoint != nullptr) link->endPoint->GetStream()->ReleaseEndPoint(link->endPoint);
  }
}

StationLinks::Link* StationLinks::FindLink(DOHandle station) const {
  const auto found = links_.find(station.GetValue());
  return found != links_.end() ? found->second.get() : nullptr;
}

// The new reference is taken before the old one is released, so setting the same end point again
// cannot drop its last reference in between. The bundles are left alone: messages still waiting in
// them go out through the new end point. A null end point also creates a link if there was none.
void StationLinks::SetEndPoint(DOHandle station, PRUDPEndPoint* endPoint) {
  MainLockHold hold;
  std::unique_ptr<Link>& link = links_[station.GetValue()];
  if (link == nullptr) link = std::make_unique<Link>();
  if (endPoint != nullptr) endPoint->GetStream()->AddRefEndPoint(endPoint);
  if (link->endPoint != nullptr) link->endPoint->GetStream()->ReleaseEndPoint(link->endPoint);
  link->endPoint = endPoint;
  link->endOfStream = false;
}

PRUDPEndPoint* StationLinks::GetEndPoint(DOHandle station) const {
  Link* link = FindLink(station);
  return link != nullptr ? link->endPoint : nullptr;
}

PRUDPEndPoint* StationLinks::DetachEndPoint(DOHandle station) {
  MainLockHold hold;
  Link* link = FindLink(station);
  if (link == nullptr || link->endPoint == nullptr) return nullptr;
  // The flush has to come before the pointer is cleared, because it sends through the link's end
  // point. Its result is ignored, and an end point that is no longer connected is detached with
  // the bundles unsent. The link itself stays in the map.
  FlushBundles(station);
  PRUDPEndPoint* endPoint = link->endPoint;
  link->endPoint = nullptr;
  // The caller takes over the reference the link held.
  return endPoint;
}

void StationLinks::TraceEndPoint(DOHandle station, uint32_t flags) const {
  MainLockHold hold;
  if (PRUDPEndPoint* endPoint = GetEndPoint(station)) endPoint->Trace(flags);
}

void StationLinks::DropLink(DOHandle station) {
  MainLockHold hold;
  const auto found = links_.find(station.GetValue());
  if (found == links_.end()) return;
  // The link is moved out and its map entry erased first, so the map no longer leads to the end
  // point when its reference is released.
  const std::unique_ptr<Link> link = std::move(found->second);
  links_.erase(found);
  if (link->endPoint != nullptr) link->endPoint->GetStream()->ReleaseEndPoint(link->endPoint);
}

bool StationLinks::IsConnected(DOHandle station) const {
  MainLockHold hold;
  PRUDPEndPoint* endPoint = GetEndPoint(station);
  return endPoint != nullptr && endPoint->IsConnected();
}

bool StationLinks::IsEndPointFaulty(DOHandle station) const {
  MainLockHold hold;
  PRUDPEndPoint* endPoint = GetEndPoint(station);
  return endPoint != nullptr && endPoint->IsFaulty();
}

DOHandle StationLinks::FindStation(const EndPoint* endPoint) const {
  MainLockHold hold;
  for (const auto& [station, link] : links_) {
    // Links without an end point are skipped, so a search for null gives the empty handle and not
    // the first such station.
    if (link->endPoint != nullptr && link->endPoint == endPoint) return DOHandle(station);
  }
  return DOHandle();
}

bool StationLinks::FaultRemoteEndPoints(bool now) {
  MainLockHold hold;
  DOCore* core = DOCore::GetInstance();
  if (core == nullptr) return true;
  // The walk goes over the station objects in the store, not over the links. With remote stations
  // A, B and C, where B has no end point, A is asked to fail, B ends the walk with false and C is
  // not reached.
  for (DuplicatedObject* object : core->GetStore().GetAll()) {
    const DOHandle station = object->PeekHandle();
    if (station.GetClassId() != DuplicatedObject::kStationClassId || station == DOCore::GetLocalStation()) continue;
    if (!ForceEndPointFault(station, now)) return false;
  }
  return true;
}

bool StationLinks::ForceEndPointFault(DOHandle station, bool now) {
  MainLockHold hold;
  PRUDPEndPoint* endPoint = GetEndPoint(station);
  if (endPoint == nullptr) return false;
  endPoint->SignalFault(kRequestedFault, now);
  return true;
}

void StationLinks::MarkEndOfStream(DOHandle station) {
  MainLockHold hold;
  // A station that never had an end point ends its stream too: its disconnection waits for it.
  std::unique_ptr<Link>& link = links_[station.GetValue()];
  if (link == nullptr) link = std::make_unique<Link>();
  link->endOfStream = true;
}

bool StationLinks::HasReachedEndOfStream(DOHandle station) const {
  Link* link = FindLink(station);
  return link != nullptr && link->endOfStream;
}

bool StationLinks::SendMessage(DOHandle station, ByteStream& message, uint32_t options) {
  MainLockHold hold;
  return SendMessageTo(DOCore::FindObject(station), station, message, options);
}

bool StationLinks::SendMessage(DuplicatedObject& station, ByteStream& message, uint32_t options) {
  MainLockHold hold;
  return SendMessageTo(&station, station.PeekHandle(), message, options);
}

bool StationLinks::SendMessageTo(DuplicatedObject* object, DOHandle station, ByteStream& message, uint32_t options) {
  // Success can mean that the message was merely added to a bundle; a later failure to send that
  // bundle is not reported here.
  const bool sent = DeliverTo(object, station, message, options).IsSuccess();
  TraceLog& log = TraceLog::GetInstance();
  if (log.IsEnabled(ObjDupProtocol::kTraceMessages)) {
    // The text is read from the message as built; the message stays as it was.
    const uint32_t at = message.GetPosition();
    const std::string text = DescribeMessage(message);
    message.Seek(at);
    if (!sent) log.Print(ObjDupProtocol::kTraceMessages, "Failed to send to station %x: %s", station.GetValue(), text.c_str());
  }
  return sent;
}

Result StationLinks::Deliver(DOHandle station, ByteStream& message, uint32_t options) {
  MainLockHold hold;
  return DeliverTo(DOCore::FindObject(station), station, message, options);
}

Result StationLinks::DeliverTo(DuplicatedObject* object, DOHandle station, ByteStream& message, uint32_t options) {
  if (object == nullptr || !object->HasFlag(DuplicatedObject::kFlagMainRef)) return Result(kOutcomeUnknown);
  // The local station is settled before Send, which would refuse it for want of a connected end
  // point.
  if (station == DOCore::GetLocalStation()) {
    protocol_.DeliverLocally(message);
    return Result(kOutcomeSuccess);
  }
  return Send(station, message, options);
}

// Bundling depends on the policy's flush job: without it, a bundle that gets no further messages
// would have nothing to push it out.
bool StationLinks::IsBundling() const { return policy_ != nullptr && policy_->IsFlushJobRunning(); }

// An end point with a payload limit of 1400 gives 1400 while no size limit is set, and 600 after
// SetMaxBundleSize(600).
uint32_t StationLinks::BundleLimit(const Link& link) const {
  return std::min(link.endPoint->GetMaxPayload(), maxSize_);
}

Result StationLinks::Send(DOHandle station, ByteStream& message, uint32_t options) {
  MainLockHold hold;
  Link* link = FindLink(station);
  if (link == nullptr || link->endPoint == nullptr || !link->endPoint->IsConnected()) return Result(kOutcomeUnknown);
  if (IsBundling()) {
    // Either the message or the policy can ask for reliability. A message with options 0 goes to
    // the reliable bundle when the policy's flags include kSendReliable.
    const bool reliable = (options & kSendReliable) != 0 || (policy_->GetBundlingFlags() & kSendReliable) != 0;
    MessageBundle& bundle = reliable ? link->reliable : link->other;
    const uint32_t limit = BundleLimit(*link);
    // Both bundles are flushed here, not just the one that lacks room. The flush result is
    // dropped, and the new message then opens a fresh bundle or goes out by itself.
    if (bundle.WouldOverflow(message, options, limit)) FlushBundles(station);
    // A message marked kSendNow skips the bundle, so it can overtake earlier messages that are
    // still waiting there.
    if ((options & kSendNow) == 0) {
      // A bundle's age is kept to the clock read when a bundle opens or all are flushed:
      // an update sent to many stations reads it once, not once per station and message.
      if (bundle.IsEmpty()) sendClock_ = GetKitTimeNow();
      bundle.Add(message, options, sendClock_);
      // Age is measured against the shared clock, not a fresh reading. If this bundle opened at
      // 1000 ms and another station's bundle opened at 1080, the next message here is checked with
      // an age of 80 against the default limit of 75. The returned result is that of the whole
      // bundle.
      if (bundle.IsFull(sendClock_, limit, maxAgeMs_)) return Flush(*link, bundle);
      return Result(kOutcomeSuccess);
    }
  }
  return protocol_.SendToEndPoint(*link->endPoint, message, options);
}

// The options are read before the bundle is closed and cleared. Clearing does not depend on the
// result, so messages in a bundle that failed to send are dropped, and the bundle still counts as
// flushed.
Result StationLinks::Flush(Link& link, MessageBundle& bundle) {
  if (bundle.IsEmpty()) return Result(kOutcomeSuccess);
  const uint32_t options = bundle.GetOptions();
  const Result result = protocol_.SendToEndPoint(*link.endPoint, bundle.Close(), options);
  bundle.Clear();
  ++flushes_;
  return result;
}

Result StationLinks::FlushBundles(DOHandle station) {
  MainLockHold hold;
  Link* link = FindLink(station);
  if (link == nullptr || link->endPoint == nullptr || !link->endPoint->IsConnected()) return Result(kOutcomeUnknown);
  const Result other = Flush(*link, link->other);
  // A failure of the first bundle ends the flush, and the reliable bundle keeps its messages for a
  // later attempt.
  if (!other.IsSuccess()) return other;
  return Flush(*link, link->reliable);
}

void StationLinks::FlushAllStations() {
  MainLockHold hold;
  sendClock_ = GetKitTimeNow();
  for (auto& [station, link] : links_) {
    // Stations that are not connected keep their bundles. Results are ignored, so a failure at one
    // station does not hold up the others.
    if (link->endPoint != nullptr && link->endPoint->IsConnected()) FlushBundles(DOHandle(station));
  }
}

}  // namespace Corvane
