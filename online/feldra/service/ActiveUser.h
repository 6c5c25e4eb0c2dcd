#pragma once
// Which of the game's user slots the data services act for. Changing it drops a held
// authentication ticket, so that the next request fetches one for the new user.
//
//   Feldra::SetActiveUser(0);    // the first signed-in user
//   Feldra::SetActiveUser(-1);   // nobody

#include <cstdint>

namespace Feldra {

/// No user is active.
constexpr int32_t kNoActiveUser = -1;

/// Records the slot (kNoActiveUser for none), resetting a held ticket first; true.
bool SetActiveUser(int32_t slot);
int32_t GetActiveUser();

}  // namespace Feldra
