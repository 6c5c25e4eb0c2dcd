#include "game/physics/families/NavResourceReferences.h"

namespace zyn {

ServiceSlot<NavResourceReferences>& NavResourceReferencesSlot() {
  static LeastNavResourceReferences least;
  static ServiceSlot<NavResourceReferences> slot(least);
  return slot;
}

void ReleaseNavResourceReference(NavResourceReference& reference) {
  if (!reference.IsValid()) return;
  NavResourceReferencesSlot().Get().Release(reference);
  reference.resource = nullptr;
}

}  // namespace zyn
