#include "net/transport/packets/PacketIn.h"

#include "net/kit/errors/LastError.h"
#include "net/kit/log/Log.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/text/StringStream.h"
#include "net/transport/ciphers/EncryptionAlgorithm.h"
#include "net/transport/compression/CompressionAlgorithm.h"
#include "net/transport/streams/StreamSettings.h"

namespace Corvane {

namespace {

// The field traces go out only while the kit log lets Warnings through (level 3 or lower).
void TraceField(const char* text) {
  if (EventLog::GetInstance().Passes(kLogWarning)) Corvane::Trace(kLogWarning, "%s", text);
}

// Gives the datagram buffer its length back whatever way the read leaves.
class LengthRestore {
 public:
  LengthRestore(Buffer& buffer, uint32_t length) : buffer_(buffer), length_(length) {}
  ~LengthRestore() { buffer_.SetLength(length_); }
  LengthRestore(const LengthRestore&) = delete;
  LengthRestore& operator=(const LengthRestore&) = delete;

 private:
  Buffer& buffer_;
  uint32_t length_;
};

}  // namespace

PacketIn::PacketIn() {
  Buffer* payload = new Buffer(Buffer::kUsualCapacity);
  SetPayload(payload);
  payload->Release();  // the packet's reference remains
}

bool PacketIn::ReadHeader(ByteStream& stream) {
  uint8_t source = 0, destination = 0, typeAndFlags = 0, session = 0;
  uint32_t signature = 0;
  uint16_t sequence = 0;
  if (!stream.ExtractValue(source) || !stream.ExtractValue(destination) || !stream.ExtractValue(typeAndFlags) ||
      !stream.ExtractValue(session) || !stream.ExtractValue(signature) || !stream.ExtractValue(sequence)) {
    return false;
  }
  SetSource(source);
  SetDestination(destination);
  SetTypeAndFlags(typeAndFlags);
  SetSessionId(session);
  SetSignature(signature);
  SetSequenceId(sequence);
  if (GetType() == kPacketSYN || GetType() == kPacketCONNECT) {
    uint32_t connection = 0;
    if (!stream.ExtractValue(connection)) {
      TraceField("Unable to extract: ConnectionSignature");
      return false;
    }
    SetConnectionSignature(connection);
  } else if (GetType() == kPacketDATA) {
    uint8_t part = 0;
    if (!stream.ExtractValue(part)) {
      TraceField("Unable to extract: PartNumber");
      return false;
    }
    SetPartNumber(part);
  }
  return true;
}

bool PacketIn::Extract(ByteStream& stream, uint32_t& end) {
  Buffer& datagram = *stream.GetBuffer();
  if (stream.GetPosition() >= datagram.GetLength()) return false;
  if (!ReadHeader(stream)) return false;
  const uint32_t length = datagram.GetLength();
  uint32_t packetEnd = length;
  if (HasFlag(FLAG_HAS_SIZE)) {
    uint16_t size = 0;
    if (!stream.ExtractValue(size)) {
      TraceField("Unable to extract: PayloadSize");
      return false;
    }
    const uint64_t sizedEnd = uint64_t{stream.GetPosition()} + size + 1;
    if (sizedEnd > length) {
      if (EventLog::GetInstance().Passes(kLogWarning)) {
        const String from = GetPeerAddress().ToString();
        StringStream text;
        text.Append("Corrupted Payload size field from ").Append(from).Append(", ignoring the packet.");
        Corvane::Trace(kLogWarning, text);
      }
      return false;
    }
    packetEnd = static_cast<uint32_t>(sizedEnd);
  }
  // The packet is read in place: the datagram ends at the packet for the rest of the read.
  LengthRestore restore(datagram, length);
  datagram.SetLength(packetEnd);
  if (StreamTypeOfPort(GetSource()) > kMaxValidStreamType) return false;
  StreamSettings& settings = SourceSettings();
  if (!datagram.VerifyChecksum(settings.checksumBase)) return false;
  datagram.RemoveLastByte();
  Buffer& payload = *GetPayload();
  payload.Clear();
  if (datagram.GetLength() < stream.GetPosition()) {
    TraceField("Buffer content size is smaller than the position of the byte stream.");
    return false;
  }
  const uint32_t payloadBytes = datagram.GetLength() - stream.GetPosition();
  if (payloadBytes != 0 && !payload.Write(datagram.GetData() + stream.GetPosition(), payloadBytes)) return false;
  if (!DecodePayload()) return false;
  end = packetEnd;
  return true;
}

bool PacketIn::DecodePayload() {
  StreamSettings& settings = SourceSettings();
  Buffer& payload = *GetPayload();
  EncryptionAlgorithm* cipher = settings.encryption;
  if (payload.GetLength() != 0 && cipher != nullptr) {
    Buffer context(Buffer::kUsualCapacity);
    if (cipher->UsesContext()) BuildContext(context);
    Buffer plain(Buffer::kUsualCapacity);
    // A payload that does not decipher (a length that is not whole blocks, a cipher in a
    // bad state, broken padding) is garbage: the packet is dropped.
    if (cipher->Decrypt(payload, plain, cipher->UsesContext() ? &context : nullptr) != kCipherSuccess) return false;
    if (!cipher->RemovePadding(plain)) return false;
    if (!payload.Assign(plain)) return false;
  }
  // An empty payload has no header byte to decompress.
  if (payload.GetLength() != 0 && settings.compression != nullptr) {
    const uint32_t status = settings.compression->DecompressInPlace(payload);
    if (status != kDecompressSuccess) {
      SignalErrorCode(kDecompressionFailure);
      if (EventLog::GetInstance().Passes(kLogError)) {
        Corvane::Trace(kLogError,
              "[[Error Code == Transport::DecompressionFailure (0x%08X)]]   An error occured while decompressing received "
              "data: %s",
              kDecompressionFailure, CompressionAlgorithm::GetStatusName(status));
      }
      return false;
    }
  }
  return true;
}

}  // namespace Corvane
