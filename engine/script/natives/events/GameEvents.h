#pragma once
// The script methods of the game base that engine code calls as events (a sound ended, a
// vibration ended, a sensor saw something ...). The game base's binding records the
// state-handler row of each from its signature; raising one runs the method the object's
// current state gives that row, so a subclass's override runs.
//
//   const uint32_t words[3] = {sensorValueWord, targetWord, 1};
//   zyn::RaiseGameEvent(owner, zyn::kPlayerSensorEvent, 3, words);

#include <cstdint>

namespace zyn {

class ScriptObject;
struct TypeRecord;

/// Method positions of the game base called by the engine.
inline constexpr uint32_t kSoundStartedEvent = 43;
inline constexpr uint32_t kSoundEndedEvent = 44;
inline constexpr uint32_t kSoundPlayingEvent = 45;
inline constexpr uint32_t kPadshockEndedEvent = 46;
inline constexpr uint32_t kRangeSensorEvent = 47;
/// A leaderboard read finished: (the number of its rows, -1 without a result).
inline constexpr uint32_t kLeaderboardResultEvent = 65;
inline constexpr uint32_t kPlayerSensorEvent = 91;
inline constexpr uint32_t kSightSensorEvent = 92;
inline constexpr uint32_t kNpcSensorEvent = 93;
/// The event methods lie at positions 43 to 65 and 91 to 94.
inline constexpr uint32_t kGameEventMethodLimit = 95;

/// Records the handler rows from the game base's record.
void RecordGameEventHandlers(const TypeRecord& gameBase);
/// Forgets them (the game base was unbound).
void ForgetGameEventHandlers();
/// True when the position is one of the event methods and its row is recorded.
bool HasGameEventHandler(uint32_t method);
/// Runs the object's handler of the event method with the argument words (script addresses
/// for values); nothing when none is recorded, the object has no members or its state gives
/// no handler.
void RaiseGameEvent(ScriptObject* object, uint32_t method, uint32_t argumentCount, const uint32_t* arguments);

}  // namespace zyn
