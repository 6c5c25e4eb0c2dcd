#pragma once
// The kit's UDP transport: one socket per listening port, received datagrams read into
// PRUDP packets and handed to the stream of their port byte, queued packets packed per
// destination into datagrams of at most 1000 bytes. Its work runs on the "Transport Thread"
// in threaded mode, or as the scheduler's per-dispatch "UDPTransport::TransportJob".
//
//   Corvane::UDPTransport transport;           // made and started by the network object
//   transport.Start();
//   uint16_t port = 0;
//   transport.Listen(0, &port, false, owner);
//   transport.Send(port, Corvane::kStreamTypeDO, 1, 1, packet, false);
//
// Every public operation, the receive processing, the dispatch and the flush take the kit's
// main lock; the thread waits on its sockets outside it.

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "net/kit/jobs/Job.h"
#include "net/kit/statistics/ProfilingUnit.h"
#include "net/kit/threads/ObjectThread.h"
#include "net/transport/routing/RoutingTable.h"
#include "net/transport/sockets/SocketSet.h"
#include "net/transport/udp/PacketQueue.h"
#include "net/transport/udp/RootTransport.h"
#include "net/transport/udp/TransportSocket.h"

namespace Corvane {

class PacketIn;

class UDPTransport : public RootTransport {
 public:
  /// How long the thread waits on its sockets per pass.
  static constexpr uint32_t kWaitTimeoutMs = 10;
  /// How long the thread sleeps per pass while no socket exists.
  static constexpr uint32_t kIdleSleepMs = 50;
  /// Kernel buffer sizes of every socket.
  static constexpr uint32_t kSocketBufferBytes = 8192;
  /// Bytes a packet object is counted as.
  static constexpr uint64_t kPacketBytes = 1292;
  /// What a failed start answers.
  static constexpr uint32_t kStartFailure = 0x8001000Cu;
  /// What a URL of the wrong kind answers.
  static constexpr uint32_t kInvalidStationURL = 0x80050003u;
  /// The IPv4 and UDP header bits every datagram costs on the wire.
  static constexpr uint32_t kHeaderBits = 224;
  /// The trace flag of outgoing packets.
  static constexpr uint32_t kOutgoingPacketTrace = 0x4000000u;

  /// The transport's work in single-threaded mode, run at every scheduler dispatch.
  class TransportJob : public Job {
   public:
    explicit TransportJob(UDPTransport& transport) : Job(u"UDPTransport::TransportJob"), transport_(transport) {}
    void Execute() override;
    const char16_t* GetName() const override { return u"UDPTransport::TransportJob"; }

   private:
    UDPTransport& transport_;
  };

  UDPTransport();
  /// Stops the work, closes every socket and empties the queues.
  ~UDPTransport() override;

  Result Start() override;
  bool Listen(uint16_t port, uint16_t* boundPort, bool publish, uint32_t ownerValue) override;
  bool StopListeningAll() override;
  bool StopListening(uint16_t port) override;
  uint32_t GetNbListeningPorts() override;
  Result SendRaw(const StationURL& url, Buffer* buffer) override;
  bool Send(uint16_t port, uint32_t streamType, uint8_t sourceStreamId, uint8_t destinationStreamId, PacketOut* packet,
            bool defer) override;
  bool ReceiveDatagram(uint16_t port, Buffer& datagram, const InetAddress& source) override;
  RoutingTable* GetRoutingTable() override { return &routing_; }
  int GetSocketHandle(uint16_t port) override;
  uint32_t GetPacketQuantity() override;
  uint64_t GetPacketMemory() override;
  void RequestStop() override;

  /// One pass of the job: dispatch, flush and service; then, while sockets have completed
  /// operations, receive as well. Nothing without a socket.
  void RunJob();
  /// Completes each socket's finished receive and send, handles what arrived and flushes;
  /// whether a datagram came back or a send finished.
  bool ProcessReceives();
  /// Hands every incoming packet to the stream slot table.
  void DispatchIncoming();
  /// Packs and sends queued packets until the queue is empty or a socket is busy.
  void FlushOutgoing();

  const PacketQueue& GetIncomingQueue() const { return incoming_; }
  const PacketQueue& GetOutgoingQueue() const { return outgoing_; }
  const ProfilingUnit& GetJobProfile() const { return jobProfile_; }
  /// Passes of the thread that found no socket (and slept instead of waiting).
  uint32_t GetIdlePasses() const { return idlePasses_.load(std::memory_order_relaxed); }
  bool HasThread() const { return thread_ != nullptr; }
  const TransportJob* GetJob() const { return job_; }

 private:
  using SocketEntry = std::pair<uint16_t, TransportSocket*>;
  enum class Packing : uint8_t { kNone, kPacked, kDropped };

  void ThreadLoop(void*);
  TransportSocket* FindSocket(uint16_t port);
  TransportSocket* CreateSocket(uint16_t port, uint32_t ownerValue, uint16_t& boundPort);
  void DestroySocket(TransportSocket* entry);
  /// A socket that stopped listening: destroyed now, or, when another thread stops it while
  /// the transport thread may be waiting on it, at the thread's next pass.
  void RetireSocket(TransportSocket* entry);
  void DestroyRetiredSockets();
  void PublishLocalURLs(uint16_t port, bool add);
  void PostReceive(TransportSocket& entry);
  /// The datagram that came back (null when none), the slot cleared.
  Buffer* CompleteReceive(TransportSocket& entry);
  void CompleteSend(TransportSocket& entry);
  bool SendDatagram(TransportSocket& entry, Buffer* datagram, const InetAddress& to);
  void SendDueEmulatedDatagrams();
  Packing PackDatagram(Buffer*& datagram, InetAddress& to, uint16_t& port);
  /// Packets read into the incoming queue.
  uint32_t ExtractPackets(Buffer& datagram, const InetAddress& source, uint16_t port);
  /// Reads the datagram's packets into the incoming queue, or rejects it when none is readable.
  bool HandleDatagram(Buffer& datagram, const InetAddress& source, uint16_t port);
  void RejectDatagram(Buffer& datagram, const InetAddress& source);
  bool AnyEmulation();
  void PassAfterReceives();

  ObjectThread<UDPTransport, void*>* thread_ = nullptr;
  TransportJob* job_ = nullptr;
  std::vector<SocketEntry> sockets_;  // by ascending port
  std::vector<TransportSocket*> retired_;  // for the transport thread to destroy
  SocketSet socketSet_;
  std::atomic<bool> stop_{false};
  PacketQueue incoming_{u"UDP Incoming Queue Size"};
  PacketQueue outgoing_{u"UDP Outgoing Queue Size"};
  ProfilingUnit jobProfile_{u"Transport Job", 1000};
  std::atomic<uint32_t> idlePasses_{0};
  RoutingTable routing_;  // destroyed before the slot table it is registered in
};

}  // namespace Corvane
