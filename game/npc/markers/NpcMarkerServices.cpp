// The level markers an NPC holds, resolved on every use.

#include "game/npc/NpcComponent.h"

zyn::UsableObject* NpcComponent::GetUsedObject() const {
  return markers.usingObject ? zyn::ResolveUsableObject(markers.usedObject) : nullptr;
}

zyn::UsableObject* NpcComponent::GetUsableObjectB() const { return zyn::ResolveUsableObject(markers.usableObjectB); }

zyn::UsableObject* NpcComponent::GetUsableObjectC() const { return zyn::ResolveUsableObject(markers.usableObjectC); }

zyn::UnitMarkerRef NpcComponent::GetHeldUsable() const {
  return markers.holdingUsable ? markers.heldUsable : zyn::UnitMarkerRef{};
}

void NpcComponent::ClearHeldUsable() {
  markers.heldUsable = {};
  markers.holdingUsable = false;
}

void NpcComponent::ResetHeldUsable() {
  ClearHeldUsable();
  markers.heldUsableNext = false;
}
