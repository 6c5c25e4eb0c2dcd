/*
 * Builds each subsystem's slot on the first call to its accessor, so use during another file's
 * static initialisation still finds a constructed slot. Each slot starts on its least
 * implementation.
 */
#include "game/npc/NpcSeams.h"

zyn::ServiceSlot<NpcNetwork>& NpcNetworkSlot() {
  // Must stay above the slot, which is constructed from it; statics are destroyed in reverse
  // order, so it also outlives the slot.
  static LeastNpcNetwork least;
  static zyn::ServiceSlot<NpcNetwork> slot(least);
  return slot;
}

zyn::ServiceSlot<NpcSounds>& NpcSoundsSlot() {
  static LeastNpcSounds least;
  static zyn::ServiceSlot<NpcSounds> slot(least);
  return slot;
}

zyn::ServiceSlot<NpcPresentation>& NpcPresentationSlot() {
  static LeastNpcPresentation least;
  static zyn::ServiceSlot<NpcPresentation> slot(least);
  return slot;
}

zyn::ServiceSlot<NpcShell>& NpcShellSlot() {
  static LeastNpcShell least;
  static zyn::ServiceSlot<NpcShell> slot(least);
  return slot;
}

zyn::ServiceSlot<NpcSecondaryHealth>& NpcSecondaryHealthSlot() {
  static LeastNpcSecondaryHealth least;
  static zyn::ServiceSlot<NpcSecondaryHealth> slot(least);
  return slot;
}
