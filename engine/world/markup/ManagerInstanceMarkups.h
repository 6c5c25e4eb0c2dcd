#pragma once
// The markup components' view of the installed markup manager: a component's add makes
// every markup of its owner's model (all types), its removal drops them. The game installs
// it with its manager.
//
//   zyn::InstanceMarkupsSlot().Exchange(zyn::ManagerInstanceMarkups());

#include "engine/instance/components/MarkupComponent.h"

namespace zyn {

/// Forwards to GetMarkupManager (nothing without one).
InstanceMarkups& ManagerInstanceMarkups();

}  // namespace zyn
