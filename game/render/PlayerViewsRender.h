#pragma once
// The player's views as the game render draws them: the player code's view requests
// (PlayerViewRender) carried out on the game render object in force. Installed before the
// program's entry, as the library is linked whole.
//
//   zyn::ScopedService<zyn::PlayerViewRender> use(zyn::PlayerViewRenderSlot(), zyn::GetGameRenderPlayerViews());

#include "game/player/views/PlayerViewRender.h"

namespace zyn {

/// The game render's answer to the player's view requests.
PlayerViewRender& GetGameRenderPlayerViews();

}  // namespace zyn
