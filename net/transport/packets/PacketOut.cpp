#include "net/transport/packets/PacketOut.h"

#include "net/kit/instances/PseudoGlobalVariable.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/transport/ciphers/EncryptionAlgorithm.h"
#include "net/transport/compression/CompressionAlgorithm.h"
#include "net/transport/streams/StreamSettings.h"

namespace Corvane {

namespace {
// Room a compressed payload may need beyond the plain one.
constexpr uint32_t kCompressionRoom = 64;
}  // namespace

PacketOut::PacketOut(EndPoint* owner, uint8_t type, uint8_t flags, Buffer* payload) : owner_(owner) {
  SetTypeAndFlags(static_cast<uint8_t>((type & kTypeMask) | (flags & ~kTypeMask)));
  SetPayload(payload);
  if ((flags & FLAG_ACK_WANTED) != 0) timeout_ = new TimeoutRecord;
}

PacketOut::~PacketOut() { delete timeout_; }

bool PacketOut::Serialize(ByteStream& stream) {
  Buffer* payload = GetPayload();
  if (GetType() == kPacketRAW) return payload == nullptr || stream.AppendBuffer(*payload);
  StreamSettings& settings = SourceSettings();
  if (settings.bundling.IsEnabled()) AddFlag(FLAG_HAS_SIZE);
  bool written = stream.AppendValue(GetSource()) && stream.AppendValue(GetDestination()) &&
                 stream.AppendValue(GetTypeAndFlags()) && stream.AppendValue(GetSessionId()) &&
                 stream.AppendValue(GetSignature()) && stream.AppendValue(GetSequenceId());
  if (written && (GetType() == kPacketSYN || GetType() == kPacketCONNECT)) {
    written = stream.AppendValue(GetConnectionSignature());
  } else if (written && GetType() == kPacketDATA) {
    written = stream.AppendValue(GetPartNumber());
  }
  if (!written) return false;
  if (payload != nullptr && settings.compression == nullptr && settings.encryption == nullptr) {
    // Sent as it is: no working buffers.
    if (HasFlag(FLAG_HAS_SIZE) && !stream.AppendValue(static_cast<uint16_t>(payload->GetLength()))) return false;
    if (!stream.AppendBuffer(*payload)) return false;
  } else if (payload != nullptr) {
    Buffer compressed(payload->GetLength() + kCompressionRoom);
    if (settings.compression != nullptr) {
      settings.compression->Compress(*payload, compressed);
    } else {
      compressed.Assign(*payload);
    }
    Buffer enciphered(compressed.GetLength());
    Buffer* transmitted = nullptr;
    if (!TransformPayload(compressed, enciphered, transmitted)) return false;
    if (HasFlag(FLAG_HAS_SIZE) && !stream.AppendValue(static_cast<uint16_t>(transmitted->GetLength()))) return false;
    if (!stream.AppendBuffer(*transmitted)) return false;
  } else if (HasFlag(FLAG_HAS_SIZE) && !stream.AppendValue(uint16_t{0})) {
    return false;
  }
  return stream.GetBuffer()->AppendChecksum(settings.checksumBase);
}

bool PacketOut::TransformPayload(Buffer& compressed, Buffer& out, Buffer*& transmitted) {
  EncryptionAlgorithm* cipher = SourceSettings().encryption;
  if (cipher == nullptr) {
    transmitted = &compressed;
    return true;
  }
  // A payload the cipher refuses would go out as garbage: the packet is not written.
  if (!cipher->AddPadding(compressed)) return false;
  Buffer context(Buffer::kUsualCapacity);
  if (cipher->UsesContext()) BuildContext(context);
  if (cipher->Encrypt(compressed, out, cipher->UsesContext() ? &context : nullptr) != kCipherSuccess) return false;
  transmitted = &out;
  return true;
}

bool PacketOut::IsReadyToSend() {
  if (GetType() == kPacketRAW || urgent_) return true;
  return GetQueueTime().value <= SourceSettings().bundling.GetLastFlushTime().value;
}

bool PacketOut::CanShareDatagram(const Packet& other) const {
  if (other.GetType() == kPacketRAW) return false;
  const StreamSettings& settings =
      StreamSettings::ForInstance(StreamTypeOfPort(other.GetSource()), GetCurrentKitInstance());
  return settings.bundling.IsEnabled() && other.GetPeerAddress() == GetPeerAddress() &&
         other.GetLocalPort() == GetLocalPort();
}

}  // namespace Corvane
