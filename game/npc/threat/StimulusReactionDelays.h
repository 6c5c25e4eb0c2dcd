#pragma once
// How long an NPC waits before it reacts to a stimulus it heard: a second per 10,000 units
// of distance, a quarter second more when a nearer friend heard it too, and half a second
// more when the stimulus lies off the navigation mesh (no navigable point within the search
// radius).
//
//   float delay = std::sqrt(d2) * kStimulusDelaySecondsPerUnit;

inline constexpr float kStimulusDelaySecondsPerUnit = 0.01f * 0.01f;
inline constexpr float kStimulusNearerFriendDelay = 0.25f;
inline constexpr float kStimulusOffNavigationDelay = 0.5f;
inline constexpr float kStimulusReachSearchRadius = 50.0f;
