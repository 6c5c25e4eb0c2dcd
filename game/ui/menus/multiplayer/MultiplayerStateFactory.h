#pragma once
// The multiplayer menus' objects by state id, for the state table the manager builds: the
// hub, the match set-up screens, the searching and match-found pop-ups, the search results, the lobby,
// the match options, the leaderboards, the accolades and another player's profile.
//
//   std::unique_ptr<zyn::UiMenuStateBase> state = zyn::CreateMultiplayerState(id, movie, clip);

#include <cstdint>
#include <memory>

namespace zyn {

class UiMenuStateBase;

/// The screen of the id; null for an id that is none of these.
std::unique_ptr<UiMenuStateBase> CreateMultiplayerState(int32_t id, int32_t movieNumber, const char* panelClip);

}  // namespace zyn
