// Reads any stream payload as an object-duplication message: the frame check, then the
// fields of its type with the readers the receiver uses (bundles split and each embedded
// message read the same way, URL and station lists, participant lists, strings in both
// connection encodings).
// No crash, no hang, no access beyond the received bytes; a reader that accepts a list
// holds exactly the count it read.
//
// Input: the received bytes. The first byte picks whether a valid checksum is appended
// (so most inputs get past the frame check) and the string encoding.

#include <cstdint>
#include <vector>

#include "fuzz/net/DiscardedEventLog.h"
#include "net/kit/log/Log.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/protocol/ObjDupMessages.h"

namespace {

constexpr uint8_t kAppendChecksum = 1;
constexpr uint8_t kUseUTF16 = 2;
/// Bundles may hold bundles; the receiver queues each as a message of its own, so the
/// depth here only bounds the work per input.
constexpr int kMaxDepth = 4;

void ReadMessage(Corvane::ByteStream& in, Corvane::WireEncoding encoding, int depth);

void ReadFields(Corvane::ByteStream& in, uint8_t type, Corvane::WireEncoding encoding, int depth) {
  switch (type) {
    case Corvane::kMessageJoinResponse: {
      uint8_t response = 0;
      uint32_t first = 0;
      uint32_t second = 0;
      std::vector<Corvane::StationEntry> stations;
      if (in.ExtractValue(response) && response == 1 && in.ExtractValue(first) && in.ExtractValue(second)) {
        Corvane::ReadStationList(in, stations);
      } else if (response == 2) {
        Corvane::String url;
        Corvane::ReadWireString(in, url, Corvane::WireEncoding::kUTF8);
      }
      break;
    }
    case Corvane::kMessageUpdate: {
      Corvane::UpdateHeader fields;
      Corvane::ReadUpdate(in, fields);
      break;
    }
    case Corvane::kMessageDelete:
    case Corvane::kMessageEndOfStream: {
      Corvane::DOHandle handle;
      Corvane::ReadDelete(in, handle);
      break;
    }
    case Corvane::kMessageAction: {
      Corvane::ActionHeader fields;
      Corvane::ReadAction(in, fields);
      break;
    }
    case Corvane::kMessageCallOutcome: {
      Corvane::CallOutcomeFields fields;
      Corvane::ReadCallOutcome(in, fields);
      break;
    }
    case Corvane::kMessageRMCCall: {
      Corvane::RMCCallHeader fields;
      Corvane::ReadRMCCall(in, fields);
      break;
    }
    case Corvane::kMessageRMCResponse: {
      uint16_t callId = 0;
      uint32_t outcome = 0;
      if (Corvane::ReadRMCResponse(in, callId)) in.ExtractValue(outcome);
      break;
    }
    case Corvane::kMessageFetch: {
      Corvane::FetchFields fields;
      Corvane::ReadFetch(in, fields);
      break;
    }
    case Corvane::kMessageBundle: {
      Corvane::BundleReader bundle(in);
      const unsigned char* body = nullptr;
      uint32_t length = 0;
      while (bundle.Next(body, length)) {
        if (depth >= kMaxDepth) continue;
        auto embedded = Corvane::MessageFromBody(body, length);
        ReadMessage(*embedded, encoding, depth + 1);
      }
      break;
    }
    case Corvane::kMessageParticipantsRequest: {
      Corvane::URLTexts urls;
      uint32_t count = 0;
      const uint32_t start = in.GetPosition();
      in.ExtractValue(count);
      in.Seek(start);
      if (Corvane::ReadURLList(in, urls, encoding) && urls.size() != count) __builtin_trap();
      break;
    }
    case Corvane::kMessageParticipantsResponse: {
      bool participating = false;
      std::vector<Corvane::URLTexts> participants;
      Corvane::ReadParticipantsResponse(in, participating, participants, encoding);
      break;
    }
    default:
      break;
  }
}

void ReadMessage(Corvane::ByteStream& in, Corvane::WireEncoding encoding, int depth) {
  if (!in.Seek(Corvane::kMessageTypeOffset)) return;
  uint8_t type = 0;
  if (!in.ExtractValue(type)) return;
  ReadFields(in, type, encoding, depth);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    fuzz_net::DiscardEventLog();
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  auto* buffer = new Corvane::Buffer;
  buffer->Write(data + 1, static_cast<uint32_t>(size - 1));
  if ((mode & kAppendChecksum) != 0) buffer->AppendChecksum(0);
  if (Corvane::OpenReceived(*buffer) == Corvane::ReceivedFrame::kValid) {
    Corvane::ByteStream in(buffer);
    ReadMessage(in, (mode & kUseUTF16) != 0 ? Corvane::WireEncoding::kUTF16 : Corvane::WireEncoding::kUTF8, 0);
  }
  buffer->Release();
  return 0;
}
