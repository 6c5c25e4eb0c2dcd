#pragma once
// Hiding and showing an instance as a whole: its drawable leaves or joins the scene, its
// collision goes off or on (its bodies woken) and its updates are suspended or resumed. An
// object that handles its own messages decides for itself: it is sent "evActionHide" with
// the hidden flag instead. The script natives of instances and the graphs' hide node share
// these.
//
//   zyn::SetInstanceHidden(*crate, true);                  // out of the world, for now
//   zyn::HideInstanceParts(*bridge, true, false, true);   // drawn and colliding no more
//
// Main thread only.

namespace zyn {

class Instance;

/// Hides (or shows) the instance: drawable, collision and updates.
void SetInstanceHidden(Instance& instance, bool hidden);
/// The instance, or every section of a composite: the drawable hidden with `hideDrawable`,
/// the updates suspended with `suspend`, the collision off (its filter back to the default)
/// with `collisionOff`; each part shown or on again with its flag clear.
void HideInstanceParts(Instance& instance, bool hideDrawable, bool suspend, bool collisionOff);
/// Hides or shows the drawable alone (nothing without one).
void SetDrawableHidden(Instance& instance, bool hidden);
/// Sends the instance "evActionHide" with the hidden flag.
void SendHideMessage(Instance& instance, bool hidden);

}  // namespace zyn
