#pragma once
// What every transport of the kit shares: its statistics and stream slot table, the two
// network-emulation devices, the datagram size limit and the default port. The UDP
// transport is the only one.
//
//   Corvane::RootTransport& transport = *network->GetTransport();
//   uint16_t port = 0;
//   transport.Listen(0, &port, true, owner);
//   transport.Send(port, Corvane::kStreamTypeDO, 1, 1, packet, false);   // flushed at once
//
// Every operation takes the kit's main lock.

#include <cstdint>

#include "net/kit/errors/Result.h"
#include "net/kit/memory/RootObject.h"
#include "net/transport/emulation/EmulationDevice.h"
#include "net/transport/statistics/TransportStatistics.h"
#include "net/transport/streams/StreamSlotTable.h"

namespace Corvane {

class Buffer;
class InetAddress;
class PacketOut;
class RoutingTable;
class StationURL;

class RootTransport : public RootObject {
 public:
  /// The size of every receive buffer and the limit of a packed datagram.
  static constexpr uint32_t kMaxDatagramSize = 1000;
  /// What an operation a transport does not offer answers.
  static constexpr uint32_t kNotImplemented = 0x80010002u;

  RootTransport() = default;
  ~RootTransport() override = default;
  RootTransport(const RootTransport&) = delete;
  RootTransport& operator=(const RootTransport&) = delete;

  /// Starts the transport's work.
  virtual Result Start() { return Result(kOutcomeSuccess); }
  /// Listens on the port (0: any, or the owner's lowest one); the port in use goes to
  /// `boundPort` (may be null). With `publish`, the local URLs of a new socket are published.
  virtual bool Listen(uint16_t port, uint16_t* boundPort, bool publish, uint32_t ownerValue) = 0;
  virtual bool StopListeningAll() = 0;
  /// Drops one listen request of the port; the last one closes its socket.
  virtual bool StopListening(uint16_t port) = 0;
  virtual uint32_t GetNbListeningPorts() = 0;
  /// A bare datagram to a "udp" URL at the next flush.
  virtual Result SendRaw(const StationURL&, Buffer*) { return Result(kNotImplemented); }
  /// Queues the packet (the caller keeps its reference) with its port bytes made of the
  /// stream type and ids; flushed at once unless deferred. False when no socket has the port.
  virtual bool Send(uint16_t port, uint32_t streamType, uint8_t sourceStreamId, uint8_t destinationStreamId,
                    PacketOut* packet, bool defer) = 0;
  /// Handles the bytes as a datagram from the source received on the port (the caller keeps
  /// the buffer); false when no socket has the port or no packet could be read.
  virtual bool ReceiveDatagram(uint16_t port, Buffer& datagram, const InetAddress& source) = 0;
  virtual RoutingTable* GetRoutingTable() { return nullptr; }
  /// The system handle of the port's socket (0: the default port); 0 when none.
  virtual int GetSocketHandle(uint16_t port) = 0;
  /// Packets alive in the process.
  virtual uint32_t GetPacketQuantity() = 0;
  virtual uint64_t GetPacketMemory() = 0;
  /// Asks the transport's work to end.
  virtual void RequestStop() = 0;

  uint32_t GetMaxDatagramSize() const { return maxDatagramSize_; }
  bool IsFlushOnSend() const { return flushOnSend_ != 0; }
  void SetFlushOnSend(bool flush) { flushOnSend_ = flush ? 1 : 0; }
  TransportStatistics& GetStatistics() { return statistics_; }
  OutputEmulationDevice& GetOutputEmulation() { return outputEmulation_; }
  InputEmulationDevice& GetInputEmulation() { return inputEmulation_; }
  StreamSlotTable& GetStreamSlotTable() { return slots_; }
  /// 0 until a listen publishes its URLs, then that socket's port.
  uint16_t GetDefaultPort() const { return defaultPort_; }

 protected:
  void SetDefaultPort(uint16_t port) { defaultPort_ = port; }

 private:
  uint32_t maxDatagramSize_ = kMaxDatagramSize;
  uint8_t flushOnSend_ = 1;
  TransportStatistics statistics_;
  OutputEmulationDevice outputEmulation_;
  InputEmulationDevice inputEmulation_;
  StreamSlotTable slots_;
  uint16_t defaultPort_ = 0;
};

}  // namespace Corvane
