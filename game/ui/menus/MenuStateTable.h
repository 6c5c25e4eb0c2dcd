#pragma once
// The fixed table of the menu states: for each of the 85 ids its name (what the movies and the
// action-graph data call it), the number of the movie its panel lives in (-1: no panel), the
// panel clip under the movie's root (null: none) and the flags that differ from a screen's
// defaults.
//
//   const MenuStateEntry& entry = zyn::GetMenuStateEntry(49);   // "dtp::MENU_STATE_PAUSE", movie 8
//   int32_t id = zyn::FindMenuStateIdByName("dtp::MENU_STATE_LOBBY");   // 34

#include <cstdint>

namespace zyn {

/// The number of menu states; ids 0 to kMenuStateCount - 1 are valid.
inline constexpr int32_t kMenuStateCount = 85;
/// Longest state name kept, without its terminating NUL.
inline constexpr int32_t kMenuStateNameMax = 63;

/// The flags of a table entry that move a screen off its defaults.
enum MenuStateFlag : uint8_t {
  kMenuStateNotStackable = 1u << 0,      ///< never pushed onto the state stack
  kMenuStateSharedMovie = 1u << 1,       ///< the panel lives in a movie the menu manager keeps open
  kMenuStateKeepsSelection = 1u << 2,    ///< the selection stays where it was when the state is left
  kMenuStateReleasesMovieAtOnce = 1u << 3,  ///< the movie goes at once on exit instead of lingering
  kMenuStateOverlay = 1u << 4,           ///< drawn over the state beneath, which is not exited
};

struct MenuStateEntry {
  const char* name;
  int16_t movie;
  const char* clip;
  uint8_t flags;
};

/// The entry of `id` (0 to kMenuStateCount - 1).
const MenuStateEntry& GetMenuStateEntry(int32_t id);
/// The id whose name equals `name` exactly; -1 for none or a null name.
int32_t FindMenuStateIdByName(const char* name);
/// True for 0 to kMenuStateCount - 1.
inline bool IsValidMenuStateId(int32_t id) { return id >= 0 && id < kMenuStateCount; }

}  // namespace zyn
