// Any sequence of samples into a dead-reckoning model, on a duplica or the master: sample
// times that step back and forth, any update kind, any channel bits (not-a-number and
// infinities among them) and a session clock that runs behind or ahead of the samples,
// with reads of the values between them. No crash, no hang, the window never holds more
// than three samples and the deferred list never grows past its bound.
//
// Input: byte 0 sets the channel count (1 to 4, low two bits) and the side (bit 7: received);
// then records of 18 bytes: a signed 16-bit step of the sample time, a signed 16-bit step of
// the clock, the kind byte, a read flag (bit 0) and three 32-bit channel values (a fourth
// channel repeats the first).

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/net/extrapolation/PHBDRModel.h"

namespace {

constexpr size_t kRecordBytes = 18;
constexpr uint64_t kStartMs = 100000;

int16_t Word(const uint8_t* at) {
  int16_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

float Channel(const uint8_t* at) {
  float value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint32_t channels = 1 + (data[0] & 0x3);
  const bool received = (data[0] & 0x80) != 0;
  Corvane::PHBDRModel model(channels);
  const Corvane::PHBDRParams params;
  uint64_t sampleTime = kStartMs;
  uint64_t now = kStartMs;
  for (size_t at = 1; at + kRecordBytes <= size; at += kRecordBytes) {
    const uint8_t* record = data + at;
    sampleTime = static_cast<uint64_t>(static_cast<int64_t>(sampleTime) + Word(record));
    now = static_cast<uint64_t>(static_cast<int64_t>(now) + Word(record + 2));
    const uint8_t kind = record[4];
    const bool read = (record[5] & 1) != 0;
    float values[Corvane::PHBDRModel::kMaxChannels];
    for (uint32_t c = 0; c < 3; ++c) values[c] = Channel(record + 6 + 4 * c);
    values[3] = values[0];
    model.AddSample(Corvane::Time{sampleTime}, values, received, kind, Corvane::Time{now}, params);
    if (model.GetTimes().KnownSamples() > 3) std::abort();
    if (model.GetTimes().deferred.size() > Corvane::PHBDRModel::kMaxDeferredSamples) std::abort();
    if (read) {
      float shown[Corvane::PHBDRModel::kMaxChannels];
      model.ValuesAt(Corvane::Time{now}, shown, params);
      const float distance = model.SquaredDistance(values, Corvane::Time{now}, params);
      static_cast<void>(distance);
    }
  }
  return 0;
}
