#pragma once
// The seize sync of controller 0: while she holds a seized character (entry 183), the stick
// turns the pair together: her by the turn toward the stick, the synchronised animation's
// anchor ("sync_anim_pos", "sync_anim_rot") about the seized character, and the seized NPC
// to match (not on a network client, whose host turns it).
//
//   records: {183, nullptr, nullptr, nullptr, &SeizeSync_Update, ...}

namespace zyn {

class StateControl;

void SeizeSync_Update(StateControl* ctx);  // 183 Update

}  // namespace zyn
