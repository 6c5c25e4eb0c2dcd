#pragma once
// The sample animated object of the project's data ("deer"): loaded at game initialisation
// and kept resident, so the main job shows the load-time check of its animation graphs.
//
//   zyn::LoadSampleAnimatedObject();   // InitGame, after the global banks
//
// Main thread only.

namespace zyn {

/// Loads the sample animated object, waits for it and logs what its graph check found.
void LoadSampleAnimatedObject();

}  // namespace zyn
