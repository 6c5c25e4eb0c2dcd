/*
 * Builds up from MD5 to HMAC and on to the transport signature, each layer checked with the help
 * of the one below. A passphrase is digested repeatedly into a key, the key drives an HMAC over a
 * peer's address and port, and the first four bytes of that are the signature. The tests recompute
 * this chain by hand and compare it with the generator, also when many peers are asked for again
 * in changing order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/kit/time/KitClock.h"
#include "net/transport/digests/HMACChecksum.h"
#include "net/transport/digests/MD5Checksum.h"
#include "net/transport/signature/TransportSignatureGenerator.h"
#include "tests/net/kit/ManualTimeSource.h"

namespace {

using Corvane::Buffer;

std::string Hex(const uint8_t* bytes, size_t n) {
  static const char* kDigits = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < n; ++i) {
    // The high four bits go first, so 0x9f gives '9' and then 'f'.
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

Buffer* BufferOf(const std::string& bytes) {
  // The caller owns the buffer and ends its use with Release. Empty text makes a buffer of size 0
  // with nothing written to it.
  auto* buffer = new Buffer(static_cast<uint32_t>(bytes.size()));
  if (!bytes.empty()) buffer->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return buffer;
}

std::string DigestOf(Corvane::ChecksumAlgorithm& algorithm, const std::string& data) {
  Buffer* in = BufferOf(data);
  Buffer out(16);
  algorithm.Compute(*in, out);
  in->Release();
  return Hex(out.GetData(), out.GetLength());
}

TEST(KitMD5, TheSuiteOfRfc1321) {
  struct Case {
    const char* text;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  Corvane::MD5Checksum md5;
  for (const Case& c : cases) EXPECT_EQ(DigestOf(md5, c.text), c.digest) << c.text;
  // The same digest whatever the pieces the bytes come in.
  const std::string text = cases[6].text;
  // The cuts lie around the points where MD5 changes its course: its blocks are 64 bytes, and the
  // message length goes in from byte 56 of the last one. The text has 80 bytes, so each cut leaves
  // a second piece, from 79 bytes down to 15.
  for (size_t cut : {1u, 55u, 56u, 63u, 64u, 65u}) {
    Corvane::MD5 pieces;
    pieces.Update(text.data(), cut);
    pieces.Update(text.data() + cut, text.size() - cut);
    pieces.Finalize();
    EXPECT_EQ(Hex(pieces.GetDigest(), 16), cases[6].digest) << cut;
  }
}

TEST(KitMD5, AFinalizedDigestRefusesMoreData) {
  Corvane::MD5 md5;
  md5.Update("abc", 3);
  md5.Finalize();
  // Data after Finalize is dropped, and finalizing again must not pad or digest a second time: the
  // result is still the digest of the first three bytes.
  md5.Update("def", 3);
  md5.Finalize();
  EXPECT_EQ(Hex(md5.GetDigest(), 16), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(KitHMAC, TheHmacMd5CasesWithKeysOfEightToSixtyFourBytes) {
  struct Case {
    std::string key;
    std::string data;
    const char* digest;
  };
  std::string counting;
  // Makes a key of the bytes 1 to 25, a length that is neither a digest nor a block, beside the
  // 16-byte keys of the other cases.
  for (int i = 1; i <= 25; ++i) counting += static_cast<char>(i);
  const Case cases[] = {
      {std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
      {std::string(16, '\xaa'), std::string(50, '\xdd'), "56be34521d144c88dbb8c733f0e8b3f6"},
      {counting, std::string(50, '\xcd'), "697eaf0aca3a3aea3a75164746ffaa79"},
      {std::string(16, '\x0c'), "Test With Truncation", "56461ef2342edc00f9bab995690efd4c"},
  };
  for (const Case& c : cases) {
    Corvane::HMACChecksum hmac;
    ASSERT_TRUE(hmac.SetKey(Corvane::Key(reinterpret_cast<const uint8_t*>(c.key.data()), static_cast<uint32_t>(c.key.size()))));
    EXPECT_EQ(DigestOf(hmac, c.data), c.digest) << c.data;
  }
}

TEST(KitHMAC, KeysOutsideEightToSixtyFourBytesAreRefusedAndTheOldKeyStays) {
  Corvane::HMACChecksum hmac;
  EXPECT_FALSE(hmac.IsReady());
  const std::vector<uint8_t> seven(7, 1), eight(8, 2), sixtyFive(65, 3);
  EXPECT_FALSE(hmac.SetKey(Corvane::Key(seven.data(), 7)));
  Buffer message(8);
  message.Write("abcd", 4);
  EXPECT_FALSE(hmac.AppendChecksum(message));  // not ready: unchanged
  EXPECT_EQ(message.GetLength(), 4u);
  ASSERT_TRUE(hmac.SetKey(Corvane::Key(eight.data(), 8)));
  EXPECT_FALSE(hmac.SetKey(Corvane::Key(sixtyFive.data(), 65)));
  EXPECT_EQ(hmac.GetKey().GetLength(), 8u);
  EXPECT_TRUE(hmac.IsReady());
}

TEST(KitChecksums, FoldingAndTheAppendVerifyRoundTrip) {
  uint8_t digest[16];
  for (int i = 0; i < 16; ++i) digest[i] = static_cast<uint8_t>(1u << (i % 8));
  uint8_t expected = digest[3];
  // The surplus bytes are xored into the last byte that is kept. Here bytes 4 to 7 cancel bytes 12
  // to 15, and 8 ^ 1 ^ 2 ^ 4 ^ 8 = 7 is left. The bytes before it do not change.
  for (int i = 4; i < 16; ++i) expected ^= digest[i];
  Corvane::ChecksumAlgorithm::Fold(digest, 16, 4);
  EXPECT_EQ(digest[3], expected);
  EXPECT_EQ(digest[0], 1);

  Corvane::MD5Checksum md5;
  md5.SetTruncatedSize(4);
  Buffer message(64);
  message.Write("discovery", 9);
  ASSERT_TRUE(md5.AppendChecksum(message));
  EXPECT_EQ(message.GetLength(), 13u);
  // Copied while the checksum is still attached, because a successful VerifyChecksum strips it:
  // the message goes from 9 + 4 = 13 bytes back to 9.
  Buffer tampered(message);
  ASSERT_TRUE(md5.VerifyChecksum(message));
  EXPECT_EQ(message.GetLength(), 9u);
  tampered.GetData()[0] ^= 1;
  EXPECT_FALSE(md5.VerifyChecksum(tampered));

  Corvane::MD5Checksum full;
  Buffer shortOne(8);
  shortOne.Write("abc", 3);
  EXPECT_FALSE(full.VerifyChecksum(shortOne));  // shorter than 16 bytes: left
  EXPECT_EQ(shortOne.GetLength(), 3u);
  EXPECT_EQ(full.GetTruncatedSize(), 16u);
}

TEST(KitChecksums, DerivingAKeyDigestsTheTextAgainAndAgain) {
  Corvane::MD5Checksum md5;
  Corvane::Key none;
  // The count says how many digests are taken. With 0 the text itself is the key, with 1 it is the
  // text's digest, and with 2 the digest of those 16 raw bytes, not of their hex form.
  ASSERT_TRUE(md5.DeriveKey(none, "abc", 0));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(none.GetData()), none.GetLength()), "abc");
  Corvane::Key once;
  ASSERT_TRUE(md5.DeriveKey(once, "abc", 1));
  EXPECT_EQ(Hex(once.GetData(), once.GetLength()), "900150983cd24fb0d6963f7d28e17f72");
  Corvane::Key twice;
  ASSERT_TRUE(md5.DeriveKey(twice, "abc", 2));
  uint8_t again[16];
  Corvane::MD5::Digest(once.GetData(), 16, again);
  EXPECT_EQ(Hex(twice.GetData(), 16), Hex(again, 16));
}

TEST(KitTransportSignature, TheAddressAndPortBytesAndTheKeyOfEachRun) {
  const std::string passphrase = "secret";
  Corvane::TransportSignatureGenerator keyed(u"secret", 3);
  // The HMAC of 02 01 A8 C0 8F 23 under the passphrase's key, read little-endian.
  Corvane::MD5Checksum md5;
  Corvane::Key key;
  md5.DeriveKey(key, passphrase.c_str(), 3);
  Corvane::HMACChecksum hmac;
  ASSERT_TRUE(hmac.SetKey(key));
  // The address with its lowest byte first gives 02 01 A8 C0, and port 9103 is 0x238F, so 8F 23.
  // The length is passed explicitly because these are raw bytes, not text.
  Buffer* in = BufferOf(std::string("\x02\x01\xA8\xC0\x8F\x23", 6));
  Buffer digest(16);
  hmac.Compute(*in, digest);
  in->Release();
  uint32_t expected = 0;
  // The signature is the first 4 of the 16 digest bytes.
  std::memcpy(&expected, digest.GetData(), 4);
  EXPECT_EQ(keyed.Generate(0xC0A80102u, 9103), expected);
  EXPECT_EQ(keyed.Generate(0xC0A80102u, 9103), expected);  // the same every time
  EXPECT_NE(keyed.Generate(0xC0A80102u, 9104), expected);

  kit_test::ManualTimeSource source;
  // Has to be in force before the generators are built, so that the test decides what time each of
  // them sees.
  Corvane::ScopedKitTimeSource use(&source);
  Corvane::TransportSignatureGenerator first;
  source.now += 1;
  Corvane::TransportSignatureGenerator second;
  EXPECT_TRUE(first.GetChecksum().IsReady());
  // Without a passphrase a generator must be ready at once, and two built one clock step apart
  // must sign the same peer differently.
  EXPECT_NE(first.Generate(0x7F000001u, 9103), second.Generate(0x7F000001u, 9103));
}

// The HMAC of the address's and the port's little-endian bytes under the passphrase's key.
uint32_t ReferenceSignature(const char* passphrase, uint32_t iterations, uint32_t address, uint16_t port) {
  // Computed from scratch on each call with nothing remembered, which makes it a fair yardstick
  // for a generator that remembers signatures.
  Corvane::MD5Checksum md5;
  Corvane::Key key;
  md5.DeriveKey(key, passphrase, iterations);
  Corvane::HMACChecksum hmac;
  hmac.SetKey(key);
  std::string bytes(6, '\0');
  std::memcpy(bytes.data(), &address, 4);
  std::memcpy(bytes.data() + 4, &port, 2);
  Buffer* in = BufferOf(bytes);
  Buffer digest(16);
  hmac.Compute(*in, digest);
  in->Release();
  uint32_t signature = 0;
  std::memcpy(&signature, digest.GetData(), 4);
  return signature;
}

TEST(KitTransportSignature, SignaturesAskedAgainInAnyOrderStayThoseOfTheirOwnAddressAndPort) {
  // More peers than the generator remembers, neighbours in address and port among them,
  // asked in three orders: a remembered signature must never answer for another peer.
  const uint32_t addresses[] = {0x7F000001u, 0x7F000002u, 0xC0A80102u, 0xC0A90102u, 0x0A000001u};
  // Some ports share their low byte (9103 and 9359, 40000 and 40256, each 256 apart) and others
  // are direct neighbours, so peers are easy to confuse if only part of the address and port is
  // compared. Five addresses and nine ports make 45 peers.
  const uint16_t ports[] = {1, 2, 9103, 9104, 9105, 9359, 40000, 40256, 65535};
  struct Peer {
    uint32_t address;
    uint16_t port;
    uint32_t expected;
  };
  std::vector<Peer> peers;
  for (uint32_t address : addresses) {
    for (uint16_t port : ports) peers.push_back({address, port, ReferenceSignature("secret", 3, address, port)});
  }
  Corvane::TransportSignatureGenerator generator(u"secret", 3);
  const size_t count = peers.size();
  const size_t stride = 7;  // shares no factor with the count, so every peer is visited
  // 7 is prime, so a remainder other than 0 (45 % 7 = 3) is enough to show that no factor is
  // shared.
  ASSERT_NE(count % stride, 0u);
  for (size_t i = 0; i < count; ++i) EXPECT_EQ(generator.Generate(peers[i].address, peers[i].port), peers[i].expected);
  for (size_t i = count; i-- > 0;) EXPECT_EQ(generator.Generate(peers[i].address, peers[i].port), peers[i].expected);
  // Visits 0, 7, 14 and so on to 42, then wraps to 49 - 45 = 4, and reaches each of the 45 peers
  // once.
  for (size_t n = 0, i = 0; n < count; ++n, i = (i + stride) % count) {
    EXPECT_EQ(generator.Generate(peers[i].address, peers[i].port), peers[i].expected) << n;
    // Asked again straight after the same peer, when a remembered answer is most likely to be
    // used.
    EXPECT_EQ(generator.Generate(peers[i].address, peers[i].port), peers[i].expected) << n;
  }
}

TEST(KitTransportSignature, HexKeysAreUppercaseDigestBlocksOfTheKitString) {
  Corvane::TransportSignatureGenerator generator(u"discovery", 1000);
  // 32 key bytes are 64 hex digits, which is two digests of 16 bytes each.
  const Corvane::String key = generator.GenerateHexKey(u"discovery", 32);
  const std::u16string text(key.GetText());
  ASSERT_EQ(text.size(), 64u);
  EXPECT_EQ(text.substr(0, 32), text.substr(32));  // every block is the same digest
  for (char16_t c : text) EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));
}

}  // namespace
