#pragma once
// Taking a family object out of the world: its children let go, itself detached, its effects
// stopped, then killed, unless it (or its parent) is already on its way out.
//
//   zyn::Despawn(*arrow);   // e.g. an object that exists once per owner made a newer copy

namespace zyn {

class Instance;

/// Detaches the instance's children and the instance, stops all its effects and kills it
/// unless it or its parent is already queued for removal.
void Despawn(Instance& instance);

}  // namespace zyn
