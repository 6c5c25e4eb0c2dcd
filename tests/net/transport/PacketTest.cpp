/*
 * Checks the wire format of PRUDP packets by serialising a PacketOut to bytes and extracting those
 * bytes, intact or damaged, into a PacketIn. Both directions consult the settings of the stream
 * type, which are shared state: bundling adds a payload size, and a cipher, a compression or
 * another checksum base changes what is written and what is accepted. A test therefore changes the
 * settings between writing and reading to play two ends that disagree. Readiness, datagram
 * sharing, trace lines and the acknowledgement timer are covered at the end, the timed ones with a
 * hand-driven clock.
 */
#include "net/transport/packets/PacketIn.h"
#include "net/transport/packets/PacketOut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/kit/errors/LastError.h"
#include "net/kit/log/Log.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/time/KitClock.h"
#include "net/transport/ciphers/TwofishEncryption.h"
#include "net/transport/compression/ZLibCompression.h"
#include "net/transport/streams/StreamSettings.h"
#include "tests/net/kit/ManualTimeSource.h"
#include "tests/net/kit/RecordingLogDevice.h"
#include "tests/net/transport/BufferBytes.h"

namespace {

using Corvane::Buffer;
using Corvane::ByteStream;
using Corvane::PacketIn;
using Corvane::PacketOut;
using Corvane::StreamSettings;
using transport_test::Bytes;
using transport_test::Fill;

constexpr uint32_t kType = Corvane::kStreamTypeGame;
// The high four bits of a port byte hold the stream type and the low four the port number, so
// adding 1 gives the next port of the same type.
constexpr uint8_t kPort = kType << 4 | 1;
const std::string kPacketHexKey = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";

// Gives the stream type its default settings back after each case.
class PacketTest : public ::testing::Test {
 protected:
  ~PacketTest() override { Settings() = StreamSettings(); }
  static StreamSettings& Settings() { return StreamSettings::ForType(kType); }

  // A packet of the test's stream type, with every header field set.
  static PacketOut* Make(uint8_t type, uint8_t flags, const std::vector<uint8_t>& payload) {
    // An empty list becomes a null buffer, so these tests also cover packets built without any
    // payload.
    Buffer* buffer = nullptr;
    if (!payload.empty()) {
      buffer = new Buffer(16);
      Fill(*buffer, payload);
    }
    auto* packet = new PacketOut(nullptr, type, flags, buffer);
    // The packet keeps its own hold on the payload, so the local reference can go.
    if (buffer != nullptr) buffer->Release();
    packet->SetSource(kPort);
    packet->SetDestination(kPort + 1);
    packet->SetSessionId(3);
    packet->SetSignature(0x11223344u);
    packet->SetSequenceId(17);
    // Only the type's own field is set: a packet's other one stays zero, as the contexts of
    // both ends expect.
    if (type == Corvane::kPacketSYN || type == Corvane::kPacketCONNECT) packet->SetConnectionSignature(0xA1B2C3D4u);
    if (type == Corvane::kPacketDATA) packet->SetPartNumber(2);
    return packet;
  }

  // Serialises into a new stream each time, so one packet can be written repeatedly and the
  // results compared.
  static std::vector<uint8_t> Write(PacketOut& packet) {
    ByteStream out;
    EXPECT_TRUE(packet.Serialize(out));
    return Bytes(*out.GetBuffer());
  }

  // Reads one packet from the front of the bytes; false when it is dropped.
  static bool Read(const std::vector<uint8_t>& bytes, PacketIn& packet, uint32_t& end) {
    Buffer* datagram = new Buffer(16);
    Fill(*datagram, bytes);
    ByteStream in(datagram);
    // The stream keeps the datagram alive from here on, which is why its length can still be read
    // after the extraction.
    datagram->Release();
    // The address shows up in the log lines about dropped packets, where the malformed packet test
    // looks for it.
    packet.SetPeerAddress(Corvane::InetAddress(u"10.1.2.3", 3074));
    const bool read = packet.Extract(in, end);
    EXPECT_EQ(datagram->GetLength(), bytes.size());  // the datagram keeps its length
    return read;
  }

  static void UseTwofish(Corvane::TwofishEncryption& twofish) {
    // Hands over the characters of the key text as they stand.
    ASSERT_TRUE(twofish.SetKey(Corvane::Key(reinterpret_cast<const uint8_t*>(kPacketHexKey.data()),
                                            static_cast<uint32_t>(kPacketHexKey.size()))));
    // The settings hold a bare pointer, so the cipher must outlive the reads and writes made with
    // it.
    Settings().encryption = &twofish;
  }
};

TEST_F(PacketTest, AnEmptyDataPacketOfABundlingTypeIs14BytesAndReadsBack) {
  // With bundling on, Serialize adds the size flag and a two-byte payload size, even when the
  // payload is empty.
  Settings().bundling.Enable(0);
  PacketOut* data = Make(Corvane::kPacketDATA, Corvane::FLAG_RELIABLE, {});
  const std::vector<uint8_t> bytes = Write(*data);
  ASSERT_EQ(bytes.size(), 14u);
  EXPECT_EQ(bytes[2], Corvane::kPacketDATA | Corvane::FLAG_RELIABLE | Corvane::FLAG_HAS_SIZE);
  // The layout is source, destination, type with flags, session id, four signature bytes, two
  // sequence bytes, part number and two size bytes, with multi-byte values low byte first. That
  // makes 13, and the checksum is the fourteenth byte.
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 13)),
            (std::vector<uint8_t>{kPort, kPort + 1, bytes[2], 3, 0x44, 0x33, 0x22, 0x11, 17, 0, 2, 0, 0}));
  EXPECT_TRUE(data->HasFlag(Corvane::FLAG_HAS_SIZE));  // the flag stays set on the packet

  auto* in = new PacketIn;
  uint32_t end = 0;
  ASSERT_TRUE(Read(bytes, *in, end));
  EXPECT_EQ(end, 14u);
  EXPECT_EQ(in->GetType(), Corvane::kPacketDATA);
  EXPECT_EQ(in->GetSessionId(), 3);
  EXPECT_EQ(in->GetSignature(), 0x11223344u);
  EXPECT_EQ(in->GetSequenceId(), 17);
  EXPECT_EQ(in->GetPartNumber(), 2);
  EXPECT_EQ(in->GetConnectionSignature(), 0u);  // DATA carries none
  EXPECT_EQ(in->GetPayload()->GetLength(), 0u);
  in->Release();
  data->Release();
}

TEST_F(PacketTest, HeaderFieldsByTypeAndTheRawException) {
  PacketOut* syn = Make(Corvane::kPacketSYN, Corvane::FLAG_ACK_WANTED, {});
  const std::vector<uint8_t> synBytes = Write(*syn);
  ASSERT_EQ(synBytes.size(), 15u);  // 10, the connection signature, the checksum
  EXPECT_EQ((std::vector<uint8_t>(synBytes.begin() + 10, synBytes.begin() + 14)),
            (std::vector<uint8_t>{0xD4, 0xC3, 0xB2, 0xA1}));
  Buffer checked(16);
  Fill(checked, std::vector<uint8_t>(synBytes.begin(), synBytes.begin() + 14));
  // The checksum runs over everything before it, here 14 bytes, and starts from the stream type's
  // base.
  EXPECT_EQ(synBytes[14], checked.ComputeChecksum(14, Corvane::kStreamChecksumBase));
  PacketOut* ping = Make(Corvane::kPacketPING, 0, {});
  EXPECT_EQ(Write(*ping).size(), 11u);
  // A PING is 11 bytes as written, the 10 common ones and the checksum, but GetSize reports 18
  // more. A RAW packet below reports exactly its payload.
  EXPECT_EQ(ping->GetSize(), 29u);

  PacketOut* raw = Make(Corvane::kPacketRAW, Corvane::FLAG_RELIABLE, {9, 8, 7});
  Settings().bundling.Enable(0);  // no size, no checksum all the same
  EXPECT_EQ(Write(*raw), (std::vector<uint8_t>{9, 8, 7}));
  EXPECT_EQ(raw->GetSize(), 3u);
  EXPECT_FALSE(raw->HasFlag(Corvane::FLAG_HAS_SIZE));
  for (PacketOut* p : {syn, ping, raw}) p->Release();
}

TEST_F(PacketTest, TwoPacketsInOneDatagramAreReadOneAfterTheOther) {
  Settings().bundling.Enable(0);
  PacketOut* first = Make(Corvane::kPacketDATA, 0, {1, 2, 3});
  PacketOut* second = Make(Corvane::kPacketCONNECT, 0, {4, 5});
  std::vector<uint8_t> datagram = Write(*first);
  // 17 bytes: 10 common, the part number, two for the size, three of payload and the checksum. The
  // stored size is what lets the reader find where the first packet ends.
  const size_t firstLength = datagram.size();
  const std::vector<uint8_t> secondBytes = Write(*second);
  datagram.insert(datagram.end(), secondBytes.begin(), secondBytes.end());

  auto* in = new PacketIn;
  uint32_t end = 0;
  ASSERT_TRUE(Read(datagram, *in, end));
  EXPECT_EQ(end, firstLength);
  EXPECT_EQ(Bytes(*in->GetPayload()), (std::vector<uint8_t>{1, 2, 3}));
  datagram.erase(datagram.begin(), datagram.begin() + end);  // as the transport does
  // The same PacketIn is used again, so a second extraction has to replace what the first one left
  // in it.
  ASSERT_TRUE(Read(datagram, *in, end));
  EXPECT_EQ(end, secondBytes.size());
  EXPECT_EQ(in->GetType(), Corvane::kPacketCONNECT);
  EXPECT_EQ(Bytes(*in->GetPayload()), (std::vector<uint8_t>{4, 5}));
  in->Release();
  first->Release();
  second->Release();
}

TEST_F(PacketTest, MalformedPacketsAreDropped) {
  Settings().bundling.Enable(0);
  PacketOut* data = Make(Corvane::kPacketDATA, 0, {1, 2, 3, 4});
  const std::vector<uint8_t> good = Write(*data);
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  auto* in = new PacketIn;
  // A marker value. It must survive all the failed reads below, since a dropped packet may not
  // report an end position.
  uint32_t end = 77;

  std::vector<uint8_t> oversized = good;
  // Offset 11 is the low byte of the payload size, after the 10 common bytes and the part number.
  // The changed byte would upset the checksum too, yet the logged reason is the size.
  oversized[11] = 200;  // a payload size past the datagram
  EXPECT_FALSE(Read(oversized, *in, end));
  ASSERT_FALSE(recording.Lines().empty());
  EXPECT_NE(recording.Lines().back().find(u"Corrupted Payload size field from 10.1.2.3:3074, ignoring the packet."),
            std::u16string::npos);

  std::vector<uint8_t> badChecksum = good;
  badChecksum.back() ^= 1;
  EXPECT_FALSE(Read(badChecksum, *in, end));

  Settings().checksumBase ^= 0x5A;  // the other side uses another base byte
  EXPECT_FALSE(Read(good, *in, end));
  // Put back so that the reads below fail for their own reasons and not for the checksum base.
  Settings().checksumBase = Corvane::kStreamChecksumBase;

  // Stream type 10 in the source nibble, with a checksum that is right for it.
  Buffer tenth(16);
  Fill(tenth, good);
  tenth.GetData()[0] = 10 << 4;
  // The old checksum covered the old source byte. It is replaced so that only the stream type is
  // left as a reason to drop the packet.
  tenth.RemoveLastByte();
  tenth.AppendChecksum(StreamSettings::ForType(10).checksumBase);
  EXPECT_FALSE(Read(Bytes(tenth), *in, end));

  EXPECT_FALSE(Read({}, *in, end));
  EXPECT_FALSE(Read(std::vector<uint8_t>(good.begin(), good.begin() + 9), *in, end));  // a short header
  PacketOut* syn = Make(Corvane::kPacketSYN, 0, {});
  const std::vector<uint8_t> synBytes = Write(*syn);
  // Remembers the count to make sure that the line checked below is a new one.
  const size_t before = recording.Lines().size();
  // Twelve bytes end in the middle of the connection signature, which takes up offsets 10 to 13.
  EXPECT_FALSE(Read(std::vector<uint8_t>(synBytes.begin(), synBytes.begin() + 12), *in, end));
  ASSERT_GT(recording.Lines().size(), before);
  EXPECT_NE(recording.Lines().back().find(u"Unable to extract: ConnectionSignature"), std::u16string::npos);
  EXPECT_EQ(end, 77u);  // nothing reported for a dropped packet
  syn->Release();
  in->Release();
  data->Release();
}

TEST_F(PacketTest, PayloadsGoCompressedAndEncipheredAndComeBackWhole) {
  Corvane::ZLibCompression zlib;
  Corvane::TwofishEncryption twofish;
  UseTwofish(twofish);
  Settings().compression = &zlib;
  std::vector<uint8_t> payload(300);
  // A repeating nine-character pattern compresses well, which the size check below depends on.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>("abcabcabd"[i % 9]);
  PacketOut* data = Make(Corvane::kPacketDATA, Corvane::FLAG_RELIABLE, payload);
  const std::vector<uint8_t> bytes = Write(*data);
  EXPECT_LT(bytes.size(), payload.size());  // compressed before it was enciphered
  // The 12 bytes outside the cipher are the 10 common ones, the part number and the checksum. No
  // size is written, as bundling is off.
  EXPECT_EQ((bytes.size() - 12) % 16, 0u);  // whole cipher blocks between header and checksum
  EXPECT_EQ(Bytes(*data->GetPayload()), payload);  // the plain payload is left
  auto* in = new PacketIn;
  uint32_t end = 0;
  ASSERT_TRUE(Read(bytes, *in, end));
  EXPECT_EQ(Bytes(*in->GetPayload()), payload);
  in->Release();
  data->Release();
}

TEST_F(PacketTest, ARetransmissionAndTheConnectAcknowledgementShareTheContext) {
  Corvane::TwofishEncryption twofish;
  UseTwofish(twofish);
  PacketOut* connect = Make(Corvane::kPacketCONNECT, Corvane::FLAG_ACK_WANTED, {1, 2, 3, 4, 5, 6, 7});
  const std::vector<uint8_t> first = Write(*connect);
  connect->CountTransmission();
  connect->AddFlag(Corvane::FLAG_RELIABLE);  // the flags byte differs, the context does not
  const std::vector<uint8_t> again = Write(*connect);
  // Compares the enciphered payload only: the first 14 bytes hold the changed flags and the last
  // is the checksum over them. Equal bytes mean that a retransmission repeats the same ciphertext.
  EXPECT_EQ(std::vector<uint8_t>(first.begin() + 14, first.end() - 1),
            std::vector<uint8_t>(again.begin() + 14, again.end() - 1));
  Buffer connectContext(16), ackContext(16);
  connect->BuildContext(connectContext);
  // The context is 16 bytes made from the header: ports, type without its flags, session id,
  // signature, sequence id and connection signature, 14 in all, then two that are zero here.
  // Leaving the flags out is what lets a packet and its acknowledgement agree.
  EXPECT_EQ(Bytes(connectContext), (std::vector<uint8_t>{kPort, kPort + 1, Corvane::kPacketCONNECT, 3, 0x44, 0x33, 0x22,
                                                         0x11, 17, 0, 0xD4, 0xC3, 0xB2, 0xA1, 0, 0}));

  // The acknowledgement echoes the payload, enciphered under its own header's context.
  PacketOut* ack = Make(Corvane::kPacketCONNECT, Corvane::FLAG_ACK, {1, 2, 3, 4, 5, 6, 7});
  ack->BuildContext(ackContext);
  EXPECT_EQ(Bytes(ackContext), Bytes(connectContext));
  auto* in = new PacketIn;
  uint32_t end = 0;
  ASSERT_TRUE(Read(Write(*ack), *in, end));
  EXPECT_EQ(Bytes(*in->GetPayload()), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(in->HasFlag(Corvane::FLAG_ACK));
  in->Release();
  ack->Release();
  connect->Release();
}

TEST_F(PacketTest, PayloadsThatDoNotDecodeDropThePacketAndEmptyOnesAreNotDecompressed) {
  PacketOut* odd = Make(Corvane::kPacketDATA, 0, {1, 2, 3, 4, 5});
  // All three packets are written before any cipher or compression is set, so the reader later
  // applies steps that the writer never took.
  const std::vector<uint8_t> plainFive = Write(*odd);
  PacketOut* empty = Make(Corvane::kPacketDATA, 0, {});
  const std::vector<uint8_t> emptyBytes = Write(*empty);
  PacketOut* junk = Make(Corvane::kPacketDATA, 0, {1, 0xFF, 0xFF, 0xFF});  // ratio 1, no zlib stream
  const std::vector<uint8_t> junkBytes = Write(*junk);
  auto* in = new PacketIn;
  uint32_t end = 0;

  Corvane::TwofishEncryption twofish;
  UseTwofish(twofish);
  EXPECT_FALSE(Read(plainFive, *in, end));  // 5 bytes are no whole block
  // Cleared so that the remaining reads meet the compression alone.
  Settings().encryption = nullptr;

  Corvane::ZLibCompression zlib;
  Settings().compression = &zlib;
  ASSERT_TRUE(Read(emptyBytes, *in, end));
  EXPECT_EQ(in->GetPayload()->GetLength(), 0u);
  // Started only now, so that the single line expected below must come from the junk payload.
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  EXPECT_FALSE(Read(junkBytes, *in, end));
  EXPECT_EQ(Corvane::GetLastErrorCode(), PacketIn::kDecompressionFailure);
  ASSERT_EQ(recording.Lines().size(), 1u);
  EXPECT_NE(recording.Lines()[0].find(u"[[Error Code == Transport::DecompressionFailure (0x8005000C)]]   An error "
                                      u"occured while decompressing received data: DecompressFailure"),
            std::u16string::npos);
  for (PacketOut* p : {odd, empty, junk}) p->Release();
  in->Release();
}

TEST_F(PacketTest, TheTraceLineIsMadeOnlyWhenATraceAsksForIt) {
  PacketOut* data = Make(Corvane::kPacketDATA, Corvane::FLAG_RELIABLE | Corvane::FLAG_ACK_WANTED, {1, 2});
  // Tracing is off in the default settings, and the result is then a null string.
  EXPECT_TRUE(data->Trace(0x40000000u).IsNull());
  Settings().tracePackets = 1;
  const Corvane::String line = data->Trace(0x40000000u);
  ASSERT_FALSE(line.IsNull());
  // The first two numbers are the session and sequence ids that Make sets. The third, 31, is the 2
  // payload bytes plus 29, the figure GetSize gives for an empty PING.
  EXPECT_EQ(std::u16string(line.GetText()), u"(    3)(   17)(   31) DATA       (R W ");
  data->Release();
}

TEST_F(PacketTest, ReadinessFollowsTheBundlingClockAndOnlyBundlingPacketsShareADatagram) {
  kit_test::ManualTimeSource source;
  Corvane::ScopedKitTimeSource use(&source);
  PacketOut* data = Make(Corvane::kPacketDATA, 0, {1});
  source.now += 1;
  data->SetQueueTime(Corvane::Time{Corvane::GetKitTime()});
  EXPECT_TRUE(data->IsReadyToSend());  // bundling off: every packet is ready

  // From here a packet may be held back for up to 10000 clock units after its queue time.
  Settings().bundling.Enable(10000);
  source.now += 1;
  data->SetQueueTime(Corvane::Time{Corvane::GetKitTime()});
  EXPECT_FALSE(data->IsReadyToSend());  // held
  // Urgency overrides the hold without touching the queue time, so clearing it puts the packet
  // back on hold.
  data->SetUrgent(true);
  EXPECT_TRUE(data->IsReadyToSend());
  data->SetUrgent(false);
  // Exactly the full hold has passed, and that is already enough.
  source.now += 10000;
  EXPECT_TRUE(data->IsReadyToSend());  // the hold ran out

  PacketOut* same = Make(Corvane::kPacketDATA, 0, {2});
  PacketOut* raw = Make(Corvane::kPacketRAW, 0, {3});
  PacketOut* elsewhere = Make(Corvane::kPacketDATA, 0, {4});
  const Corvane::InetAddress peer(u"127.0.0.2", 5000);
  // The RAW packet gets the same peer too, so only its type can keep it out of the shared
  // datagram.
  for (PacketOut* p : {data, same, raw}) p->SetPeerAddress(peer);
  elsewhere->SetPeerAddress(Corvane::InetAddress(u"127.0.0.3", 5000));
  EXPECT_TRUE(raw->IsReadyToSend());
  EXPECT_TRUE(data->CanShareDatagram(*same));
  EXPECT_FALSE(data->CanShareDatagram(*raw));
  EXPECT_FALSE(data->CanShareDatagram(*elsewhere));
  // Packets for the same peer still need the same local port, here 9 against the unchanged one.
  same->SetLocalPort(9);
  EXPECT_FALSE(data->CanShareDatagram(*same));
  // Restored so that the last refusal is due to bundling being off and nothing else.
  same->SetLocalPort(0);
  Settings() = StreamSettings();
  EXPECT_FALSE(data->CanShareDatagram(*same));  // bundling off: one packet a datagram
  for (PacketOut* p : {data, same, raw, elsewhere}) p->Release();
}

TEST(PacketTimeout, OnlyPacketsThatWantAnAcknowledgementHaveATimerThatArmsAndExpires) {
  kit_test::ManualTimeSource clock;
  Corvane::ScopedKitTimeSource useClock(&clock);
  auto* plain = new PacketOut(nullptr, Corvane::kPacketDATA, Corvane::FLAG_RELIABLE, nullptr);
  // Being reliable is not enough for a timer; the packet must also ask for an acknowledgement.
  EXPECT_EQ(plain->GetTimeoutRecord(), nullptr);
  plain->Release();
  auto* wanted = new PacketOut(nullptr, Corvane::kPacketDATA, Corvane::FLAG_RELIABLE | Corvane::FLAG_ACK_WANTED, nullptr);
  Corvane::TimeoutRecord* timer = wanted->GetTimeoutRecord();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->GetRetransmitTimeOut(), 0u);
  EXPECT_FALSE(timer->IsExpired());  // no deadline
  timer->SetRetransmitTimeOut(250);
  // Setting the interval only stores it. Arming adds it to the current time to get the awaited
  // moment.
  timer->Arm();
  const uint64_t armedAt = Corvane::GetKitTime();
  EXPECT_EQ(timer->GetAwaitedTime().value, armedAt + 250);
  clock.now += 250;
  EXPECT_FALSE(timer->IsAwaited());  // fires once now is later than the awaited time
  clock.now += 1;
  EXPECT_TRUE(timer->IsAwaited());
  // Counts from now, which is 251 after arming, so the deadline is 351. At 351 the record is not
  // yet expired, at 352 it is: the comparison is strict, as it is for the awaited time.
  timer->SetExpirationDelay(100);
  clock.now += 100;
  EXPECT_FALSE(timer->IsExpired());
  clock.now += 1;
  EXPECT_TRUE(timer->IsExpired());
  wanted->Release();  // the record goes with its packet
}

}  // namespace
