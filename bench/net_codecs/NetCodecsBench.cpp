// The kit's codecs on 900-byte payloads beside the well-known libraries in the same run:
// the compression adapter (compress and decompress) beside zlib's compress2/uncompress,
// MD5, HMAC-MD5 and RC4 (keyed afresh per payload, as the kit runs it) beside OpenSSL's. Payloads: text-like, repetitive and random.
// Counters: bytes in and out per round trip, and round_trips_equal (1 when every output
// decompressed to its input, or every digest equalled OpenSSL's).
#include <benchmark/benchmark.h>
// OpenSSL's own RC4 is the baseline; its low-level interface is marked deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rc4.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/kit/streams/Buffer.h"
#include "net/transport/ciphers/RC4Encryption.h"
#include "net/transport/compression/ZLibCompression.h"
#include "net/transport/digests/HMACChecksum.h"
#include "net/transport/digests/MD5Checksum.h"

namespace {

constexpr size_t kPayload = 900;

// The generator starts from a fixed state, so each call with one kind gives the same bytes: the
// kit's run and the library's compress identical input. Kinds other than 0 and 1 give the random
// payload.
std::vector<uint8_t> MakePayload(int kind) {
  std::vector<uint8_t> bytes(kPayload);
  uint32_t state = 12345;
  if (kind == 0) {  // text-like: words of a small vocabulary
    const char* words[] = {"player ", "joined ", "the ", "match ", "score ", "42 ", "flag ", "captured ", "team ", "red "};
    std::string text;
    // Whole words are added until 900 characters are reached, so the text ends at 900 to 908, the
    // longest word having 9. The copy takes the first 900 and may cut the last word.
    while (text.size() < kPayload) {
      state = state * 1664525u + 1013904223u;
      text += words[(state >> 24) % 10];
    }
    std::memcpy(bytes.data(), text.data(), kPayload);
  } else if (kind == 1) {  // repetitive: a short record again and again
    // The 7-byte record has a zero inside, so it is indexed by position; i % 7 never reaches the
    // literal's terminator. 900 = 128 * 7 + 4, so the last record stops after four bytes.
    for (size_t i = 0; i < kPayload; ++i) bytes[i] = static_cast<uint8_t>("\x01\x00\x10\x27pos"[i % 7]);
  } else {  // random
    for (uint8_t& b : bytes) {
      state = state * 1664525u + 1013904223u;
      b = static_cast<uint8_t>(state >> 24);
    }
  }
  return bytes;
}

void BM_KitCompression(benchmark::State& state) {
  const std::vector<uint8_t> payload = MakePayload(static_cast<int>(state.range(0)));
  Corvane::ZLibCompression zlib;
  Corvane::Buffer in(kPayload), packed(2048), back(2048);
  in.Write(payload.data(), kPayload);
  bool equal = true;
  uint64_t out = 0;
  for (auto _ : state) {
    // Neither output is cleared between passes, so both calls must replace what the last pass
    // left: if Decompress appended, back would hold 1800 bytes after the second pass and equal
    // would stay false.
    zlib.Compress(in, packed);
    out += packed.GetLength();
    zlib.Decompress(packed, back);
    equal &= back.GetLength() == kPayload && std::memcmp(back.GetData(), payload.data(), kPayload) == 0;
  }
  state.counters["bytes_in"] = kPayload;
  // out sums all passes; the division gives the packed size of one payload.
  state.counters["bytes_out"] = static_cast<double>(out) / static_cast<double>(state.iterations());
  state.counters["round_trips_equal"] = equal ? 1 : 0;
}

void BM_ZlibAlone(benchmark::State& state) {
  const std::vector<uint8_t> payload = MakePayload(static_cast<int>(state.range(0)));
  std::vector<uint8_t> packed(2048), back(kPayload * 2);
  bool equal = true;
  uint64_t out = 0;
  for (auto _ : state) {
    // zlib reads the capacity from this variable and leaves the written length in it, so it is set
    // anew on each pass. 2048 bytes suffice even for the random payload, which grows by a few
    // bytes.
    uLongf packedLength = packed.size();
    compress2(packed.data(), &packedLength, payload.data(), kPayload, Z_DEFAULT_COMPRESSION);
    out += packedLength;
    uLongf backLength = back.size();
    uncompress(back.data(), &backLength, packed.data(), packedLength);
    equal &= backLength == kPayload && std::memcmp(back.data(), payload.data(), kPayload) == 0;
  }
  state.counters["bytes_in"] = kPayload;
  state.counters["bytes_out"] = static_cast<double>(out) / static_cast<double>(state.iterations());
  state.counters["round_trips_equal"] = equal ? 1 : 0;
}

const uint8_t kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

void BM_KitDigest(benchmark::State& state) {
  const bool keyed = state.range(0) == 1;
  const std::vector<uint8_t> payload = MakePayload(0);
  Corvane::MD5Checksum md5;
  Corvane::HMACChecksum hmac;
  hmac.SetKey(Corvane::Key(kKey, sizeof(kKey)));
  // The cast makes the base class the type of the conditional, so md5 converts to it too. Choosing
  // here keeps the branch out of the timed loop.
  Corvane::ChecksumAlgorithm& algorithm = keyed ? static_cast<Corvane::ChecksumAlgorithm&>(hmac) : md5;
  Corvane::Buffer in(kPayload), digest(16);
  in.Write(payload.data(), kPayload);
  uint8_t reference[EVP_MAX_MD_SIZE];
  unsigned int referenceLength = 0;
  if (keyed) {
    HMAC(EVP_md5(), kKey, sizeof(kKey), payload.data(), kPayload, reference, &referenceLength);
  } else {
    EVP_Digest(payload.data(), kPayload, reference, &referenceLength, EVP_md5(), nullptr);
  }
  bool equal = true;
  for (auto _ : state) {
    digest.Clear();
    algorithm.Compute(in, digest);
    equal &= std::memcmp(digest.GetData(), reference, 16) == 0;
  }
  state.counters["bytes_in"] = kPayload;
  state.counters["bytes_out"] = 16;
  // referenceLength starts at 0, so the counter needs a 16-byte reference from OpenSSL as well as
  // equal digests.
  state.counters["round_trips_equal"] = equal && referenceLength == 16 ? 1 : 0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPayload));
}

void BM_OpenSSLDigest(benchmark::State& state) {
  const bool keyed = state.range(0) == 1;
  const std::vector<uint8_t> payload = MakePayload(0);
  uint8_t first[EVP_MAX_MD_SIZE];
  uint8_t digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  bool equal = true;
  bool haveFirst = false;
  for (auto _ : state) {
    if (keyed) {
      HMAC(EVP_md5(), kKey, sizeof(kKey), payload.data(), kPayload, digest, &length);
    } else {
      EVP_Digest(payload.data(), kPayload, digest, &length, EVP_md5(), nullptr);
    }
    // The first digest is kept and each pass is compared with it, so round_trips_equal here says
    // that the result stays the same, not that it matches another implementation.
    if (!haveFirst) {
      std::memcpy(first, digest, length);
      haveFirst = true;
    }
    equal &= std::memcmp(first, digest, length) == 0;
  }
  state.counters["bytes_in"] = kPayload;
  state.counters["bytes_out"] = length;
  state.counters["round_trips_equal"] = equal ? 1 : 0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPayload));
}

void BM_KitRC4(benchmark::State& state) {
  const std::vector<uint8_t> payload = MakePayload(2);
  Corvane::RC4Encryption rc4;
  rc4.SetKey(Corvane::Key(kKey, sizeof(kKey)));
  Corvane::Buffer buffer(kPayload);
  buffer.Write(payload.data(), kPayload);
  // The reference key stream's output, from OpenSSL.
  std::vector<uint8_t> expected(kPayload);
  RC4_KEY key;
  RC4_set_key(&key, sizeof(kKey), kKey);
  RC4(&key, kPayload, payload.data(), expected.data());
  // The one compared call, made while buffer still holds the plain payload. Encrypt works in
  // place, so in the timed loop each pass encrypts the output of the pass before, and those
  // contents are not compared.
  rc4.Encrypt(buffer);
  const bool equal = std::memcmp(buffer.GetData(), expected.data(), kPayload) == 0;
  for (auto _ : state) {
    rc4.Encrypt(buffer);
    benchmark::DoNotOptimize(buffer.GetData());
  }
  state.counters["bytes_in"] = kPayload;
  state.counters["bytes_out"] = kPayload;
  state.counters["round_trips_equal"] = equal ? 1 : 0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPayload));
}

void BM_OpenSSLRC4(benchmark::State& state) {
  const std::vector<uint8_t> payload = MakePayload(2);
  std::vector<uint8_t> out(kPayload), back(kPayload);
  for (auto _ : state) {
    // As the kit does: the key stream from its start for every payload.
    RC4_KEY key;
    RC4_set_key(&key, sizeof(kKey), kKey);
    RC4(&key, kPayload, payload.data(), out.data());
    benchmark::DoNotOptimize(out.data());
  }
  RC4_KEY key;
  // RC4 decrypts by applying the same key stream again, so a freshly set key turns the last output
  // back into the payload; a key already used would continue further along the stream.
  RC4_set_key(&key, sizeof(kKey), kKey);
  RC4(&key, kPayload, out.data(), back.data());
  state.counters["bytes_in"] = kPayload;
  state.counters["bytes_out"] = kPayload;
  state.counters["round_trips_equal"] = std::memcmp(back.data(), payload.data(), kPayload) == 0 ? 1 : 0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPayload));
}

// 0 text-like, 1 repetitive, 2 random.
BENCHMARK(BM_KitCompression)->DenseRange(0, 2);
BENCHMARK(BM_ZlibAlone)->DenseRange(0, 2);
// 0 MD5, 1 HMAC-MD5.
BENCHMARK(BM_KitDigest)->DenseRange(0, 1);
BENCHMARK(BM_OpenSSLDigest)->DenseRange(0, 1);
// No argument here: both RC4 runs use the random payload, and the cipher does the same work
// whatever the bytes are.
BENCHMARK(BM_KitRC4);
BENCHMARK(BM_OpenSSLRC4);

}  // namespace

BENCHMARK_MAIN();
