#pragma once
// How recently each in-sight sensor of the level saw a replicated player, as the 2-bit states
// the sight dataset packs four to a byte: 3 seen now or lost under 30 frames ago, 2 lost 30 to
// 149 frames ago, 1 lost 150 to 299 frames ago, 0 never seen or lost longer ago. Frame numbers
// are the game's global frame counter.
//
//   zyn::SensorSightRecord& record = records[i];
//   uint8_t state = zyn::SensorSightState(record, frameNow);
//   changed |= zyn::WriteSightState(dataset.m_Bitset, i, state);

#include <cstdint>

#include "game/net/character/NetPlayerInSight.h"

namespace zyn {

/// One sensor's history of the player (not sent).
struct SensorSightRecord {
  uint32_t seenSince = 0;
  uint32_t lostSince = 0;
  uint32_t lastChecked = 0;
};

/// The frames after a loss at which the state drops a step.
inline constexpr uint32_t kSightRecentFrames = 30;
inline constexpr uint32_t kSightFadingFrames = 150;
inline constexpr uint32_t kSightForgottenFrames = 300;
/// A sensor that sees the player is looked at again only after this many frames.
inline constexpr uint32_t kSightRecheckFrames = 4;

/// True while the sensor sees the player (it was seen after it was last lost).
inline bool IsSensorSeeing(const SensorSightRecord& record) { return record.lostSince < record.seenSince; }
/// The record's state at frame `now`.
uint8_t SensorSightState(const SensorSightRecord& record, uint32_t now);
/// The bytes of `sensors` 2-bit states.
inline uint32_t SightBitsetBytes(uint32_t sensors) { return (sensors + 3) / 4; }
/// The state of sensor `index` in the bit set; 0 past its end.
uint8_t ReadSightState(const NetPlayerInSight& dataset, uint32_t index);
/// Writes sensor `index`'s state when it differs (an assignment of its byte); true when it
/// changed. Nothing past the bit set's end.
bool WriteSightState(NetPlayerInSight& dataset, uint32_t index, uint8_t state);
/// Re-checks the sensor when it is not seeing or its last check is older than
/// kSightRecheckFrames: `visible` is asked then, and the record's seen and lost frames follow.
template <class Visible>
void CheckSensor(SensorSightRecord& record, uint32_t now, Visible visible) {
  const bool seeing = IsSensorSeeing(record);
  if (seeing && now - record.lastChecked <= kSightRecheckFrames) return;
  record.lastChecked = now;
  const bool seen = visible();
  if (seen && !seeing) record.seenSince = now;
  if (!seen && seeing) record.lostSince = now;
}

}  // namespace zyn
