#pragma once
// Taking a family object out of the world: its children let go, itself detached, its effects
// stopped, then killed, unless it (or its parent) is already on its way out. Objects with a
// despawn time count it down first (in the family state's countdown, 30 Hz frames).
//
//   zyn::Despawn(*arrow);                 // e.g. a newer copy of a once-per-owner object
//   zyn::StartDespawnCountdown(*arrow);   // it landed: count down, out of the physics world
//   zyn::TickDespawnCountdown(*arrow);    // every frame

namespace zyn {

class Instance;

/// Detaches the instance's children and the instance, stops all its effects and kills it
/// unless it or its parent is already queued for removal.
void Despawn(Instance& instance);

/// Starts the countdown from the object's despawn time (when it has one), then takes the
/// instance's physics out of the world in every case.
void StartDespawnCountdown(Instance& instance);
/// With a despawn time: counts down by the frame time and despawns at 0 or below.
void TickDespawnCountdown(Instance& instance);

}  // namespace zyn
