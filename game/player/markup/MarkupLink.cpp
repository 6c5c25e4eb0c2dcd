#include "game/player/markup/MarkupLink.h"

#include "engine/instance/InstanceArray.h"

namespace zyn {

Markup* MarkupLink::LiveMarkup() const {
  if (markup == nullptr) return nullptr;
  if (owner.IsSet() && FindInstance(owner.slotIndex, owner.uniqueId) == nullptr) return nullptr;
  return markup;
}

void MarkupLink::Clear() {
  markup = nullptr;
  owner = {0, 0};
  flags = 0;
  flightTime = 0.0f;
  position = 0.0f;
}

}  // namespace zyn
