#pragma once
// The players' information of the kit's store as team assignment sees it: each one's number,
// alliance, the alliance her preferences ask for, her match score from experience and her
// gone and re-joined flags; and the alliance stored on the one of a number.
//
//   TeamMember members[TeamAssignmentSession::kMaxMembers];
//   const uint32_t count = zyn::CollectPlayerInfoMembers(members, TeamAssignmentSession::kMaxMembers);

#include <cstdint>

#include "game/net/session/matching/TeamAssignmentSession.h"

namespace zyn {

class NetPlayerInfo;

/// The member of one player's information (no preference read: 0).
TeamMember MemberOfPlayerInfo(const NetPlayerInfo& info);
/// Every player's information of the store into `out` (at most `capacity`), each with the
/// team its preferences object asks for; the number written.
uint32_t CollectPlayerInfoMembers(TeamMember* out, uint32_t capacity);
/// The player's information with the number stores the alliance (on its master); false when
/// none has the number or the alliance was not stored.
bool SetPlayerInfoAlliance(uint8_t number, uint8_t alliance);

}  // namespace zyn
