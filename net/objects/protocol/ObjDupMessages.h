#pragma once
// The object-duplication messages on the wire: a 32-bit body length, the type byte, the
// type's fields and, once framed for sending, a checksum byte over everything before it.
// Builders open a message (length placeholder and type, plus the leading fields the
// builder knows); the caller appends the rest. Readers take the fields of a received
// message after its type byte and answer false for one that is short or whose counts
// could not be held by the bytes left: nothing of such a message may be applied.
//
//   std::unique_ptr<Corvane::ByteStream> update = Corvane::NewUpdate(handle, 2);
//   ...                                                        // the dataset's fields
//   Corvane::Buffer* frame = Corvane::FrameMessage(*update);   // length and checksum
//
//   if (Corvane::OpenReceived(*buffer) != Corvane::ReceivedFrame::kValid) return;
//   Corvane::ByteStream in(buffer);
//   in.Seek(Corvane::kMessageTypeOffset);

#include <cstdint>
#include <memory>
#include <vector>

#include "net/kit/objects/DOHandle.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/text/String.h"

namespace Corvane {

class AuthenticationInfo;
class Buffer;
struct JoinData;
class RMCContext;
class qBuffer;

/// The message types.
enum MessageType : uint8_t {
  kMessageJoinRequest = 0,
  kMessageJoinResponse = 1,
  kMessageUpdate = 2,
  kMessageDelete = 4,
  kMessageAction = 5,
  kMessageCallOutcome = 8,
  kMessageRMCCall = 10,
  kMessageRMCResponse = 11,
  kMessageFetch = 13,
  kMessageBundle = 15,
  kMessageDOProtocol = 16,
  kMessageParticipantsRequest = 20,
  kMessageParticipantsResponse = 21,
  kMessageIgnored = 254,
  kMessageEndOfStream = 255,
};

/// Where the type byte lies in a message: after the 4-byte length.
constexpr uint32_t kMessageTypeOffset = 4;
/// The capacity of a framed copy.
constexpr uint32_t kFrameCapacity = 1024;
/// JOIN_RESPONSE: the welcome, and the redirection to the session master.
constexpr uint8_t kJoinWelcome = 1;
constexpr uint8_t kJoinRedirect = 2;
/// The longest redirection URL, its terminator counted.
constexpr uint32_t kMaxRedirectURLBytes = 256;
/// RMC_CALL flag bits the receiver reads.
constexpr uint32_t kCallFlagNoResponse = 0x4;
constexpr uint32_t kCallFlagMasterOnly = 0x40;
constexpr uint32_t kCallFlagAuthorityOnly = 0x80;

std::unique_ptr<ByteStream> NewMessage(uint8_t type);
std::unique_ptr<ByteStream> NewUpdate(DOHandle object, uint8_t datasetIndex);
std::unique_ptr<ByteStream> NewDelete(DOHandle object);
std::unique_ptr<ByteStream> NewAction(DOHandle object, uint16_t methodId);
std::unique_ptr<ByteStream> NewCallOutcome(uint16_t callId, uint32_t outcome);
/// The response header; the outcome and return values follow.
std::unique_ptr<ByteStream> NewRMCResponse(uint16_t callId);
/// Registers the call (its call id) and writes its header; null when no id is free.
std::unique_ptr<ByteStream> NewRMCCall(RMCContext& call);
/// A fetch by the local station of a call registered already.
std::unique_ptr<ByteStream> NewFetch(uint16_t callId, DOHandle object);
std::unique_ptr<ByteStream> NewDoProtocolMessage();
/// JOIN_REQUEST: the authentication record (with the protocol's flags as its option
/// mask), then the DOCore's join data.
std::unique_ptr<ByteStream> NewJoinRequest(AuthenticationInfo& authentication, const JoinData& data);
/// JOIN_RESPONSE: the response byte and, for response 2, the session master's URL (at
/// most kMaxRedirectURLBytes); null when that URL is too long.
std::unique_ptr<ByteStream> NewJoinResponse(uint8_t response, const String& masterURL = String());
std::unique_ptr<ByteStream> NewParticipantsRequest();

/// A copy of the message ready for an end point: its length field filled, the checksum
/// appended. The caller owns the one reference.
Buffer* FrameMessage(ByteStream& message);

/// Appends an embedded message to a bundle (its type byte first when the bundle is empty).
void AddToBundle(ByteStream& bundle, ByteStream& message);
/// Ends the bundle with its zero length.
void CloseBundle(ByteStream& bundle);

/// What a received stream payload is.
enum class ReceivedFrame { kValid, kBadChecksum, kTooShort };
/// Checks and strips the checksum and rewrites the length field from the bytes received.
ReceivedFrame OpenReceived(Buffer& buffer);

/// The messages embedded in a received bundle, in order. Reading stops at the zero length,
/// at the end of the bytes, or at an embedded length that runs past them: the messages
/// wholly inside are still read, and nothing beyond the received bytes.
class BundleReader {
 public:
  /// Reads the bundle's body from the stream's position (after its type byte).
  explicit BundleReader(ByteStream& bundle);
  /// The next embedded body (starting with its type byte); false at the end.
  bool Next(const unsigned char*& body, uint32_t& length);
  /// True when the bundle ended at its zero length, within its bytes.
  bool IsClosed() const { return closed_; }

 private:
  const unsigned char* data_;
  uint32_t length_;
  uint32_t position_;
  bool closed_ = false;
  bool stopped_ = false;
};
/// The bytes between the stream's position and its end.
uint32_t BytesLeft(ByteStream& in);
/// A message of its own for an embedded body: length placeholder, then the body.
std::unique_ptr<ByteStream> MessageFromBody(const unsigned char* body, uint32_t length);

/// Fields after the type byte.
struct UpdateHeader {
  DOHandle object;
  uint8_t datasetIndex = 0;
};
struct ActionHeader {
  DOHandle object;
  uint16_t methodId = 0;
};
struct CallOutcomeFields {
  uint16_t callId = 0;
  uint32_t outcome = 0;
};
struct RMCCallHeader {
  uint16_t callId = 0;
  uint32_t flags = 0;
  DOHandle source;
  DOHandle target;
  uint16_t methodId = 0;
};
struct FetchFields {
  uint16_t callId = 0;
  DOHandle object;
  DOHandle station;
};
/// A station's URLs as texts.
using URLTexts = std::vector<String>;

bool ReadUpdate(ByteStream& in, UpdateHeader& fields);
bool ReadDelete(ByteStream& in, DOHandle& object);
bool ReadAction(ByteStream& in, ActionHeader& fields);
bool ReadCallOutcome(ByteStream& in, CallOutcomeFields& fields);
bool ReadRMCCall(ByteStream& in, RMCCallHeader& fields);
/// The call id; the outcome and return values follow.
bool ReadRMCResponse(ByteStream& in, uint16_t& callId);
bool ReadFetch(ByteStream& in, FetchFields& fields);
bool ReadEndOfStream(ByteStream& in, DOHandle& station);
bool ReadJoinRequest(ByteStream& in, AuthenticationInfo& authentication, JoinData& data);
/// How strings travel: the kit parameter "ConnectionEncoding" (1 UTF-8, 0 UTF-16).
enum class WireEncoding { kUTF16 = 0, kUTF8 = 1 };
WireEncoding GetConnectionEncoding();
/// A uint32 URL count and that many URLs.
bool ReadURLList(ByteStream& in, URLTexts& urls, WireEncoding encoding = GetConnectionEncoding());
/// GET_PARTICIPANTS_RESPONSE: whether the master takes participants and, when it does,
/// their URL lists.
bool ReadParticipantsResponse(ByteStream& in, bool& participating, std::vector<URLTexts>& participants,
                              WireEncoding encoding = GetConnectionEncoding());
/// JOIN_RESPONSE's station list: a uint16 count, then per station its handle and URLs.
struct StationEntry {
  DOHandle station;
  URLTexts urls;
};
bool ReadStationList(ByteStream& in, std::vector<StationEntry>& stations,
                     WireEncoding encoding = GetConnectionEncoding());

/// A string as its 16-bit count of units (the terminator counted) and its units; a null
/// string is a count of 0.
bool AppendWireString(ByteStream& out, const String& text, WireEncoding encoding = GetConnectionEncoding());
bool ReadWireString(ByteStream& in, String& text, WireEncoding encoding = GetConnectionEncoding());
/// A byte queue as its 16-bit count and bytes; one longer than 65535 bytes is logged and
/// refused, and nothing is written.
bool AppendQBuffer(ByteStream& out, const qBuffer& queue);

}  // namespace Corvane
