#pragma once
// The sample object of the project's data played by the layered keyframe player ("windmill",
// no animation graph): loaded at game initialisation and kept resident, so its animation set
// is checked at load and its instances in the benchmark unit loop the set's first request.
//
//   zyn::LoadSampleLayeredObject();   // InitGame, after the sample animated object
//
// Main thread only.

namespace zyn {

/// Loads the sample layered object, waits for it and logs what its set check found.
void LoadSampleLayeredObject();

}  // namespace zyn
