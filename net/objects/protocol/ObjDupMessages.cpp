/*
 * Builds, frames and parses the messages stations exchange about duplicated objects. NewMessage
 * opens a message with a zero length and its type; FrameMessage later fills the length and adds
 * the checksum in a copy, and OpenReceived undoes this on arrival. A bundle holds messages without
 * their checksums, each behind a length of its own, so BundleReader and MessageFromBody can
 * restore them as if they had come alone. Readers take fields in the order the builders append
 * them, so both sides must change together. Counts and lengths from the wire are compared with the
 * bytes left before they size any memory.
 */
#include "net/objects/protocol/ObjDupMessages.h"

#include <cstring>

#include "net/kit/log/Log.h"
#include "net/kit/session/AuthenticationInfo.h"
#include "net/kit/settings/NamedParameter.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/qBuffer.h"
#include "net/objects/DOCore.h"
#include "net/objects/calls/CallRegister.h"
#include "net/objects/protocol/RMCContext.h"

namespace Corvane {

namespace {

constexpr uint32_t kLengthFieldBytes = 4;
// Used both to append and to verify the checksum, so every station must agree on it.
constexpr uint32_t kChecksumBase = 0;
constexpr uint32_t kMaxQBufferBytes = 0xFFFF;
/// The fewest bytes one entry of a counted list takes, so a count is checked against
/// what is left before anything is reserved or looped over.
constexpr uint32_t kMinURLBytes = 2;           // a null string's count
constexpr uint32_t kMinURLListBytes = 4;       // an empty list's count
constexpr uint32_t kMinStationEntryBytes = 8;  // a handle and an empty list


// Handles travel as 32-bit values; the handle keeps its old value when none can be extracted.
bool ReadHandle(ByteStream& in, DOHandle& handle) {
  uint32_t value = 0;
  if (!in.ExtractValue(value)) return false;
  handle = DOHandle(value);
  return true;
}

}  // namespace

// Answers 0 when the position is at or past the end. A plain subtraction would wrap there: length
// 10 and position 12 would give 4294967294, and every count check built on this would pass.
uint32_t BytesLeft(ByteStream& in) {
  const uint32_t length = in.GetBuffer()->GetLength();
  return in.GetPosition() < length ? length - in.GetPosition() : 0;
}

// The placeholder has to be there from the start, because FrameMessage overwrites the first 4
// bytes in place and AddToBundle skips them. A new message is 5 bytes long.
std::unique_ptr<ByteStream> NewMessage(uint8_t type) {
  auto message = std::make_unique<ByteStream>();
  message->AppendValue<uint32_t>(0);  // filled when framed
  message->AppendValue<uint8_t>(type);
  return message;
}

std::unique_ptr<ByteStream> NewUpdate(DOHandle object, uint8_t datasetIndex) {
  auto message = NewMessage(kMessageUpdate);
  message->AppendValue<uint32_t>(object.GetValue());
  message->AppendValue<uint8_t>(datasetIndex);
  return message;
}

std::unique_ptr<ByteStream> NewDelete(DOHandle object) {
  auto message = NewMessage(kMessageDelete);
  message->AppendValue<uint32_t>(object.GetValue());
  return message;
}

std::unique_ptr<ByteStream> NewAction(DOHandle object, uint16_t methodId) {
  auto message = NewMessage(kMessageAction);
  message->AppendValue<uint32_t>(object.GetValue());
  message->AppendValue<uint16_t>(methodId);
  return message;
}

std::unique_ptr<ByteStream> NewCallOutcome(uint16_t callId, uint32_t outcome) {
  auto message = NewMessage(kMessageCallOutcome);
  message->AppendValue<uint16_t>(callId);
  message->AppendValue<uint32_t>(outcome);
  return message;
}

std::unique_ptr<ByteStream> NewRMCResponse(uint16_t callId) {
  auto message = NewMessage(kMessageRMCResponse);
  message->AppendValue<uint16_t>(callId);
  return message;
}

// Null also when there is no call register. Registration must come first, since the call id it
// gives out is the header's first field. The fields take 2 + 4 + 4 + 4 + 2 = 16 bytes.
std::unique_ptr<ByteStream> NewRMCCall(RMCContext& call) {
  CallRegister* calls = CallRegister::GetInstance();
  if (calls == nullptr || !calls->Register(call)) return nullptr;
  auto message = NewMessage(kMessageRMCCall);
  message->AppendValue<uint16_t>(call.GetCallID());
  message->AppendValue<uint32_t>(call.GetFlags());
  message->AppendValue<uint32_t>(call.GetSource().GetValue());
  message->AppendValue<uint32_t>(call.GetTargetObject().GetValue());
  message->AppendValue<uint16_t>(call.GetMethodID());
  return message;
}

// The local station goes last so that the receiver knows where to send a refusal.
std::unique_ptr<ByteStream> NewFetch(uint16_t callId, DOHandle object) {
  auto message = NewMessage(kMessageFetch);
  message->AppendValue<uint16_t>(callId);
  message->AppendValue<uint32_t>(object.GetValue());
  message->AppendValue<uint32_t>(DOCore::GetLocalStation().GetValue());
  return message;
}

std::unique_ptr<ByteStream> NewDoProtocolMessage() { return NewMessage(kMessageDOProtocol); }

// Both strings use this station's connection encoding, which the message does not name: the
// receiver must be set to the same one to read them.
std::unique_ptr<ByteStream> NewJoinRequest(AuthenticationInfo& authentication, const JoinData& data) {
  auto message = NewMessage(kMessageJoinRequest);
  authentication.Write(*message);
  AppendWireString(*message, data.first);
  AppendWireString(*message, data.second);
  message->AppendValue<uint32_t>(data.firstWord);
  message->AppendValue<uint32_t>(data.secondWord);
  return message;
}

// Only a redirect uses masterURL; what any other response carries is left to the caller. The limit
// matches the fixed array ProcessJoinResponse extracts the URL into.
std::unique_ptr<ByteStream> NewJoinResponse(uint8_t response, const String& masterURL) {
  auto message = NewMessage(kMessageJoinResponse);
  message->AppendValue<uint8_t>(response);
  if (response == kJoinRedirect && !message->AppendString(masterURL, kMaxRedirectURLBytes)) return nullptr;
  return message;
}

std::unique_ptr<ByteStream> NewParticipantsRequest() { return NewMessage(kMessageParticipantsRequest); }

// The message stays as it was, so it can be framed again for another station. It must hold at
// least its 4 length bytes, or the body length would wrap. A delete of 9 bytes gets the length 5
// and becomes a frame of 10.
Buffer* FrameMessage(ByteStream& message) {
  Buffer& source = *message.GetBuffer();
  auto* frame = new Buffer(kFrameCapacity);
  frame->Write(source.GetData(), source.GetLength());
  const uint32_t body = frame->GetLength() - kLengthFieldBytes;
  frame->Write(&body, kLengthFieldBytes, 0);
  // Comes after the length is written, because the checksum covers the length field too.
  frame->AppendChecksum(kChecksumBase);
  return frame;
}

// The message's own length field may still be zero, so the embedded length is computed from its
// size. A 9-byte delete added to an empty bundle gives 5 + 4 + 5 = 14 bytes. The message must have
// its type byte: an embedded length of 0 would read as the bundle's end.
void AddToBundle(ByteStream& bundle, ByteStream& message) {
  if (bundle.GetBuffer()->GetLength() == 0) {
    bundle.AppendValue<uint32_t>(0);
    bundle.AppendValue<uint8_t>(kMessageBundle);
  }
  Buffer& source = *message.GetBuffer();
  const uint32_t body = source.GetLength() - kLengthFieldBytes;
  bundle.AppendValue<uint32_t>(body);
  bundle.Append(source.GetData() + kLengthFieldBytes, body);
}

// Nothing may be added after this, since a reader stops at the zero.
void CloseBundle(ByteStream& bundle) { bundle.AppendValue<uint32_t>(0); }

// Works in place. The checksum is the last byte, so it is verified before it is removed. A 10-byte
// frame of a delete shrinks to 9 and gets the length 5; one with nothing after its length field
// still passes here and fails when its type is read.
ReceivedFrame OpenReceived(Buffer& buffer) {
  if (!buffer.VerifyChecksum(kChecksumBase)) return ReceivedFrame::kBadChecksum;
  buffer.RemoveLastByte();
  if (buffer.GetLength() < kLengthFieldBytes) return ReceivedFrame::kTooShort;
  // The length field is not trusted: it is the bytes received.
  const uint32_t body = buffer.GetLength() - kLengthFieldBytes;
  buffer.Write(&body, kLengthFieldBytes, 0);
  return ReceivedFrame::kValid;
}

// Keeps a raw pointer to the bundle's bytes, so the buffer must outlive the reader and stay
// unchanged. The stream's own position does not move.
BundleReader::BundleReader(ByteStream& bundle)
    : data_(bundle.GetBuffer()->GetData()), length_(bundle.GetBuffer()->GetLength()), position_(bundle.GetPosition()) {}

// The body points into the bundle and is not a copy. Once this has answered false it goes on doing
// so.
bool BundleReader::Next(const unsigned char*& body, uint32_t& length) {
  if (stopped_) return false;
  uint32_t embedded = 0;
  // The position is compared first so that the subtraction cannot wrap.
  if (position_ > length_ || length_ - position_ < kLengthFieldBytes) {
    stopped_ = true;  // no zero length: the bytes ran out
    return false;
  }
  // Embedded lengths can lie at any offset, so the value is copied out and not read through an
  // aligned pointer.
  std::memcpy(&embedded, data_ + position_, kLengthFieldBytes);
  position_ += kLengthFieldBytes;
  if (embedded == 0) {
    closed_ = true;
    stopped_ = true;
    return false;
  }
  // Compared with what is left, not by adding to the position: at position 9 a length of
  // 0xFFFFFFFF would wrap to 8 and seem to fit.
  if (embedded > length_ - position_) {
    stopped_ = true;  // runs past the bundle: nothing of it is read
    return false;
  }
  body = data_ + position_;
  length = embedded;
  position_ += embedded;
  return true;
}

std::unique_ptr<ByteStream> MessageFromBody(const unsigned char* body, uint32_t length) {
  auto message = std::make_unique<ByteStream>();
  message->AppendValue<uint32_t>(length);
  message->Append(body, length);
  return message;
}

bool ReadUpdate(ByteStream& in, UpdateHeader& fields) {
  return ReadHandle(in, fields.object) && in.ExtractValue(fields.datasetIndex);
}

bool ReadDelete(ByteStream& in, DOHandle& object) { return ReadHandle(in, object); }

bool ReadAction(ByteStream& in, ActionHeader& fields) {
  return ReadHandle(in, fields.object) && in.ExtractValue(fields.methodId);
}

bool ReadCallOutcome(ByteStream& in, CallOutcomeFields& fields) {
  return in.ExtractValue(fields.callId) && in.ExtractValue(fields.outcome);
}

bool ReadRMCCall(ByteStream& in, RMCCallHeader& fields) {
  return in.ExtractValue(fields.callId) && in.ExtractValue(fields.flags) && ReadHandle(in, fields.source) &&
         ReadHandle(in, fields.target) && in.ExtractValue(fields.methodId);
}

bool ReadRMCResponse(ByteStream& in, uint16_t& callId) { return in.ExtractValue(callId); }

bool ReadFetch(ByteStream& in, FetchFields& fields) {
  return in.ExtractValue(fields.callId) && ReadHandle(in, fields.object) && ReadHandle(in, fields.station);
}

bool ReadEndOfStream(ByteStream& in, DOHandle& station) { return ReadHandle(in, station); }

bool ReadJoinRequest(ByteStream& in, AuthenticationInfo& authentication, JoinData& data) {
  return authentication.Read(in, false) && ReadWireString(in, data.first) && ReadWireString(in, data.second) &&
         in.ExtractValue(data.firstWord) && in.ExtractValue(data.secondWord);
}

// UTF-16 needs the parameter to be present and 0; a missing parameter or any other value gives
// UTF-8.
WireEncoding GetConnectionEncoding() {
  const NamedParameter* encoding = FindNamedParameter(u"ConnectionEncoding");
  return encoding != nullptr && encoding->GetValue() == static_cast<int32_t>(WireEncoding::kUTF16) ? WireEncoding::kUTF16
                                                                                                  : WireEncoding::kUTF8;
}

// In UTF-16 "abc" has 4 units and takes 2 + 8 = 10 bytes, while an empty string has a count of 1
// and so stays distinct from a null one.
bool AppendWireString(ByteStream& out, const String& text, WireEncoding encoding) {
  if (text.IsNull()) return out.AppendValue<uint16_t>(0);
  if (encoding == WireEncoding::kUTF8) return out.AppendString(text);
  const uint32_t units = text.Length() + 1;
  if (units > ByteStream::kMaxStringBytes) return false;
  return out.AppendValue<uint16_t>(static_cast<uint16_t>(units)) &&
         out.Append(text.GetText(), sizeof(char16_t), units);
}

// The text changes only on success, though the count has then been consumed either way.
bool ReadWireString(ByteStream& in, String& text, WireEncoding encoding) {
  uint16_t count = 0;
  if (!in.ExtractValue(count)) return false;
  if (count == 0) {
    text = String();
    return true;
  }
  const uint32_t unit = encoding == WireEncoding::kUTF16 ? sizeof(char16_t) : 1;
  if (uint32_t{count} * unit > BytesLeft(in)) return false;
  if (unit == 1) {
    // One zero unit more than the count, so the text ends even when the sender left its terminator
    // out.
    std::vector<char> bytes(count + 1u, '\0');
    in.Extract(bytes.data(), 1, count);
    text = String(bytes.data());
  } else {
    std::vector<char16_t> units(count + 1u, u'\0');
    in.Extract(units.data(), sizeof(char16_t), count);
    text = String(units.data());
  }
  return true;
}

// The count is checked after it is consumed: with 10 bytes left, at most 5 URLs are accepted. When
// a later URL fails, the list keeps those read so far.
bool ReadURLList(ByteStream& in, URLTexts& urls, WireEncoding encoding) {
  uint32_t count = 0;
  if (!in.ExtractValue(count) || count > BytesLeft(in) / kMinURLBytes) return false;
  urls.clear();
  urls.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    String url;
    if (!ReadWireString(in, url, encoding)) return false;
    urls.push_back(std::move(url));
  }
  return true;
}

// A refusal ends after the flag: the answer is true and the list empty.
bool ReadParticipantsResponse(ByteStream& in, bool& participating, std::vector<URLTexts>& participants,
                              WireEncoding encoding) {
  participants.clear();
  if (!in.ExtractBool(participating)) return false;
  if (!participating) return true;
  uint32_t count = 0;
  if (!in.ExtractValue(count) || count > BytesLeft(in) / kMinURLListBytes) return false;
  participants.resize(count);
  for (URLTexts& urls : participants) {
    if (!ReadURLList(in, urls, encoding)) return false;
  }
  return true;
}

// The count has 16 bits here, not the 32 of the URL lists. With 17 bytes left, at most 2 stations
// are accepted.
bool ReadStationList(ByteStream& in, std::vector<StationEntry>& stations, WireEncoding encoding) {
  stations.clear();
  uint16_t count = 0;
  if (!in.ExtractValue(count) || count > BytesLeft(in) / kMinStationEntryBytes) return false;
  stations.resize(count);
  for (StationEntry& entry : stations) {
    if (!ReadHandle(in, entry.station) || !ReadURLList(in, entry.urls, encoding)) return false;
  }
  return true;
}

bool AppendQBuffer(ByteStream& out, const qBuffer& queue) {
  if (queue.GetSize() > kMaxQBufferBytes) {
    if (EventLog::GetInstance().Passes(kLogError)) Corvane::Trace(kLogError, "%s", "The size of a qBuffer exceeds 16 bits.");
    return false;
  }
  // The check above keeps this cast from losing bits.
  const auto size = static_cast<uint16_t>(queue.GetSize());
  return out.AppendValue<uint16_t>(size) && out.Append(queue.GetData(), size);
}

}  // namespace Corvane
