/*
 * Checks the ciphers from the bottom up. The bare Twofish block cipher is compared with known
 * answers first, because the chaining test later uses it to rebuild by hand the first block that
 * the buffer-level TwofishEncryption must produce. The padding and refusal tests record the event
 * log, so the text and order of the messages are part of what is checked. RC4 and the hex form of
 * a Key follow, with RC4 expected to start its key stream afresh on each call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/transport/ciphers/RC4Encryption.h"
#include "net/transport/ciphers/Twofish.h"
#include "net/transport/ciphers/TwofishEncryption.h"
#include "tests/net/kit/RecordingLogDevice.h"
#include "tests/net/transport/BufferBytes.h"

namespace {

using Corvane::Buffer;
using transport_test::Bytes;
using transport_test::Fill;

std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  // Two digits make one byte, so "9F58" becomes 0x9F, 0x58. The bound i + 1 drops an odd last
  // digit instead of reading past the end.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

Corvane::Key KeyOf(const std::string& text) {
  // The characters themselves become the key bytes and nothing is decoded here. KeyOf(kHexKey) is
  // therefore a key of 64 bytes, which TwofishEncryption reads as hex digits.
  return Corvane::Key(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
}

// 64 digits for 32 key bytes. The halves differ only in the case of their letters, so the key
// parser has to take both cases.
const std::string kHexKey = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";

TEST(KitTwofish, TheBlockCipherMatchesItsPublishedKnownAnswers) {
  struct Case {
    std::string key;
    std::string plain;
    std::string cipher;
  };
  // The first three rows are linked: a row's cipher text is the next row's plain text, and the
  // first cipher text is also the third key. Keys of 32, 48 and 64 digits cover the three lengths
  // of 16, 24 and 32 bytes.
  const Case cases[] = {
      {std::string(32, '0'), std::string(32, '0'), "9F589F5CF6122C32B6BFEC2F2AE8C35A"},
      {std::string(32, '0'), "9F589F5CF6122C32B6BFEC2F2AE8C35A", "D491DB16E7B1C39E86CB086B789F5419"},
      {"9F589F5CF6122C32B6BFEC2F2AE8C35A", "D491DB16E7B1C39E86CB086B789F5419", "019F9809DE1711858FAAC3A3BA20FBC3"},
      {std::string(48, '0'), std::string(32, '0'), "EFA71F788965BD4453F860178FC19101"},
      {std::string(64, '0'), std::string(32, '0'), "57FF739D4DC92C1BD7FC01700CC8216F"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> key = FromHex(c.key), plain = FromHex(c.plain), expected = FromHex(c.cipher);
    Corvane::Twofish cipher;
    ASSERT_TRUE(cipher.SetKey(key.data(), key.size()));
    uint8_t out[16], back[16];
    cipher.EncryptBlock(plain.data(), out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 16), expected) << c.cipher;
    // Decrypts into a separate array, so `out` stays as it was and `plain` is compared with a
    // result that came from decryption alone.
    cipher.DecryptBlock(out, back);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 16), plain);
  }
  Corvane::Twofish cipher;
  // 20 bytes is not a Twofish key length. The null pointer also requires the length to be judged
  // before a key byte is read.
  EXPECT_FALSE(cipher.SetKey(nullptr, 20));
}

TEST(KitTwofishEncryption, PaddingFillsToTheNextWholeBlockAndComesOffAgain) {
  Corvane::TwofishEncryption twofish;
  Buffer b(64);
  // 11 bytes and the 0x80 marker make 12, which leaves 4 bytes in the block, and each of them
  // holds the count 4.
  Fill(b, std::vector<uint8_t>(11, 'a'));
  twofish.AddPadding(b);
  EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 0x80, 4, 4, 4, 4}));
  EXPECT_TRUE(twofish.RemovePadding(b));
  EXPECT_EQ(b.GetLength(), 11u);
  // 12 bytes and the marker make 13. The 3 bytes left over are not used as a short run: the
  // padding goes on through a second block, so the count is 32 - 13 = 19, or 0x13.
  Fill(b, std::vector<uint8_t>(12, 'a'));
  twofish.AddPadding(b);
  ASSERT_EQ(b.GetLength(), 32u);
  EXPECT_EQ(b.GetData()[12], 0x80);
  EXPECT_EQ(Bytes(b).back(), 0x13);
  EXPECT_TRUE(twofish.RemovePadding(b));
  EXPECT_EQ(b.GetLength(), 12u);
  // A buffer that already ends on a block boundary gets no padding at all, so its length stays 16.
  Fill(b, std::vector<uint8_t>(16, 'a'));
  twofish.AddPadding(b);
  EXPECT_EQ(b.GetLength(), 16u);
  // Without a 0x80 before its run, a block keeps its bytes.
  std::vector<uint8_t> fives(16, 'x');
  // Bytes 11 to 15 now look like a padding run of five, but byte 10 is 'x' where the marker would
  // stand. Plain data that happens to end this way must not be cut.
  for (int i = 11; i < 16; ++i) fives[i] = 5;
  Fill(b, fives);
  EXPECT_TRUE(twofish.RemovePadding(b));
  EXPECT_EQ(b.GetLength(), 16u);
  // Recording starts here so that the single expected line can only come from the call below.
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  Fill(b, std::vector<uint8_t>(17, 'a'));
  EXPECT_FALSE(twofish.RemovePadding(b));
  EXPECT_EQ(b.GetLength(), 17u);
  ASSERT_EQ(recording.Lines().size(), 1u);
  EXPECT_EQ(recording.Lines()[0], u"(Warning) TwofishEncryption::BufferRemovePadding: buffer of size 17 must be a multiple of 16 bytes.");
}

TEST(KitTwofishEncryption, BadKeysLengthsAndContextsAreRefused) {
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  Corvane::TwofishEncryption twofish;
  Buffer in(32), out(32);
  Fill(in, std::vector<uint8_t>(16, 1));
  EXPECT_EQ(twofish.Encrypt(in, out, nullptr), Corvane::kCipherBadState);  // never keyed
  EXPECT_FALSE(twofish.SetKey(KeyOf(kHexKey.substr(1))));  // 63 characters
  ASSERT_TRUE(twofish.SetKey(KeyOf(kHexKey)));
  EXPECT_FALSE(twofish.SetKey(KeyOf(kHexKey.substr(1))));
  EXPECT_EQ(twofish.GetCipherState(), Corvane::TwofishEncryption::kReady);  // the old key stays
  Fill(in, std::vector<uint8_t>(17, 1));
  // The length is checked before anything is written: the in-place form leaves the 17 bytes as
  // they were.
  EXPECT_EQ(twofish.Encrypt(in), Corvane::kCipherBadLength);
  EXPECT_EQ(in.GetLength(), 17u);
  Buffer context(16);
  context.Write("short", 5);
  // The input is a whole block again, so the 5-byte context is the one thing left to refuse. A
  // context has to hold exactly 16 bytes.
  Fill(in, std::vector<uint8_t>(16, 1));
  EXPECT_EQ(twofish.Encrypt(in, out, &context), Corvane::kCipherBadState);
  std::string bad = kHexKey;
  bad[10] = 'g';
  // SetKey answers for the length only. The 'g' shows up in GetCipherState, and a caller who looks
  // at the return value alone learns of it at the next Encrypt or Decrypt.
  ASSERT_TRUE(twofish.SetKey(KeyOf(bad)));  // the length is right
  EXPECT_EQ(twofish.GetCipherState(), Corvane::TwofishEncryption::kBad);
  EXPECT_EQ(twofish.Decrypt(in, out, nullptr), Corvane::kCipherBadState);
  // The two refusals of a 63-character key add no line, which is why the count is five. A new
  // message anywhere above shifts the indexes below.
  ASSERT_EQ(recording.Lines().size(), 5u);
  EXPECT_EQ(recording.Lines()[0], u"(Error) Cannot encrypt buffer: cipher is not initialized.");
  EXPECT_EQ(recording.Lines()[1], u"(Error) Cannot encrypt buffer of 17 size. Must be a multiple of 16 bytes.");
  EXPECT_EQ(recording.Lines()[2], u"(Error) Context buffer must have a size of 16 bytes to be used as IV.");
  EXPECT_EQ(recording.Lines()[3], u"(Error) Cannot init key schedule: key must have chars in hex range [0-9][a-f][A-F].");
  EXPECT_EQ(recording.Lines()[4], u"(Error) Cannot decrypt buffer: cipher in bad state.");
}

TEST(KitTwofishEncryption, EachCallChainsFromItsContextAlone) {
  Corvane::TwofishEncryption twofish;
  ASSERT_TRUE(twofish.SetKey(KeyOf(kHexKey)));
  Buffer plain(64), first(64), second(64), third(64), back(64), context(16), other(16);
  std::vector<uint8_t> text(32);
  // The largest value is 31 * 7 = 217, so nothing wraps and the 32 bytes all differ. The two plain
  // blocks are therefore distinct.
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>(i * 7);
  Fill(plain, text);
  for (uint8_t i = 0; i < 16; ++i) {
    // The contexts become 0 to 15 and 1 to 16, so they differ at each position.
    context.Write(&i, 1);
    const uint8_t o = static_cast<uint8_t>(i + 1);
    other.Write(&o, 1);
  }
  ASSERT_EQ(twofish.Encrypt(plain, first, &context), Corvane::kCipherSuccess);
  // Same input, same context, second call: equal output shows that no chaining state is left over
  // from the call before.
  ASSERT_EQ(twofish.Encrypt(plain, second, &context), Corvane::kCipherSuccess);
  ASSERT_EQ(twofish.Encrypt(plain, third, &other), Corvane::kCipherSuccess);
  EXPECT_EQ(Bytes(first), Bytes(second));
  EXPECT_NE(Bytes(first), Bytes(third));
  ASSERT_EQ(twofish.Decrypt(first, back, &context), Corvane::kCipherSuccess);
  EXPECT_EQ(Bytes(back), text);

  // The chain: the sealed context with each 4-byte group reversed, then CBC.
  Corvane::Twofish cipher;
  const std::vector<uint8_t> key = FromHex(kHexKey);
  cipher.SetKey(key.data(), key.size());
  uint8_t sealed[16], chain[16], block[16], expected[16];
  cipher.EncryptBlock(context.GetData(), sealed);
  // i & ~3 is the start of the group and 3 - (i & 3) counts backwards in it: i = 0 takes
  // sealed[3], and i = 5 takes sealed[4 + 2] = sealed[6].
  for (int i = 0; i < 16; ++i) chain[i] = sealed[(i & ~3) + 3 - (i & 3)];
  for (int i = 0; i < 16; ++i) block[i] = text[i] ^ chain[i];
  cipher.EncryptBlock(block, expected);
  // Only the first of the two blocks is rebuilt by hand. The second is covered by the round trip
  // above.
  EXPECT_EQ(std::memcmp(first.GetData(), expected, 16), 0);

  // Without a context the chain starts at zero, in place too.
  Buffer inPlace(plain);
  ASSERT_EQ(twofish.Encrypt(inPlace), Corvane::kCipherSuccess);
  ASSERT_EQ(twofish.Decrypt(inPlace), Corvane::kCipherSuccess);
  EXPECT_EQ(Bytes(inPlace), text);
  EXPECT_TRUE(twofish.UsesContext());
}

TEST(KitRC4, PublishedKeyStreamsRoundTripsAndAStreamFromItsStartEachCall) {
  Corvane::RC4Encryption rc4;
  EXPECT_FALSE(rc4.UsesContext());
  EXPECT_EQ(rc4.GetKey().GetLength(), 5u);  // the default key
  ASSERT_TRUE(rc4.SetKey(KeyOf("Secret")));
  Buffer b(32);
  const std::string attack = "Attack at dawn";
  b.Write(attack.data(), static_cast<uint32_t>(attack.size()));
  ASSERT_EQ(rc4.Encrypt(b), Corvane::kCipherSuccess);
  EXPECT_EQ(Bytes(b), FromHex("45A01F645FC35B383552544B9BF5"));
  // RC4 xors the data with its key stream, so this gives the text back only if Decrypt begins at
  // the same stream position as Encrypt did.
  ASSERT_EQ(rc4.Decrypt(b), Corvane::kCipherSuccess);
  EXPECT_EQ(std::string(b.GetData(), b.GetData() + b.GetLength()), attack);

  const uint8_t fortyBits[] = {1, 2, 3, 4, 5};
  ASSERT_TRUE(rc4.SetKey(Corvane::Key(fortyBits, 5)));
  Buffer zeros(16), again(16);
  // Zero xor a stream byte is that stream byte, so encrypting zeros lays the key stream bare for
  // comparison.
  Fill(zeros, std::vector<uint8_t>(16, 0));
  rc4.Encrypt(zeros, again, nullptr);
  EXPECT_EQ(Bytes(again), FromHex("B2396305F03DC027CCC3524A0A1118A8"));  // its key stream
  Buffer second(16);
  rc4.Encrypt(zeros, second, nullptr);
  EXPECT_EQ(Bytes(second), Bytes(again));
  // Four bytes are too few, while the five-byte key above was accepted. At the other end, 65 bytes
  // are too many.
  EXPECT_FALSE(rc4.SetKey(KeyOf("four")));
  EXPECT_FALSE(rc4.SetKey(Corvane::Key(std::vector<uint8_t>(65, 1).data(), 65)));
  char16_t text[20];
  EXPECT_TRUE(rc4.GetErrorString(text, 20));
  EXPECT_EQ(std::u16string(text), u"Encryption Error");
  // The message has 16 characters and its terminator needs a seventeenth place, so room for 16 is
  // refused rather than filled with a shortened text.
  EXPECT_FALSE(rc4.GetErrorString(text, 16));
}

TEST(KitKeys, AKeyWritesItsBytesAsLowercaseHex) {
  const uint8_t bytes[] = {0x00, 0xAB, 0x9F};
  // Each byte gives two digits, leading zeros included: 0x00 is written "00", so three bytes make
  // six characters.
  EXPECT_EQ(Corvane::Key(bytes, 3).ToHexString(), u"00ab9f");
  // A default-built key has null content, so code that reads a key's bytes has to expect that.
  EXPECT_EQ(Corvane::Key().GetContent(), nullptr);
}

}  // namespace
