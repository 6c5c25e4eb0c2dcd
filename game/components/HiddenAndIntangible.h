#pragma once
// An item put out of the world without leaving it: its drawable hidden and its collision
// switched off. Gear items and weapons answer "held" for it as for an attached item.
//
//   if (zyn::HiddenAndIntangible(item)) ...   // stowed on its holder

namespace zyn {

class Instance;

/// True when the drawable is hidden and the collide component's collision is off.
bool HiddenAndIntangible(const Instance& instance);

}  // namespace zyn
