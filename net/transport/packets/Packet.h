#pragma once
// A PRUDP packet: the header fields, the payload and where it goes or came from. Incoming
// packets are PacketIn, outgoing ones PacketOut; both count in the "Packet Quantity" gauge.
//
// Wire layout (little-endian; RAW packets are the bare payload):
//   0 source port byte   1 destination port byte   2 type (bits 0-2) and flags (3-7)
//   3 session id   4 packet signature (4)   8 sequence id (2)
//   10 SYN and CONNECT: connection signature (4); DATA: part number (1)
//   with FLAG_HAS_SIZE: payload size (2)   then the payload   then the checksum byte
// A port byte holds the stream type in its high nibble and the stream id in its low one.

#include <cstdint>

#include "net/kit/memory/RefCountedObject.h"
#include "net/kit/text/String.h"
#include "net/kit/time/Time.h"
#include "net/transport/inet/InetAddress.h"

namespace Corvane {

class Buffer;
class PacketQueue;
struct StreamSettings;

enum PacketType : uint8_t {
  kPacketSYN = 0,
  kPacketCONNECT = 1,
  kPacketDATA = 2,
  kPacketDISCONNECT = 3,
  kPacketPING = 4,
  kPacketUSER = 5,
  kPacketROUTE = 6,
  kPacketRAW = 7,
};

/// Acknowledges the packet of the same type and sequence id.
constexpr uint8_t FLAG_ACK = 0x08;
/// Belongs to the end point's reliable sequence.
constexpr uint8_t FLAG_RELIABLE = 0x10;
/// The receiver must acknowledge it.
constexpr uint8_t FLAG_ACK_WANTED = 0x20;
/// A 16-bit payload size follows the header (every packet of a bundling stream type).
constexpr uint8_t FLAG_HAS_SIZE = 0x40;
/// A send the caller marked with option bit 1; only traced.
constexpr uint8_t FLAG_SECONDARY = 0x80;

/// The stream type in a port byte's high nibble.
inline uint32_t StreamTypeOfPort(uint8_t port) { return port >> 4; }

class Packet : public RefCountedObject {
 public:
  /// The bits of the type-and-flags byte that hold the type.
  static constexpr uint8_t kTypeMask = 0x07;
  /// A header without a type-dependent field.
  static constexpr uint32_t kHeaderBytes = 10;
  /// What size estimates add to the payload of every packet but RAW.
  static constexpr uint32_t kOverheadBytes = 29;
  /// Bytes of a cipher's packet context.
  static constexpr uint32_t kContextBytes = 16;

  Packet();
  ~Packet() override;
  Packet(const Packet&) = delete;
  Packet& operator=(const Packet&) = delete;

  /// The trace line ("(session)(sequence)(size) TYPE (" and the flag letters) when the
  /// kit's trace mask includes the mask or the stream type traces its packets; otherwise
  /// a null string, nothing formatted.
  virtual String Trace(uint32_t mask) const;
  /// The stream type a trace goes by: the destination's for an incoming packet, the
  /// source's for an outgoing one.
  virtual uint32_t GetTraceStreamType() const = 0;

  /// The payload length plus 29, or the payload length alone for RAW.
  uint16_t GetSize() const;
  /// Fills the buffer with the cipher context: the header fields as they stand, the type
  /// without its flags, so retransmissions and acknowledgements share it.
  void BuildContext(Buffer& context) const;

  uint8_t GetSource() const { return source_; }
  void SetSource(uint8_t port) { source_ = port; }
  uint8_t GetDestination() const { return destination_; }
  void SetDestination(uint8_t port) { destination_ = port; }
  uint8_t GetTypeAndFlags() const { return typeAndFlags_; }
  void SetTypeAndFlags(uint8_t value) { typeAndFlags_ = value; }
  uint8_t GetType() const { return typeAndFlags_ & kTypeMask; }
  bool HasFlag(uint8_t flag) const { return (typeAndFlags_ & flag) != 0; }
  void AddFlag(uint8_t flag) { typeAndFlags_ |= flag; }
  uint8_t GetSessionId() const { return sessionId_; }
  void SetSessionId(uint8_t id) { sessionId_ = id; }
  uint32_t GetSignature() const { return signature_; }
  void SetSignature(uint32_t signature) { signature_ = signature; }
  uint16_t GetSequenceId() const { return sequenceId_; }
  void SetSequenceId(uint16_t id) { sequenceId_ = id; }
  uint32_t GetConnectionSignature() const { return connectionSignature_; }
  void SetConnectionSignature(uint32_t signature) { connectionSignature_ = signature; }
  uint8_t GetPartNumber() const { return partNumber_; }
  void SetPartNumber(uint8_t part) { partNumber_ = part; }

  /// The payload (may be null); the packet holds a reference.
  Buffer* GetPayload() const { return payload_; }
  /// Shares the buffer (null: none).
  void SetPayload(Buffer* payload);
  const InetAddress& GetPeerAddress() const { return peer_; }
  void SetPeerAddress(const InetAddress& peer) { peer_ = peer; }
  Time GetTimeStamp() const { return timeStamp_; }
  void SetTimeStamp(Time time) { timeStamp_ = time; }
  Time GetQueueTime() const { return queueTime_; }
  void SetQueueTime(Time time) { queueTime_ = time; }
  uint16_t GetLocalPort() const { return localPort_; }
  void SetLocalPort(uint16_t port) { localPort_ = port; }

 protected:
  /// The settings of the source port byte's stream type.
  StreamSettings& SourceSettings() const;

 private:
  friend class PacketQueue;

  uint8_t source_ = 0;
  uint8_t destination_ = 0;
  uint8_t typeAndFlags_ = 0;
  uint8_t sessionId_ = 0;
  uint32_t signature_ = 0;
  uint16_t sequenceId_ = 0;
  uint32_t connectionSignature_ = 0;
  uint8_t partNumber_ = 0;
  Buffer* payload_ = nullptr;
  InetAddress peer_;
  Time timeStamp_;
  Time queueTime_;
  uint16_t localPort_ = 0;
  // The links of the transport queue that holds the packet (at most one).
  Packet* queueNext_ = nullptr;
  Packet* queuePrevious_ = nullptr;
  bool queued_ = false;
};

}  // namespace Corvane
