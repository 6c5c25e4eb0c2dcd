#include "online/feldra/net/Uuid.h"

#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <random>

#include "online/feldra/net/NetworkAdapters.h"

namespace Feldra {
namespace {

// 100-nanosecond units between 15 October 1582 and 1 January 1970, in seconds.
constexpr int64_t kGregorianToUnixSeconds = 12219292800;
constexpr int64_t kTicksPerMillisecond = 10000;
constexpr uint8_t kVersionMask = 0x0F;
constexpr uint8_t kVariantMask = 0x3F;
constexpr uint8_t kVariantBits = 0x80;  // RFC 4122: the top two bits 1 and 0

struct Generator {
  std::mutex mutex;
  uint64_t lastTimestamp = 0;
  uint16_t clockSequence = 0;
  std::array<uint8_t, 6> lastNode{};
  bool initialised = false;
  UuidClock clock = nullptr;
};

Generator& TheGenerator() {
  static Generator generator;
  return generator;
}

int64_t SystemMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void RandomBytes(uint8_t* out, size_t count) {
  while (count > 0) {
    const ssize_t got = getrandom(out, count, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // No kernel source (an old kernel): the standard library's device fills the rest.
      std::random_device device;
      for (; count > 0; --count) *out++ = static_cast<uint8_t>(device());
      return;
    }
    out += got;
    count -= static_cast<size_t>(got);
  }
}

void GenerateRandom(uint8_t* out) {
  RandomBytes(out, 16);
  out[6] = static_cast<uint8_t>(0x40 | (out[6] & kVersionMask));
  out[8] = static_cast<uint8_t>(kVariantBits | (out[8] & kVariantMask));
}

void GenerateTimeBased(uint8_t* out) {
  NetworkAdapterRecord adapter;
  if (GetNetworkAdapters(&adapter, 1) == 0) {
    GenerateRandom(out);
    return;
  }
  Generator& generator = TheGenerator();
  std::lock_guard<std::mutex> lock(generator.mutex);
  const int64_t milliseconds = generator.clock ? generator.clock() : SystemMilliseconds();
  const uint64_t timestamp =
      static_cast<uint64_t>(milliseconds + kGregorianToUnixSeconds * 1000) * static_cast<uint64_t>(kTicksPerMillisecond);
  if (!generator.initialised || generator.lastNode != adapter.hardwareAddress) {
    uint8_t sequence[2];
    RandomBytes(sequence, 2);
    generator.clockSequence = static_cast<uint16_t>(sequence[0] << 8 | sequence[1]);
  } else if (timestamp <= generator.lastTimestamp) {
    ++generator.clockSequence;
  }
  generator.lastTimestamp = timestamp;
  generator.lastNode = adapter.hardwareAddress;
  generator.initialised = true;

  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(timestamp >> (24 - 8 * i));
  out[4] = static_cast<uint8_t>(timestamp >> 40);
  out[5] = static_cast<uint8_t>(timestamp >> 32);
  out[6] = static_cast<uint8_t>(0x10 | ((timestamp >> 56) & kVersionMask));
  out[7] = static_cast<uint8_t>(timestamp >> 48);
  out[8] = static_cast<uint8_t>(kVariantBits | ((generator.clockSequence >> 8) & kVariantMask));
  out[9] = static_cast<uint8_t>(generator.clockSequence);
  std::memcpy(out + 10, adapter.hardwareAddress.data(), 6);
}

}  // namespace

void GenerateUuid(uint8_t* out, uint32_t version) {
  if (version == 1) GenerateTimeBased(out);
  if (version == 4) GenerateRandom(out);
}

void SetUuidClock(UuidClock clock) {
  Generator& generator = TheGenerator();
  std::lock_guard<std::mutex> lock(generator.mutex);
  generator.clock = clock;
}

}  // namespace Feldra
