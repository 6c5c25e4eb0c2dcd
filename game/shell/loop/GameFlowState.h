#pragma once
// The one game-flow record: flag words, the game's clocks and frame scales, the world
// state and the pending level change. The main loop, the top-level states, the in-game
// frame, level changes and the frame timing write it; nearly everything reads it.
//
//   zyn::GameFlowState& flow = zyn::GetGameFlowState();
//   uint32_t now = flow.worldClockMs;        // the clock of the live world
//   float step = flow.gameFrameScale;        // 1.0 = one 30 Hz frame, time scale applied
//
// The clocks, in milliseconds (unsigned 32-bit, differences in wrapping arithmetic), with
// the names other code may know them by:
//   totalClockMs      every frame (the secondary clock);
//   gameClockMs       only in PlayGame and EndNetRound while the world plays: the play
//                     clock (PlayTimeMs, GameTime::PlayMs), with gameMicroseconds beside it;
//   worldClockMs      each normal in-game frame unless the world is paused or stopped: the
//                     game time of the live world (GameTimeMs, the tertiary clock).
// The frame scales: rawFrameScale (measured), frameScale (times the time scale) and
// gameFrameScale (what updates use, the frame step GameFrameTime; 0.5 while paused). The
// record is the timing record of the frame time scale (engine/instance FrameTimeScale.h),
// which sets gameFrameScale with its x4096 copy and resets the other scales.

#include <cstdint>

namespace zyn {

class CinematicHandler;

/// World states.
enum WorldState : uint8_t {
  kWorldPlay = 0,
  kWorldResumedByScript = 1,
  kWorldPausedOrLoading = 2,
  kWorldFrozen = 3,
  kWorldHeldByMenu = 4,
  kWorldRoundEnded = 5,
};

/// Bits of GameFlowState::flagsA (the frame flags word).
constexpr uint32_t kFlagsAWorldTimeFrozen = 0x100;
constexpr uint32_t kFlagsAStreamingOnly = 0x100000;
constexpr uint32_t kFlagsADebugFreeze = 0x200000;
/// Bits of GameFlowState::timingFlags.
constexpr uint8_t kTimingFixedStep = 0x4;
/// Bits of GameFlowState::flagsB.
constexpr uint32_t kFlagsBPausedTiming = 0x10000000;
constexpr uint32_t kFlagsBLevelRestart = 0x100;
constexpr uint32_t kFlagsBLevelLoadStarted = 0x80;
constexpr uint32_t kFlagsBPauseEndPending = 0x40000000;
/// Bits of GameFlowState::flagsC.
constexpr uint32_t kFlagsCWorldClockStopped = 0x1000;
constexpr uint32_t kFlagsCReloadUnit = 0x80000;
constexpr uint32_t kFlagsCKeepPlayerState = 0x200000;

/// Room of the next level name.
constexpr uint32_t kLevelNameSize = 128;

struct GameFlowState {
  uint32_t flagsA = 0;
  uint8_t timingFlags = 0;
  uint32_t frameCounter = 0;      ///< in-game frames since the level started loading
  uint32_t tickCounter = 0;       ///< 31 bits, advanced by gameFrameScale x 4096
  uint32_t timeMultiplier = 0;    ///< 0x1000 = 1.0
  uint32_t flagsB = 0;
  uint32_t flagsC = 0;
  uint8_t loadPending = 0;
  uint8_t worldState = kWorldPlay;
  uint32_t totalClockMs = 0;
  uint32_t gameClockMs = 0;
  uint32_t worldClockMs = 0;
  uint32_t frameMs = 0;           ///< this frame's whole milliseconds
  float gameFrameScaleX4096 = 0;
  uint32_t lastFrameTime = 0;     ///< low word of the previous frame's microsecond time
  uint32_t averagedFrameMicroseconds = 0;
  float gameFrameScale = 0;
  float rawFrameScale = 0;
  float frameScale = 0;
  float gameFrameScaleCopy = 0;
  int32_t frameRateDivisor = 0;   ///< kept between 1 and 3
  CinematicHandler* cinematicHandler = nullptr;  ///< the active cinematic, null when none
  uint64_t gameMicroseconds = 0;
  uint8_t inPlaceReload = 0;
  uint8_t pendingLevelChange = 0;
  uint8_t loadingScreenHold = 0;
  uint8_t holdFrameLoop = 0;      ///< set: the flow keeps loading and drawing frames instead of advancing
  char nextLevelName[kLevelNameSize] = {};
};

/// The game-flow record (the frame time scale's timing record).
GameFlowState& GetGameFlowState();
/// Puts the record back to its state at load (tests).
void ResetGameFlowState();
/// True while the record's cinematic handler says a cinematic is active.
bool IsCinematicActive();

}  // namespace zyn
