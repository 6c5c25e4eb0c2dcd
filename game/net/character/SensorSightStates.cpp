/*
 * Turns a sensor's seen and lost frames into a 2-bit state and reads or writes that state in the
 * packed bit set, where the writer's result tells whether a byte changed.
 */
#include "game/net/character/SensorSightStates.h"

namespace zyn {
namespace {

constexpr uint32_t kStatesPerByte = 4;
constexpr uint32_t kStateBits = 2;
constexpr uint8_t kStateMask = 0x3;

}  // namespace

uint8_t SensorSightState(const SensorSightRecord& record, uint32_t now) {
  if (record.seenSince == 0 && record.lostSince == 0) return 0;
  if (IsSensorSeeing(record)) return 3;
  // Reached only when the sensor is not seeing; lost at frame 100 and asked at 180 gives 80, state
  // 2.
  const uint32_t lostFor = now - record.lostSince;
  if (lostFor < kSightRecentFrames) return 3;
  if (lostFor < kSightFadingFrames) return 2;
  if (lostFor < kSightForgottenFrames) return 1;
  return 0;
}

uint8_t ReadSightState(const NetPlayerInSight& dataset, uint32_t index) {
  const uint32_t byte = index / kStatesPerByte;
  if (byte >= dataset.m_Bitset.Size()) return 0;
  // Index 6 is in byte 1 at shift 4.
  const uint32_t shift = (index % kStatesPerByte) * kStateBits;
  return static_cast<uint8_t>((static_cast<uint8_t>(dataset.m_Bitset[byte]) >> shift) & kStateMask);
}

bool WriteSightState(NetPlayerInSight& dataset, uint32_t index, uint8_t state) {
  const uint32_t byte = index / kStatesPerByte;
  if (byte >= dataset.m_Bitset.Size() || ReadSightState(dataset, index) == (state & kStateMask)) return false;
  const uint32_t shift = (index % kStatesPerByte) * kStateBits;
  const auto old = static_cast<uint8_t>(dataset.m_Bitset[byte]);
  // Only this sensor's two bits change: index 6 set to 2 turns 0xFF into 0xEF.
  const auto updated = static_cast<uint8_t>((old & ~(kStateMask << shift)) | ((state & kStateMask) << shift));
  dataset.m_Bitset.Set(byte, static_cast<int8_t>(updated));
  return true;
}

}  // namespace zyn
