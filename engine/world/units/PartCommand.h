#pragma once
// Part commands: what scripts, action graphs, menus and the game flow ask of a unit's part.
// The 12-byte record is also stored in save games.

#include <cstddef>
#include <cstdint>

namespace zyn {

enum class PartCommandType : int32_t {
  kLoad = 1,        ///< request the part's data
  kUnload = 2,      ///< release the part's data (not while the part is active)
  kActivate = 3,    ///< make the part active (requests it too)
  kDeactivate = 4,  ///< make the part inactive and release its data
  kHide = 5,        ///< make the part inactive, keep its data
};

struct PartCommand {
  int32_t part;
  uint16_t unitId;
  uint16_t padding;
  PartCommandType type;
};
static_assert(sizeof(PartCommand) == 12);
static_assert(offsetof(PartCommand, unitId) == 4 && offsetof(PartCommand, type) == 8);

/// The command type's name ("Load" ... "Hide"), "" for any other value; for diagnostics.
const char* GetPartCommandName(PartCommandType type);

}  // namespace zyn
