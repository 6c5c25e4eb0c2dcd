#pragma once
// The "+connect_lobby <id>" argument the store puts on the command line of a game it starts
// to join a lobby.
//
//   uint64_t lobby = 0;
//   if (zyn::ParseConnectLobby(commandLine, lobby)) ...   // a pending join of that lobby

#include <cstdint>

namespace zyn {

inline constexpr const char* kConnectLobbyToken = "+connect_lobby";
/// The longest lobby id text taken; a longer run of digits names no lobby.
inline constexpr uint32_t kMaxLobbyDigits = 31;

/// The lobby id after the token: the character right behind the token is skipped whatever
/// it is, then the digits up to the first other character. False when the token is missing
/// or ends the line, no digits follow, there are more than 31 of them, or the number does
/// not fit 64 bits.
bool ParseConnectLobby(const char* commandLine, uint64_t& lobbyId);

}  // namespace zyn
