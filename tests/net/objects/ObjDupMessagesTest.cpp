// Object-duplication messages on the wire: each builder's fields read back by its reader,
// the frame's length and checksum, received frames checked and their length trusted from
// the bytes, bundles split in order and cut where an embedded length runs past the end,
// counts from the wire that the bytes left cannot hold refused, strings in both
// connection encodings, and a byte queue too long for its count refused.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/qBuffer.h"
#include "net/objects/protocol/ObjDupMessages.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

using Corvane::Buffer;
using Corvane::ByteStream;

/// A stream over bytes, read from the given position.
struct Received {
  // The new buffer starts with this function's reference. The stream holds its own, so releasing
  // here leaves the stream as the buffer's keeper.
  explicit Received(const std::vector<unsigned char>& bytes, uint32_t position = 0) {
    auto* buffer = new Buffer;
    buffer->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream = std::make_unique<ByteStream>(buffer);
    buffer->Release();
    stream->Seek(position);
  }
  std::unique_ptr<ByteStream> stream;
};

// Copies the bytes, so they can still be compared or edited after the buffer is released.
std::vector<unsigned char> BytesOf(Buffer& buffer) {
  return std::vector<unsigned char>(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}

/// Reads a message's type byte and leaves the stream at its fields.
uint8_t TypeOf(ByteStream& message) {
  // The type byte stands behind the four length bytes of the message.
  message.Seek(Corvane::kMessageTypeOffset);
  uint8_t type = 0;
  message.ExtractValue(type);
  return type;
}

// Each message is checked in two steps that depend on each other: TypeOf moves the stream to the
// first field, and the matching reader goes on from there.
TEST(ObjDupMessagesTest, EachBuilderWritesTheFieldsItsReaderReadsBack) {
  const DOHandle object = DOHandle::Make(kThingClass, 5);
  auto update = Corvane::NewUpdate(object, 3);
  auto remove = Corvane::NewDelete(object);
  auto action = Corvane::NewAction(object, 12);
  auto outcome = Corvane::NewCallOutcome(40, 0x80060004u);
  auto response = Corvane::NewRMCResponse(41);
  auto fetch = Corvane::NewFetch(42, object);

  ASSERT_EQ(TypeOf(*update), Corvane::kMessageUpdate);
  Corvane::UpdateHeader updated;
  ASSERT_TRUE(Corvane::ReadUpdate(*update, updated));
  EXPECT_EQ(updated.object, object);
  EXPECT_EQ(updated.datasetIndex, 3);

  ASSERT_EQ(TypeOf(*remove), Corvane::kMessageDelete);
  DOHandle removed;
  ASSERT_TRUE(Corvane::ReadDelete(*remove, removed));
  EXPECT_EQ(removed, object);

  ASSERT_EQ(TypeOf(*action), Corvane::kMessageAction);
  Corvane::ActionHeader acted;
  ASSERT_TRUE(Corvane::ReadAction(*action, acted));
  EXPECT_EQ(acted.methodId, 12);

  ASSERT_EQ(TypeOf(*outcome), Corvane::kMessageCallOutcome);
  Corvane::CallOutcomeFields told;
  ASSERT_TRUE(Corvane::ReadCallOutcome(*outcome, told));
  EXPECT_EQ(told.callId, 40);
  EXPECT_EQ(told.outcome, 0x80060004u);

  ASSERT_EQ(TypeOf(*response), Corvane::kMessageRMCResponse);
  uint16_t answered = 0;
  ASSERT_TRUE(Corvane::ReadRMCResponse(*response, answered));
  EXPECT_EQ(answered, 41);

  ASSERT_EQ(TypeOf(*fetch), Corvane::kMessageFetch);
  Corvane::FetchFields fetched;
  ASSERT_TRUE(Corvane::ReadFetch(*fetch, fetched));
  EXPECT_EQ(fetched.callId, 42);
  EXPECT_EQ(fetched.object, object);
  // NewFetch was given no station; it fills in the local one as the asker.
  EXPECT_EQ(fetched.station, Corvane::DOCore::GetLocalStation());

  EXPECT_EQ(TypeOf(*Corvane::NewDoProtocolMessage()), Corvane::kMessageDOProtocol);
  EXPECT_EQ(TypeOf(*Corvane::NewParticipantsRequest()), Corvane::kMessageParticipantsRequest);
  // Every field was read and nothing more is there.
  for (ByteStream* m : {update.get(), remove.get(), action.get(), outcome.get(), response.get(), fetch.get()}) {
    // One more read has to fail. It would succeed if a builder wrote a byte its reader doesn't
    // know about.
    uint8_t more = 0;
    EXPECT_FALSE(m->ExtractValue(more));
  }
}

TEST(ObjDupMessagesTest, AFrameCarriesItsBodyLengthAndChecksumAndAReceivedOneIsCheckedAndCorrected) {
  auto outcome = Corvane::NewCallOutcome(7, 0x00060001u);
  // The returned frame belongs to the caller, who releases it. Its bytes are copied into sent
  // because each case below starts from them.
  Buffer* frame = Corvane::FrameMessage(*outcome);
  const std::vector<unsigned char> sent = BytesOf(*frame);
  // 4 length bytes, the type, 2 + 4 field bytes, the checksum.
  ASSERT_EQ(sent.size(), 12u);
  // The length is little-endian and counts neither itself nor the checksum: 1 type byte + 2 for
  // the call id + 4 for the outcome = 7, while the whole frame is 4 + 7 + 1 = 12 bytes.
  EXPECT_EQ((std::vector<unsigned char>(sent.begin(), sent.begin() + 4)), (std::vector<unsigned char>{7, 0, 0, 0}));
  EXPECT_TRUE(frame->VerifyChecksum(0));
  frame->Release();

  // Each case edits its own copy of the sent frame and names the verdict OpenReceived has to give.
  struct Case {
    const char* what;
    std::function<void(std::vector<unsigned char>&)> change;
    Corvane::ReceivedFrame expected;
  };
  // The cases also fix the order of the checks. The bytes 1, 2, 3, 6 carry a matching checksum and
  // so get as far as the length check, which finds them too short. An empty buffer has no checksum
  // to match and fails on that first.
  const Case cases[] = {
      {"as sent", [](std::vector<unsigned char>&) {}, Corvane::ReceivedFrame::kValid},
      {"a length that lies", [](std::vector<unsigned char>& b) {
         // The false length changes the summed bytes, so the old checksum is dropped and a new one
         // is computed over the remaining 11 bytes. Otherwise the frame would be refused for its
         // checksum and the length would not be reached.
         b[0] = 0xFF;
         b.pop_back();
         Buffer summed;
         summed.Write(b.data(), static_cast<uint32_t>(b.size()));
         b.push_back(summed.ComputeChecksum(summed.GetLength(), 0));
       },
       Corvane::ReceivedFrame::kValid},
      {"a flipped byte", [](std::vector<unsigned char>& b) { b[6] ^= 1; }, Corvane::ReceivedFrame::kBadChecksum},
      {"three bytes and a checksum", [](std::vector<unsigned char>& b) { b = {1, 2, 3, 6}; },
       Corvane::ReceivedFrame::kTooShort},
      {"nothing", [](std::vector<unsigned char>& b) { b.clear(); }, Corvane::ReceivedFrame::kBadChecksum},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> bytes = sent;
    c.change(bytes);
    auto* buffer = new Buffer;
    buffer->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(Corvane::OpenReceived(*buffer), c.expected);
    if (c.expected == Corvane::ReceivedFrame::kValid) {
      // The checksum is gone and the length is what arrived.
      EXPECT_EQ(buffer->GetLength(), 11u);
      EXPECT_EQ(buffer->GetData()[0], 7);
    }
    buffer->Release();
  }
}

TEST(ObjDupMessagesTest, ABundleYieldsItsMessagesInOrderAndStopsWhereItsBytesEnd) {
  ByteStream bundle;
  const DOHandle object = DOHandle::Make(kThingClass, 5);
  auto first = Corvane::NewDelete(object);
  auto second = Corvane::NewCallOutcome(3, 0x80060006u);
  auto third = Corvane::NewAction(object, 4);
  // Each message goes in as a four-byte length followed by its body, which starts with the type
  // byte. CloseBundle ends the row with a length of zero.
  for (ByteStream* m : {first.get(), second.get(), third.get()}) Corvane::AddToBundle(bundle, *m);
  Corvane::CloseBundle(bundle);
  const std::vector<unsigned char> whole = BytesOf(*bundle.GetBuffer());

  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    std::vector<uint8_t> types;
    bool closed;
  };
  std::vector<unsigned char> pastTheEnd = whole;
  pastTheEnd.resize(pastTheEnd.size() - 4);      // no zero length
  // With the closing length gone, the last 7 bytes are the third body (1 type, 4 handle, 2 method
  // id) and the 4 before them its length. This sets the low byte of that length to 64, although 7
  // bytes remain.
  pastTheEnd[pastTheEnd.size() - 7 - 4] = 0x40;  // the third's length runs past the end
  // The types follow the order of adding: 4 is the deletion, 8 the call outcome, 5 the action. A
  // missing or cut closing length loses no message; it just leaves the bundle not closed.
  const Case cases[] = {
      {"closed", whole, {4, 8, 5}, true},
      {"without its zero length", std::vector<unsigned char>(whole.begin(), whole.end() - 4), {4, 8, 5}, false},
      {"cut inside the last length", std::vector<unsigned char>(whole.begin(), whole.end() - 2), {4, 8, 5}, false},
      {"an embedded length past the end", pastTheEnd, {4, 8}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reading starts behind the bundle's own type byte, at the first embedded length.
    Received in(c.bytes, Corvane::kMessageTypeOffset + 1);
    Corvane::BundleReader reader(*in.stream);
    std::vector<uint8_t> types;
    const unsigned char* body = nullptr;
    uint32_t length = 0;
    while (reader.Next(body, length)) {
      // A body holds at least its type byte, which the next line reads; a length of zero ends the
      // bundle instead.
      ASSERT_GE(length, 1u);
      types.push_back(body[0]);
      // The embedded body becomes a message of its own, with the type back at the usual offset, so
      // the ordinary readers can take it.
      auto message = Corvane::MessageFromBody(body, length);
      EXPECT_EQ(TypeOf(*message), body[0]);
    }
    EXPECT_EQ(types, c.types);
    EXPECT_EQ(reader.IsClosed(), c.closed);
    // Once Next has returned false it keeps doing so, whether the bundle was closed or cut.
    EXPECT_FALSE(reader.Next(body, length));
  }
}

TEST(ObjDupMessagesTest, CountsTheBytesLeftCannotHoldMakeTheMessageInvalid) {
  // Lays out each value as four bytes, lowest first, as the wire has them.
  auto words = [](std::initializer_list<uint32_t> values) {
    std::vector<unsigned char> bytes;
    for (uint32_t v : values) {
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    return bytes;
  };
  Corvane::URLTexts urls;
  EXPECT_FALSE(Corvane::ReadURLList(*Received(words({0xFFFFFFFFu})).stream, urls));
  // A string takes at least its two-byte count, so the 4 bytes after the list's count hold 2
  // strings at most, and 3 is refused before any is read.
  EXPECT_FALSE(Corvane::ReadURLList(*Received(words({3, 0})).stream, urls));  // room for 2 at most
  EXPECT_TRUE(urls.empty());

  bool participating = false;
  std::vector<Corvane::URLTexts> participants;
  std::vector<unsigned char> response = {1};
  // The leading 1 is the participating flag, then comes the count. 0x40000000 times 4 is 2^32,
  // which wraps to 0 in 32 bits, so a check that multiplied in that width would let this count
  // pass.
  for (unsigned char b : words({0x40000000u, 0})) response.push_back(b);
  EXPECT_FALSE(Corvane::ReadParticipantsResponse(*Received(response).stream, participating, participants));
  EXPECT_TRUE(participants.empty());

  std::vector<Corvane::StationEntry> stations;
  // The station count has two bytes, here 65535, while the four bytes left hold no more than one
  // handle.
  EXPECT_FALSE(Corvane::ReadStationList(*Received({0xFF, 0xFF, 1, 2, 3, 4}).stream, stations));
  EXPECT_TRUE(stations.empty());

  // Well-formed lists read whole.
  ByteStream list;
  // A station list is a two-byte count, then for each station its handle, a four-byte URL count
  // and the URLs.
  list.AppendValue<uint16_t>(2);
  for (uint32_t station : {StationHandle(2).GetValue(), StationHandle(3).GetValue()}) {
    list.AppendValue<uint32_t>(station);
    list.AppendValue<uint32_t>(1);
    Corvane::AppendWireString(list, Corvane::String("prudp:/address=127.0.0.1;port=9103"));
  }
  // Appending doesn't move the read position, so the list is read from its start without a seek.
  ASSERT_TRUE(Corvane::ReadStationList(list, stations));
  ASSERT_EQ(stations.size(), 2u);
  EXPECT_EQ(stations[1].station, StationHandle(3));
  ASSERT_EQ(stations[1].urls.size(), 1u);
  EXPECT_EQ(stations[1].urls[0], Corvane::String("prudp:/address=127.0.0.1;port=9103"));
}

TEST(ObjDupMessagesTest, StringsFollowTheConnectionEncodingAndANullStringIsACountOfZero) {
  EXPECT_EQ(Corvane::GetConnectionEncoding(), Corvane::WireEncoding::kUTF8);  // the kit's default
  for (Corvane::WireEncoding encoding : {Corvane::WireEncoding::kUTF8, Corvane::WireEncoding::kUTF16}) {
    SCOPED_TRACE(static_cast<int>(encoding));
    // The second letter takes two bytes in UTF-8 but one unit in UTF-16, so the two encodings give
    // different counts for the same text.
    const Corvane::String text(u"h\u00e9");
    ByteStream out;
    ASSERT_TRUE(Corvane::AppendWireString(out, text, encoding));
    ASSERT_TRUE(Corvane::AppendWireString(out, Corvane::String(), encoding));
    // UTF-8: 3 bytes and the zero; UTF-16: 2 units and the zero.
    uint16_t count = 0;
    // The count is the first thing written, in two bytes. It counts bytes for UTF-8 (1 + 2 + 1 =
    // 4) and units for UTF-16 (2 + 1 = 3), the closing zero included in both.
    std::memcpy(&count, out.GetBuffer()->GetData(), 2);
    EXPECT_EQ(count, encoding == Corvane::WireEncoding::kUTF8 ? 4 : 3);
    Corvane::String read;
    // Starts out non-null, so the null seen afterwards can only come from the read.
    Corvane::String null(u"x");
    ASSERT_TRUE(Corvane::ReadWireString(out, read, encoding));
    ASSERT_TRUE(Corvane::ReadWireString(out, null, encoding));
    EXPECT_EQ(read, text);
    EXPECT_TRUE(null.IsNull());
    // A count beyond the bytes reads nothing.
    Received cut({9, 0, 'a'});
    // The count asks for 9 and one byte follows. The read has to fail in both encodings, whether
    // the 9 means bytes or units.
    EXPECT_FALSE(Corvane::ReadWireString(*cut.stream, read, encoding));
  }
}

TEST(ObjDupMessagesTest, AByteQueueTooLongForItsCountIsRefusedWithNothingWritten) {
  // 0x10000 bytes is one more than a two-byte count can express; the largest that fits is 0xFFFF.
  const std::vector<unsigned char> bytes(0x10000, 1);
  for (size_t size : {size_t{0}, size_t{0xFFFF}, size_t{0x10000}}) {
    SCOPED_TRACE(size);
    Corvane::qBuffer queue(0, 0);
    queue.Append(bytes.data(), size);
    ByteStream out;
    const bool fits = size <= 0xFFFF;
    EXPECT_EQ(Corvane::AppendQBuffer(out, queue), fits);
    // A queue that fits takes its size plus the two count bytes, so an empty one still writes 2. A
    // refused one leaves no count behind either, and the stream stays usable for other values.
    EXPECT_EQ(out.GetBuffer()->GetLength(), fits ? size + 2 : 0u);
  }
}

}  // namespace
}  // namespace objects_test
