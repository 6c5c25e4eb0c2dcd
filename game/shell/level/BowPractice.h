#pragma once
// The benchmark's bow practice: once the player holds her bow, it fires at the target post on
// the quay every two seconds of game time until her arrows run out (the shot that takes the
// last one sends "evPlayerAmmoDepleted"), drawing its aim preview at the post each frame until
// then; once the last arrow has landed, or at the benchmark's end, one log line gives the
// shots, the projectiles launched, the hits on the post, the arrows left and the preview's
// segments drawn.
//
//   StartBowPractice();                      // the level start, after she takes her bow
//   UpdateBowPractice(state.gameClockMs);    // each frame, after the projectiles' post-step pass
//   LogBowPractice();                        // the benchmark's end, if the arrows outlast it

#include <cstdint>

namespace zyn {

/// The object id of the target post.
inline constexpr uint16_t kTargetPostObject = 25;
/// Game time between two shots.
inline constexpr uint32_t kBowPracticeIntervalMs = 2000;
/// Height above the post's foot the shots aim at: near its top, as an arc stepped frame by
/// frame falls a little below the one it was solved for.
inline constexpr float kTargetPostAimHeight = 2.8f;

/// Arms the practice when player 0 holds a weapon and the post stands in the level.
void StartBowPractice();
/// Fires when the interval has passed; logs the line once the arrows have run out.
void UpdateBowPractice(uint32_t gameClockMs);
/// Logs the practice's line once (at the run's end when the arrows outlast it).
void LogBowPractice();

}  // namespace zyn
