#pragma once
// The session events: the bits in which the session manager tells its subscribers what
// happened to the session and its players, each with its data word (a player's information,
// a number, or nothing).
//
//   sessions.Subscribe(dtp::kSessionPlayerJoined | dtp::kSessionLeft, &listener_);
//   // listener_(event, data): data is the NetPlayerInfo for the player events

#include <cstdint>

namespace dtp {

using SessionEvent = uint32_t;

inline constexpr SessionEvent kSessionPlayerJoined = 0x1;          ///< the player's information
inline constexpr SessionEvent kSessionPlayerLeft = 0x2;            ///< the player's information
inline constexpr SessionEvent kSessionPlayerInfoRemoved = 0x4;     ///< the player's information
inline constexpr SessionEvent kSessionPlayerInfoChanged = 0x8;     ///< the player's information
inline constexpr SessionEvent kSessionChangeRequestStored = 0x10;  ///< the player's information
inline constexpr SessionEvent kSessionChangeRequestFailed = 0x20;  ///< the player's information
inline constexpr SessionEvent kSessionTeamChangeRefused = 0x80;    ///< the player's information
inline constexpr SessionEvent kSessionPlayerFlagsChanged = 0x100;  ///< the player's information
inline constexpr SessionEvent kSessionPlayerStatsChanged = 0x200;  ///< the player's information
inline constexpr SessionEvent kSessionPlayerStateChanged = 0x400;  ///< the player's information
inline constexpr SessionEvent kSessionCreated = 0x800;             ///< the local player's information
inline constexpr SessionEvent kSessionCreateFailed = 0x1000;       ///< 0
inline constexpr SessionEvent kSessionCreateCancelled = 0x2000;    ///< 0
inline constexpr SessionEvent kSessionSearchFinished = 0x4000;     ///< 1
inline constexpr SessionEvent kSessionSearchFailed = 0x8000;       ///< the search's result code
inline constexpr SessionEvent kSessionJoined = 0x10000;            ///< 1
inline constexpr SessionEvent kSessionLeftWithReason = 0x20000;    ///< the join-failure reason
inline constexpr SessionEvent kSessionLeft = 0x40000;              ///< 0
inline constexpr SessionEvent kSessionMigrationFinished = 0x80000; ///< the local player's information
inline constexpr SessionEvent kSessionLeaving = 0x100000;          ///< the local player's information
inline constexpr SessionEvent kQuickMatchSucceeded = 0x200000;     ///< 0
inline constexpr SessionEvent kQuickMatchFailed = 0x400000;        ///< 0
inline constexpr SessionEvent kQuickMatchCancelled = 0x800000;     ///< 0
inline constexpr SessionEvent kSessionInfoApplied = 0x1000000;     ///< 0
/// A subscription mask only: every event.
inline constexpr SessionEvent kEverySessionEvent = 0x2000000;

}  // namespace dtp
