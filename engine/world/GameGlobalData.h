#pragma once
// The game's global data block, as the game fills it from its global object: first the list
// of objects that placements name but that a unit's parts never request (the game keeps
// them resident or makes them itself), so part loads skip them.
//
//   zyn::GetGlobalData().neverRequested = {count, ids};   // the game, once its data is in
//   if (zyn::GetGlobalData().neverRequested.Lists(id)) ...
//
// Main thread only.

#include <cstdint>

namespace zyn {

/// Object ids (count u16, then the ids); empty by default.
struct ObjectIdList {
  uint16_t count = 0;
  const uint16_t* ids = nullptr;

  /// True when the list names the object id.
  bool Lists(uint16_t objectId) const;
};

struct GameGlobalData {
  ObjectIdList neverRequested;  ///< objects never requested with unit parts
};

/// The block (empty until the game fills it).
GameGlobalData& GetGlobalData();

}  // namespace zyn
