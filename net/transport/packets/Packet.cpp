#include "net/transport/packets/Packet.h"

#include "net/kit/core/MainLockHold.h"
#include "net/kit/instances/PseudoGlobalVariable.h"
#include "net/kit/log/Log.h"
#include "net/kit/statistics/KitGauges.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/text/StringStream.h"
#include "net/kit/time/GaugeCounter.h"
#include "net/transport/streams/StreamSettings.h"

namespace Corvane {

namespace {

const char* const kTypeTraceTexts[] = {"SYN        (", "CONNECT    (", "DATA       (", "DISCONNECT (",
                                       "PING       (", "USER       (", "ROUTE      (", "RAW        ("};

struct FlagLetter {
  uint8_t flag;
  char letter;
};
// The order the trace line shows them in.
constexpr FlagLetter kFlagLetters[] = {{FLAG_RELIABLE, 'R'}, {FLAG_ACK, 'A'}, {FLAG_ACK_WANTED, 'W'}, {FLAG_SECONDARY, 'V'}};

void WriteLittleEndian(unsigned char* out, uint32_t value, uint32_t bytes) {
  for (uint32_t i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

// Packets are made and destroyed on the game's thread and the transport's: the count
// changes under the kit's main lock.
Packet::Packet() {
  MainLockHold hold;
  GetPacketQuantity().Add(1);
}

Packet::~Packet() {
  SetPayload(nullptr);
  MainLockHold hold;
  GetPacketQuantity().Subtract(1);
}

void Packet::SetPayload(Buffer* payload) {
  if (payload != nullptr) payload->AddRef();
  if (payload_ != nullptr) payload_->Release();
  payload_ = payload;
}

uint16_t Packet::GetSize() const {
  const uint32_t length = payload_ != nullptr ? payload_->GetLength() : 0;
  return static_cast<uint16_t>(GetType() == kPacketRAW ? length : length + kOverheadBytes);
}

String Packet::Trace(uint32_t mask) const {
  const bool asked = TraceLog::GetInstance().IsEnabled(mask) ||
                     StreamSettings::ForInstance(GetTraceStreamType(), GetCurrentKitInstance()).tracePackets != 0;
  if (!asked) return String();
  String line;
  char flags[sizeof(kFlagLetters) / sizeof(kFlagLetters[0]) + 1] = {};
  for (size_t i = 0; i < sizeof(kFlagLetters) / sizeof(kFlagLetters[0]); ++i) {
    flags[i] = HasFlag(kFlagLetters[i].flag) ? kFlagLetters[i].letter : ' ';
  }
  line.Format("(%5d)(%5d)(%5d) %s%s", sessionId_, sequenceId_, GetSize(), kTypeTraceTexts[GetType()], flags);
  return line;
}

void Packet::BuildContext(Buffer& context) const {
  unsigned char bytes[kContextBytes] = {};
  bytes[0] = source_;
  bytes[1] = destination_;
  bytes[2] = GetType();
  bytes[3] = sessionId_;
  WriteLittleEndian(bytes + 4, signature_, 4);
  WriteLittleEndian(bytes + 8, sequenceId_, 2);
  WriteLittleEndian(bytes + 10, connectionSignature_, 4);
  bytes[14] = partNumber_;  // byte 15 stays zero
  context.Clear();
  context.Write(bytes, kContextBytes);
}

StreamSettings& Packet::SourceSettings() const {
  return StreamSettings::ForInstance(StreamTypeOfPort(source_), GetCurrentKitInstance());
}

}  // namespace Corvane
