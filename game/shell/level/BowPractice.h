#pragma once
// The benchmark's bow practice: once the player holds her bow, it follows the arrows she looses
// at the target post on the quay (her shots are taken by input, through her weapon state),
// drawing its aim preview at the post each frame while she has arrows; once her last arrow
// has landed (the shot that takes it sends "evPlayerAmmoDepleted"), or at the benchmark's end,
// one log line gives the shots, the projectiles launched, the hits on the post, the arrows
// left and the preview's segments drawn.
//
//   StartBowPractice();                      // the level start, after she takes her bow
//   UpdateBowPractice();                     // each frame, after the projectiles' post-step pass
//   LogBowPractice();                        // the benchmark's end, if the arrows outlast it

#include <cstdint>

namespace zyn {

/// The object id of the target post.
inline constexpr uint16_t kTargetPostObject = 25;
/// Height above the post's foot the aim preview and the fired arrow objects aim at: near its
/// top, as an arc stepped frame by frame falls a little below the one it was solved for.
inline constexpr float kTargetPostAimHeight = 2.8f;

/// Arms the practice when player 0 holds a weapon and the post stands in the level.
void StartBowPractice();
/// Follows her newly loosed arrow; logs the line once the arrows have run out.
void UpdateBowPractice();
/// Logs the practice's line once (at the run's end when the arrows outlast it).
void LogBowPractice();

}  // namespace zyn
