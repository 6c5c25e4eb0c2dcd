#pragma once
// The benchmark's run by its input track: the track starts with the level's first in-game
// frame, and the frames then run in fixed 30 Hz steps, so the same track plays the same way
// on any machine and with any number of job workers. At the track's end the player's line
// is logged (her end position and the states she entered). The level's own end still ends
// the run, but never before the track's end (on a slow machine the run waits for it) nor
// before the benchmark has had the 8 s of real time it measures the frame rates in.
//
//   zyn::StartBenchmarkTrack();   // the level load is done
//   zyn::StepBenchmarkTrack();    // each frame the world stepped
//   if (!zyn::HoldRunEndForTrack()) StartNextBenchmarkRun(false);   // the level's end
//
// Nothing happens without an installed track. Main thread only.

namespace zyn {

/// Starts the installed track at the level's first frame and fixes the frame steps.
void StartBenchmarkTrack();
/// Counts a frame the world stepped; at the track's end, logs the player's line; ends the
/// run once the level's end has come and nothing holds it any more.
void StepBenchmarkTrack();
/// True (and the run's end is kept for later) while a track has frames left or the run has
/// had less than its real time; false when the level's end may end the run now.
bool HoldRunEndForTrack();

}  // namespace zyn
