/*
 * Carries packets between the streams and the UDP sockets. Send and SendRaw fill the outgoing
 * queue, which FlushOutgoing packs into datagrams; received datagrams are split by ExtractPackets
 * into the incoming queue, which DispatchIncoming hands to the streams. Start picks what drives
 * this: a transport thread in threaded mode, otherwise a job run at each scheduler dispatch. The
 * main lock guards sockets and queues and is taken again by nested calls; the socket set's lock
 * guards the slots and is taken second.
 */
#include "net/transport/udp/UDPTransport.h"

#include <algorithm>
#include <cstring>

#include "net/kit/core/Core.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/kit/log/Log.h"
#include "net/kit/statistics/KitGauges.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/text/StringStream.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/kit/time/KitClock.h"
#include "net/kit/time/Stopwatch.h"
#include "net/transport/adapter/TransportAdapter.h"
#include "net/transport/network/Network.h"
#include "net/transport/packets/PacketIn.h"
#include "net/transport/packets/PacketOut.h"
#include "net/transport/urls/StationURL.h"
#include "platform/threads/Thread.h"

namespace Corvane {

namespace {

constexpr size_t kInitialSocketCapacity = 2;

// Counts the headers too: 100 bytes give 800 bits plus kHeaderBits.
uint32_t WireBits(uint32_t bytes) { return bytes * 8 + UDPTransport::kHeaderBits; }

PacketOut* AsOut(Packet* packet) { return static_cast<PacketOut*>(packet); }

}  // namespace

// Each run completes; as a per-dispatch job it is run again at the next dispatch.
void UDPTransport::TransportJob::Execute() { transport_.RunJob(); }

UDPTransport::UDPTransport() {
  sockets_.reserve(kInitialSocketCapacity);
  routing_.SetTransport(this);
}

// The driver goes first, so that no pass runs while the sockets and queues are taken down.
UDPTransport::~UDPTransport() {
  stop_.store(true, std::memory_order_release);
  if (thread_ != nullptr) {
    // Joined without the main lock, which the thread needs to finish its current pass.
    thread_->Join(ObjectThreadRoot::kInfinite);
    delete thread_;
    // With no thread left, RetireSocket destroys the sockets of StopListeningAll at once instead
    // of retiring them.
    thread_ = nullptr;
  }
  if (job_ != nullptr) {
    Core* core = Core::GetInstance();
    if (core != nullptr && core->GetScheduler() != nullptr) {
      core->GetScheduler()->RemovePerDispatchJob(job_);  // lets the scheduler's reference go
    }
    job_->Release();
    job_ = nullptr;
  }
  StopListeningAll();
  {
    MainLockHold hold;
    // Takes the sockets that other threads retired after the transport thread's last pass.
    DestroyRetiredSockets();
    outgoing_.Clear();
    incoming_.Clear();
  }
}

Result UDPTransport::Start() {
  // The platform's sockets need no start-up.
  if (IsThreadedMode()) {
    // A repeated Start keeps the running thread. After a failed one the pointer is null again, so
    // a later call can try anew.
    if (thread_ == nullptr) {
      thread_ = new ObjectThread<UDPTransport, void*>(u"Transport Thread", &UDPTransport::ThreadLoop, this, nullptr);
      if (!thread_->Start()) {
        delete thread_;
        thread_ = nullptr;
        return Result(kStartFailure);
      }
    }
  } else if (job_ == nullptr) {
    Core* core = Core::GetInstance();
    if (core != nullptr && core->GetScheduler() != nullptr) {
      job_ = new TransportJob(*this);
      job_->AddRef();  // ours; the scheduler keeps the creator's
      core->GetScheduler()->AddPerDispatchJob(job_);
    }
  }
  return Result(kOutcomeSuccess);
}

void UDPTransport::ThreadLoop(void*) {
  while (!stop_.load(std::memory_order_acquire)) {
    bool idle = false;
    {
      MainLockHold hold;
      idle = sockets_.empty();
    }
    if (idle) {
      idlePasses_.fetch_add(1, std::memory_order_relaxed);
      platform::SleepMs(kIdleSleepMs);
      continue;
    }
    // Waits without the main lock, so that other threads can send and listen meanwhile. Sockets
    // they close during the wait are destroyed only after it, at the start of the pass.
    const bool ready = socketSet_.Wait(kWaitTimeoutMs);
    MainLockHold hold;  // one pass of receives, dispatches and flushes
    DestroyRetiredSockets();
    // Emulated datagrams fall due by time, without any socket event, so with emulation on the
    // receives are processed after a timeout as well.
    if (ready || AnyEmulation()) ProcessReceives();
    GetStreamSlotTable().ServiceStreams();
    DispatchIncoming();
    // Runs on every pass, ready or not: it also sends packets whose send was deferred or that were
    // not yet ready at an earlier flush.
    FlushOutgoing();
  }
}

// Services come after the flush here, unlike in ThreadLoop: what they send deferred waits for the
// next flush.
void UDPTransport::PassAfterReceives() {
  DispatchIncoming();
  FlushOutgoing();
  GetStreamSlotTable().ServiceStreams();
}

void UDPTransport::RunJob() {
  {
    MainLockHold hold;
    if (sockets_.empty()) return;
  }
  Stopwatch watch;
  // Comes before any poll, because packets may already be queued by ReceiveDatagram or by deferred
  // sends since the last run.
  PassAfterReceives();
  if (AnyEmulation()) {
    // Input held in a pipeline can be due although no socket is ready, and the loop below would
    // then not reach it.
    ProcessReceives();
    PassAfterReceives();
  }
  while (socketSet_.Wait(0)) {
    const bool progressed = ProcessReceives();
    PassAfterReceives();
    // A driver that reports every socket writable completes empty receives for ever: a pass
    // that brought no datagram and finished no send ends the job's run.
    if (!progressed) break;
  }
  jobProfile_.Add(watch.Elapsed(false));
}

bool UDPTransport::AnyEmulation() { return GetOutputEmulation().IsEnabled() || GetInputEmulation().IsEnabled(); }

// Relies on sockets_ being sorted by port; the caller holds the main lock for as long as it uses
// the entry.
TransportSocket* UDPTransport::FindSocket(uint16_t port) {
  const auto at = std::lower_bound(sockets_.begin(), sockets_.end(), port,
                                   [](const SocketEntry& entry, uint16_t p) { return entry.first < p; });
  return at != sockets_.end() && at->first == port ? at->second : nullptr;
}

bool UDPTransport::Listen(uint16_t port, uint16_t* boundPort, bool publish, uint32_t ownerValue) {
  MainLockHold hold;
  // Port 0 reuses the socket with the lowest port, but only for the same owner value. Otherwise it
  // stays 0 and a new socket is bound to a port the system picks.
  if (port == 0 && !sockets_.empty() && sockets_.front().second->socket.GetOwnerValue() == ownerValue) {
    port = sockets_.front().first;
  }
  uint16_t bound = 0;
  bool created = false;
  if (TransportSocket* shared = port != 0 ? FindSocket(port) : nullptr) {
    // A named port that is already open is shared whatever the owner value; each such Listen needs
    // its own StopListening.
    ++shared->refCount;
    bound = port;
  } else {
    if (CreateSocket(port, ownerValue, bound) == nullptr) {
      if (EventLog::GetInstance().Passes(kLogWarning)) {
        Trace(kLogWarning, "UDPTransport failed to listen to port %u", static_cast<uint32_t>(port));
      }
      return false;
    }
    created = true;
  }
  if (created && publish) {
    PublishLocalURLs(bound, true);
    SetDefaultPort(bound);
  }
  if (boundPort != nullptr) *boundPort = bound;
  return true;
}

TransportSocket* UDPTransport::CreateSocket(uint16_t port, uint32_t ownerValue, uint16_t& boundPort) {
  boundPort = 0;
  auto* entry = new TransportSocket(ownerValue, GetOutputEmulation(), GetInputEmulation(), GetKitTimeNow());
  entry->socket.SetMaxDatagram(GetMaxDatagramSize());
  // Every socket takes two of the set's sixteen slots: a ninth is refused here.
  entry->sendSlot = socketSet_.AllocateSlot();
  entry->receiveSlot = entry->sendSlot != nullptr ? socketSet_.AllocateSlot() : nullptr;
  InetAddress local(BindAddress.Get(), port, InetAddress::Lookup::kDottedOnly);
  // The steps run in this order and stop at the first that fails; the half-made entry then goes
  // through DestroySocket, which skips the buffers of slots it never got.
  const bool made = entry->receiveSlot != nullptr && entry->socket.Open(true) &&
                    entry->socket.SetRecvBufferSize(kSocketBufferBytes) &&
                    entry->socket.SetSendBufferSize(kSocketBufferBytes) && entry->socket.Bind(local);
  if (!made) {
    DestroySocket(entry);
    return nullptr;
  }
  // Read back after the bind, since a request for port 0 ends with another number.
  boundPort = local.GetPort();
  if (FindSocket(boundPort) != nullptr) {  // the system gave a port that is already ours
    DestroySocket(entry);
    boundPort = 0;
    return nullptr;
  }
  const auto at = std::lower_bound(sockets_.begin(), sockets_.end(), boundPort,
                                   [](const SocketEntry& e, uint16_t p) { return e.first < p; });
  sockets_.insert(at, {boundPort, entry});
  // The first receive has to be posted here: ProcessReceives posts a new one only after an earlier
  // one has completed.
  PostReceive(*entry);
  return entry;
}

// The entry must already be out of sockets_, or never have been in it, because it is deleted at
// the end.
void UDPTransport::DestroySocket(TransportSocket* entry) {
  // Closed before the buffers are released, since a pending receive or send still points into
  // them.
  entry->socket.Close();
  {
    ScopedCS slots(socketSet_.GetLock());
    for (SocketOperation* slot : {entry->sendSlot, entry->receiveSlot}) {
      if (slot != nullptr && slot->buffer != nullptr) slot->buffer->Release();
    }
  }
  socketSet_.FreeSlot(entry->sendSlot);
  socketSet_.FreeSlot(entry->receiveSlot);
  Buffer* due = nullptr;
  InetAddress address;
  // Whatever the pipelines still hold goes with the socket.
  const Time never{UINT64_MAX};
  // The largest time makes every held datagram due, so both loops run until their pipeline is
  // empty.
  while (entry->outputPipeline.Pump(due, address, never)) {
    due->Release();
    entry->outputPipeline.Discard();
  }
  while (entry->inputPipeline.Pump(due, address, never)) {
    due->Release();
    entry->inputPipeline.Discard();
  }
  delete entry;
}

void UDPTransport::PublishLocalURLs(uint16_t port, bool add) {
  // Without a network object there is nothing to publish to, and the listen itself still succeeds.
  Network* network = Network::GetInstance();
  if (network == nullptr) return;
  StationURLList urls;
  GetTransportAdapter().GetLocalURLs(urls);
  for (StationURL& url : urls) {
    url.SetPortNumber(port);
    if (add) {
      network->AddLocalURL(url);
    } else {
      network->RemoveLocalURL(url);
    }
  }
}

bool UDPTransport::StopListening(uint16_t port) {
  MainLockHold hold;
  const auto at = std::lower_bound(sockets_.begin(), sockets_.end(), port,
                                   [](const SocketEntry& e, uint16_t p) { return e.first < p; });
  if (at == sockets_.end() || at->first != port) return false;
  TransportSocket* entry = at->second;
  // After two Listen calls on port 5000, the first StopListening takes the count from 2 to 1 and
  // leaves the socket open; the second closes it.
  if (entry->refCount > 1) {
    --entry->refCount;
    return true;
  }
  // Leaves the table before it is retired, so FindSocket no longer returns it and passes skip it,
  // even while it waits to be destroyed.
  sockets_.erase(at);
  RetireSocket(entry);
  PublishLocalURLs(port, false);
  return true;
}

// On the transport thread itself, or when there is none, the socket is destroyed before this
// returns. Otherwise it stays open in retired_ until the next DestroyRetiredSockets.
void UDPTransport::RetireSocket(TransportSocket* entry) {
  if (thread_ != nullptr && ObjectThreadRoot::GetCurrentKitThread() != thread_) {
    // The transport thread may be waiting on the socket's slots outside the lock.
    retired_.push_back(entry);
    return;
  }
  DestroySocket(entry);
}

void UDPTransport::DestroyRetiredSockets() {
  for (TransportSocket* entry : retired_) DestroySocket(entry);
  retired_.clear();
}

bool UDPTransport::StopListeningAll() {
  MainLockHold hold;
  // Each round removes the front entry, so the loop ends; StopListening does the closing and
  // withdraws the URLs.
  while (!sockets_.empty()) {
    const uint16_t lowest = sockets_.front().first;
    // Every request of the socket goes, so that it closes.
    sockets_.front().second->refCount = 1;
    if (!StopListening(lowest)) return false;
  }
  return true;
}

uint32_t UDPTransport::GetNbListeningPorts() {
  MainLockHold hold;
  return static_cast<uint32_t>(sockets_.size());
}

int UDPTransport::GetSocketHandle(uint16_t port) {
  MainLockHold hold;
  TransportSocket* entry = FindSocket(port != 0 ? port : GetDefaultPort());
  return entry != nullptr ? entry->socket.GetPlatformSocket().GetHandle() : 0;
}

uint32_t UDPTransport::GetPacketQuantity() {
  MainLockHold hold;
  // The qualified name reaches the free function; without it the method would call itself.
  return Corvane::GetPacketQuantity().GetValue();
}

// An estimate that counts each packet as kPacketBytes, whatever its payload. Widening before the
// product keeps it from wrapping at 32 bits.
uint64_t UDPTransport::GetPacketMemory() { return uint64_t{GetPacketQuantity()} * kPacketBytes; }

// Sets the flag without waiting: ThreadLoop sees it at its next turn, and the destructor does the
// join.
void UDPTransport::RequestStop() { stop_.store(true, std::memory_order_release); }

bool UDPTransport::Send(uint16_t port, uint32_t streamType, uint8_t sourceStreamId, uint8_t destinationStreamId,
                        PacketOut* packet, bool defer) {
  MainLockHold hold;
  if (FindSocket(port) == nullptr) return false;
  packet->SetTimeStamp(GetKitTimeNow());
  // Type 1 with stream id 15 gives 0x1F, the same layout as the slot table's keys, so the receiver
  // can look the destination byte up directly.
  packet->SetSource(static_cast<uint8_t>(streamType << 4 | (sourceStreamId & 0xF)));
  packet->SetDestination(static_cast<uint8_t>(streamType << 4 | (destinationStreamId & 0xF)));
  packet->SetLocalPort(port);
  // A packet still queued from an earlier send keeps its place and its single queue reference.
  outgoing_.Enqueue(packet);
  packet->Trace(kOutgoingPacketTrace);
  if (IsFlushOnSend() && !defer) FlushOutgoing();
  return true;
}

Result UDPTransport::SendRaw(const StationURL& url, Buffer* buffer) {
  if (!url.IsValid() || url.GetType() != StationURL::kSchemeUDP) return Result(kInvalidStationURL);
  if (buffer == nullptr) return Result(kOutcomeErrorInvalidParameters);
  MainLockHold hold;
  auto* packet = new PacketOut(nullptr, kPacketRAW, 0, buffer);
  packet->SetPeerAddress(url.GetInetAddress());
  // Leaves through the default port's socket; if there is none when the flush comes, FlushOutgoing
  // drops the packet.
  packet->SetLocalPort(GetDefaultPort());
  outgoing_.Enqueue(packet);
  packet->Trace(kOutgoingPacketTrace);
  // Gives up the creator's reference; from here the queue's own keeps the packet alive.
  packet->Release();
  return Result(kOutcomeSuccess);
}

bool UDPTransport::ReceiveDatagram(uint16_t port, Buffer& datagram, const InetAddress& source) {
  // Callers on other threads meet the transport's own receive processing under this lock.
  MainLockHold hold;
  if (FindSocket(port) == nullptr) return false;
  return HandleDatagram(datagram, source, port);
}

bool UDPTransport::HandleDatagram(Buffer& datagram, const InetAddress& source, uint16_t port) {
  // One readable packet is enough for success: an unreadable rest behind it is dropped without the
  // rejection message.
  if (ExtractPackets(datagram, source, port) != 0) return true;
  RejectDatagram(datagram, source);
  return false;
}

// Uses the datagram up: each packet read is cut off the front, so the caller's buffer holds only
// the unread rest afterwards.
uint32_t UDPTransport::ExtractPackets(Buffer& datagram, const InetAddress& source, uint16_t port) {
  GetStatistics().Add(TransportStatistics::kBitsReceived, WireBits(datagram.GetLength()));
  GetStatistics().Add(TransportStatistics::kPacketsReceived, 1);
  uint32_t extracted = 0;
  // An empty rest reads no packet: no packet object is made for it.
  while (datagram.GetLength() != 0) {
    auto* packet = new PacketIn;
    packet->SetPeerAddress(source);
    uint32_t end = 0;
    bool read = false;
    {
      ByteStream stream(&datagram);
      read = packet->Extract(stream, end);
    }
    if (!read) {
      // Without a readable packet its end is unknown, so no later packet in the datagram can be
      // found.
      packet->Release();
      break;
    }
    const uint32_t length = datagram.GetLength();
    // With packets of 40 and 60 bytes in 100, the first round moves the last 60 to the front and
    // sets the length to 60; the second leaves 0 and ends the loop. memmove is needed as the
    // ranges can overlap.
    std::memmove(datagram.GetData(), datagram.GetData() + end, length - end);
    datagram.SetLength(length - end);
    packet->SetLocalPort(port);
    incoming_.Enqueue(packet);
    packet->Release();
    ++extracted;
  }
  return extracted;
}

void UDPTransport::RejectDatagram(Buffer& datagram, const InetAddress& source) {
  if (!EventLog::GetInstance().Passes(kLogWarning)) return;
  const String from = source.ToString();
  StringStream text;
  // The length is still that of the whole datagram, since this is reached only when no packet was
  // cut off.
  text.Append("Received Invalid Packet of size ").Append(datagram.GetLength()).Append(" from ").Append(from).Append(
      ",  Rejecting !");
  Trace(kLogWarning, text);
}

void UDPTransport::PostReceive(TransportSocket& entry) {
  // One receive per socket: a second would overwrite the slot's buffer and source address.
  if (entry.receivePosted) return;
  auto* buffer = new Buffer(GetMaxDatagramSize());
  ScopedCS slots(socketSet_.GetLock());
  SocketOperation& slot = *entry.receiveSlot;
  slot.transferred = 0;
  slot.buffer = buffer;
  entry.receivePosted = true;
  entry.socket.RecvFrom(buffer->GetData(), buffer->GetCapacity(), &entry.receiveSource, slot);
}

// Passes the slot's buffer reference to the caller, or answers null after a failed or empty
// receive. Either way the slot is idle again, so that PostReceive can use it.
Buffer* UDPTransport::CompleteReceive(TransportSocket& entry) {
  ScopedCS slots(socketSet_.GetLock());
  SocketOperation& slot = *entry.receiveSlot;
  Buffer* buffer = slot.buffer;
  const bool usable = (entry.socket.GetState() == Socket::kOpen || entry.socket.GetState() == Socket::kBound) &&
                      entry.socket.GetOperationResult(slot) == 0 && slot.transferred > 0;
  const uint32_t received = slot.transferred;
  slot.buffer = nullptr;
  slot.state = SocketOperation::kIdle;
  entry.receivePosted = false;
  if (buffer == nullptr) return nullptr;
  if (!usable) {
    buffer->Release();
    return nullptr;
  }
  buffer->SetLength(received);
  return buffer;
}

// Drops the reference SendDatagram put in the slot. SendDatagram calls this with the set's lock
// held, so that lock must be re-entrant.
void UDPTransport::CompleteSend(TransportSocket& entry) {
  ScopedCS slots(socketSet_.GetLock());
  SocketOperation& slot = *entry.sendSlot;
  if (slot.buffer != nullptr) slot.buffer->Release();
  slot.buffer = nullptr;
  slot.state = SocketOperation::kIdle;
  entry.sending = false;
}

// Takes over the caller's datagram reference even when the send does not start. The socket must
// have no send in flight, as the slot holds just one buffer.
bool UDPTransport::SendDatagram(TransportSocket& entry, Buffer* datagram, const InetAddress& to) {
  ScopedCS slots(socketSet_.GetLock());
  SocketOperation& slot = *entry.sendSlot;
  slot.buffer = datagram;  // the slot holds the caller's reference until the send completes
  entry.sending = true;
  const bool started = entry.socket.SendTo(datagram->GetData(), datagram->GetLength(), to, slot);
  if (slot.state == SocketOperation::kComplete) {
    // The platform's sends finish at once unless the socket is full: a finished one is no
    // longer in flight, and the next datagram may follow it.
    CompleteSend(entry);
  } else if (thread_ != nullptr && ObjectThreadRoot::GetCurrentKitThread() != thread_) {
    // A send left pending by another thread is one the transport thread's wait does not
    // watch yet: it is woken to watch it.
    socketSet_.Wake();
  }
  return started;
}

bool UDPTransport::ProcessReceives() {
  MainLockHold hold;
  bool progressed = false;
  const Time now = GetKitTimeNow();
  // A copy: the streams a dispatch reaches may stop listening.
  const std::vector<SocketEntry> sockets = sockets_;
  for (const SocketEntry& socketEntry : sockets) {
    TransportSocket* entry = FindSocket(socketEntry.first);
    // An earlier socket's dispatch may have closed this one, or put another on its port; the
    // copied pointer is used only while the table still holds it.
    if (entry != socketEntry.second) continue;
    if (entry->receiveSlot->state == SocketOperation::kComplete) {
      if (Buffer* datagram = CompleteReceive(*entry)) {
        progressed = true;
        if (GetInputEmulation().IsEnabled()) {
          entry->inputPipeline.Push(datagram, entry->receiveSource, now);
        } else {
          HandleDatagram(*datagram, entry->receiveSource, socketEntry.first);
        }
        // Handling has copied what it needs and a pipeline holds its own reference, so this one
        // can go.
        datagram->Release();
      }
      // Posted only now, since the next receive may overwrite receiveSource, which the handling
      // above reads.
      PostReceive(*entry);
    }
    if (GetInputEmulation().IsEnabled()) {
      Buffer* due = nullptr;
      InetAddress from;
      while (entry->inputPipeline.Pump(due, from, now)) {
        HandleDatagram(*due, from, socketEntry.first);
        due->Release();
        entry->inputPipeline.Discard();
      }
    }
    DispatchIncoming();
    // The dispatch just ran stream code that may have closed this socket, so the entry is looked
    // up again before it is touched.
    if (FindSocket(socketEntry.first) != entry) continue;
    if (entry->sending && entry->sendSlot->state == SocketOperation::kComplete) {
      progressed = true;
      CompleteSend(*entry);
      // The slot is free again, so datagrams that FlushOutgoing held back for this socket can
      // follow.
      FlushOutgoing();
    }
  }
  return progressed;
}

void UDPTransport::DispatchIncoming() {
  // The transport's own lock, not only its thread: ReceiveDatagram may fill the queue from
  // another thread.
  MainLockHold hold;
  while (Packet* packet = incoming_.GetHead()) {
    packet->SetTimeStamp(GetKitTimeNow());
    packet->AddRef();  // the slot table's, handed on with the packet
    // Unlinked before the dispatch, because the stream may call back into the transport and must
    // not meet the same packet in the queue. The reference added above keeps it alive.
    incoming_.Remove(packet);
    GetStreamSlotTable().DispatchPacket(static_cast<PacketIn*>(packet));
  }
}

// Works from the head alone: when the head is not ready or its socket is busy, the whole queue
// waits for a later flush.
void UDPTransport::FlushOutgoing() {
  MainLockHold hold;
  while (!outgoing_.IsEmpty()) {
    Packet* first = outgoing_.GetHead();
    TransportSocket* entry = FindSocket(first->GetLocalPort());
    if (entry == nullptr) {
      outgoing_.Remove(first);  // its socket went away
      continue;
    }
    // With emulation on, a busy socket does not matter here, as the datagram goes into the
    // pipeline first.
    if (!GetOutputEmulation().IsEnabled() && entry->sending) break;
    Buffer* datagram = nullptr;
    InetAddress to;
    uint16_t port = 0;
    const Packing packing = PackDatagram(datagram, to, port);
    // The unsendable head has left the queue, so the loop goes on with the next one.
    if (packing == Packing::kDropped) continue;
    if (packing == Packing::kNone) break;
    // Routed datagrams bypass both the emulation pipeline and this socket's send slot.
    if (routing_.IsRouted(to)) {
      routing_.SendRouted(datagram, to, port);
      continue;
    }
    if (GetOutputEmulation().IsEnabled()) {
      entry->outputPipeline.Push(datagram, to, GetKitTimeNow());
      datagram->Release();
      continue;
    }
    if (!SendDatagram(*entry, datagram, to)) break;
  }
  // After the loop, so that datagrams pushed just now and already due go out in the same flush.
  if (GetOutputEmulation().IsEnabled()) SendDueEmulatedDatagrams();
}

void UDPTransport::SendDueEmulatedDatagrams() {
  const Time now = GetKitTimeNow();
  for (const SocketEntry& socketEntry : sockets_) {
    TransportSocket& entry = *socketEntry.second;
    Buffer* due = nullptr;
    InetAddress to;
    // One send in flight per socket: the rest wait in the pipeline.
    while (!entry.sending && entry.outputPipeline.Pump(due, to, now)) {
      // The item leaves the pipeline before the send, while the buffer's reference passes on to
      // the send slot.
      entry.outputPipeline.Discard();
      if (!SendDatagram(entry, due, to)) break;
    }
  }
}

UDPTransport::Packing UDPTransport::PackDatagram(Buffer*& datagram, InetAddress& to, uint16_t& port) {
  PacketOut* first = AsOut(outgoing_.GetHead());
  // Answers before anything is changed, so a head that is not ready stays queued as it was.
  if (!first->IsReadyToSend()) return Packing::kNone;
  // Held while the packing runs: leaving the queue may let its last other reference go.
  first->AddRef();
  const uint32_t limit = GetMaxDatagramSize();
  to = first->GetPeerAddress();
  port = first->GetLocalPort();
  auto* packed = new Buffer(limit);
  PacketOut* current = first;
  ByteStream serialized;  // one working buffer for the datagram's packets
  while (current != nullptr) {
    serialized.Reset();
    const bool written = current->Serialize(serialized);
    const uint32_t bytes = serialized.GetBuffer()->GetLength();
    // With a limit of 1000 and 900 bytes packed, a packet of 100 still fits. One of 101 ends the
    // datagram and stays queued, since it is removed only after it has been appended.
    if (!written || packed->GetLength() + bytes > limit) {
      if (current != first) break;
      // A packet that cannot be written, or that alone passes the datagram size, can never
      // leave: it would hold the queue for good.
      if (EventLog::GetInstance().Passes(kLogWarning)) {
        Trace(kLogWarning, "UDPTransport dropped a packet of %u bytes that does not fit a datagram of %u bytes",
              bytes, limit);
      }
      outgoing_.Remove(first);
      first->Release();
      packed->Release();
      return Packing::kDropped;
    }
    packed->Append(*serialized.GetBuffer());
    // The search goes on from the removed packet's successor, so packets passed over are not
    // looked at again. In a queue A1, B1, A2 where only the A packets can share, A1 and A2 leave
    // together and B1 becomes the head.
    Packet* next = outgoing_.Remove(current);
    current = nullptr;
    // Nothing follows a bare payload.
    if (first->GetType() == kPacketRAW) break;
    for (; next != nullptr; next = PacketQueue::GetNext(next)) {
      if (first->CanShareDatagram(*next)) {
        current = AsOut(next);
        break;
      }
    }
  }
  first->Release();
  GetStatistics().Add(TransportStatistics::kBitsSent, WireBits(packed->GetLength()));
  // Counts datagrams: several packets packed together add one, as on the receiving side.
  GetStatistics().Add(TransportStatistics::kPacketsSent, 1);
  datagram = packed;
  return Packing::kPacked;
}

}  // namespace Corvane
