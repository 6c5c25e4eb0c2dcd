/*
 * Holds the one set of world flags and updates its current and previous start point names.
 */
#include "engine/world/WorldFlags.h"

#include <cstdio>
#include <cstring>

namespace zyn {

void WorldFlags::PushStartPointName(const char* name) {
  // An empty current name is not saved: pushing a, an empty name and then b leaves a as the
  // previous one.
  if (startPointName[0] != '\0') std::memcpy(previousStartPointName, startPointName, kStartPointNameSize);
  std::snprintf(startPointName, kStartPointNameSize, "%s", name);
}

void SetShellString(const char* text) {
  std::snprintf(GetWorldFlags().previousStartPointName, kStartPointNameSize, "%s", text != nullptr ? text : "");
}

WorldFlags& GetWorldFlags() {
  static WorldFlags flags;  // main thread only
  return flags;
}

}  // namespace zyn
