#pragma once
// The effect fade of an instance as the HUD and scripts start it.
//
//   zyn::FadeOutInstanceEffect(*ghost, 1.5f);        // gone from view over 1.5 s
//   zyn::FadeInInstanceEffect(*ghost, 0.5f, false);

namespace zyn {

class Instance;

/// Starts the fade-out of the instance's effect component over the seconds; nothing
/// without one.
void FadeOutInstanceEffect(Instance& instance, float seconds);
/// Starts its fade-in over the seconds; with removeAfter the instance goes when it ends.
void FadeInInstanceEffect(Instance& instance, float seconds, bool removeAfter);

}  // namespace zyn
