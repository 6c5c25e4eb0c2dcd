#pragma once
// The base of every transport stream: it carries the stream type whose settings record
// its packets and end points read.
//
//   class EchoStream : public Corvane::Stream {
//    public:
//     EchoStream() : Stream(Corvane::kStreamTypeGame) {}
//     bool ReceivePacket(uint16_t port, uint8_t source, Corvane::PacketIn* packet) override;
//     void Service() override;
//   };

#include <cstdint>

#include "net/kit/memory/RootObject.h"
#include "net/transport/streams/StreamSettings.h"

namespace Corvane {

class PacketIn;

class Stream : public RootObject {
 public:
  /// Keeps the type; one above 9 is reported and kept.
  explicit Stream(uint32_t type);
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  /// A packet that arrived on the local port from the peer's stream id; true when the
  /// stream takes it (and the packet's reference with it).
  virtual bool ReceivePacket(uint16_t localPort, uint8_t sourceStreamId, PacketIn* packet) = 0;
  /// The stream's periodic work.
  virtual void Service() = 0;

  uint32_t GetType() const { return type_; }
  /// The settings record of the stream's own type (no report for an invalid type).
  StreamSettings& GetSettings() const;

 private:
  uint32_t type_;
};

}  // namespace Corvane
