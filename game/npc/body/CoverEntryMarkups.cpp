/*
 * Both statics are built on the first call, the fallback first.
 */
#include "game/npc/body/CoverEntryMarkups.h"

zyn::ServiceSlot<CoverEntryMarkups>& CoverEntryMarkupsSlot() {
  static LeastCoverEntryMarkups least;
  static zyn::ServiceSlot<CoverEntryMarkups> slot(least);
  return slot;
}
