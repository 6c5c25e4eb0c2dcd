#pragma once
// The pad-shock service as script vibration values use it: named effects of the default
// bank by id (0 names none) on any controller's player, and the three raw motor commands,
// whose strengths and frame counts are whole numbers.
//
//   uint32_t effect = zyn::ScriptPadShock::PlayNamed(0, "explosion_big");
//   zyn::ScriptPadShock::SetDuration(effect, 2.0f);
//   zyn::ScriptPadShock::Start(effect);
//   zyn::ScriptPadShock::Rumble(0, 1, 10, 128, 5);

#include <cstdint>

namespace zyn::ScriptPadShock {

/// Starts the named effect paused on the controller; its id, or 0 when unknown.
uint32_t PlayNamed(int32_t controller, const char* name);
/// True while some controller's player holds the effect.
bool IsActive(uint32_t effect);
/// With release: a sustained (looping) effect is let play to its end, any other is left
/// alone; without: the effect ends at once.
void Stop(uint32_t effect, bool release);
/// Plays the effect over `seconds` (0 or less: one second): its timeline runs at 1/seconds.
void SetDuration(uint32_t effect, float seconds);
void SetStrength(uint32_t effect, float strength);
void Start(uint32_t effect);
/// True when the effect's definition sustains (loops).
bool HasSustain(uint32_t effect);
/// Low motor on or off for its frames, high motor at strength/255 for its frames.
void Rumble(int32_t controller, int32_t lowOn, int32_t lowFrames, int32_t highStrength, int32_t highFrames);
void RumbleLow(int32_t controller, int32_t on, int32_t frames);
void RumbleHigh(int32_t controller, int32_t strength, int32_t frames);

}  // namespace zyn::ScriptPadShock
