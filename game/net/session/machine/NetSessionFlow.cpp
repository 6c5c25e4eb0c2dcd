/*
 * Turns the steps that stations report into the states they are granted, either one at a time or
 * as a broadcast to a group. OnStep picks the rule from the reported step and the host's own
 * state, and rules that move a group fill a Broadcast and pass it to Send. Progress lives in the
 * players' phase flags: AllWithFlagHave holds a group back until no present player that was asked
 * is unfinished, and Send then updates the flags for the next phase.
 */
#include "game/net/session/machine/NetSessionFlow.h"

namespace zyn {
namespace {

// A bound of 0 is open, so (0, 0) accepts any state, while (12, 12) accepts state 12 alone.
bool Within(uint16_t state, uint16_t lowest, uint16_t highest) {
  return (lowest == 0 || state >= lowest) && (highest == 0 || state <= highest);
}

void Apply(SessionFlowPlayer& player, int32_t flag, bool on) {
  // kNoFlag must be filtered out before the cast, since -1 would become flag index 4294967295.
  if (flag != NetSessionFlow::kNoFlag) player.SetFlag(static_cast<uint32_t>(flag), on);
}

NetSessionFlow::Broadcast LoadBroadcast(uint16_t lowest, uint16_t highest) {
  NetSessionFlow::Broadcast broadcast;
  broadcast.target = NetSessionFlow::kLoadLevel;
  broadcast.lowest = lowest;
  broadcast.highest = highest;
  broadcast.set = NetSessionFlow::kPhaseLoadRequested;
  // A loaded flag left over from an earlier level would let CheckMatchStart pass before the new
  // load is done.
  broadcast.clear = NetSessionFlow::kPhaseLoaded;
  return broadcast;
}

NetSessionFlow::Broadcast StateBroadcast(uint16_t target, uint16_t from) {
  NetSessionFlow::Broadcast broadcast;
  broadcast.target = target;
  broadcast.lowest = from;
  broadcast.highest = from;
  return broadcast;
}

}  // namespace

void NetSessionFlow::Send(const Broadcast& broadcast) {
  const size_t count = host_.PlayerCount();
  for (size_t i = 0; i < count; ++i) {
    SessionFlowPlayer& player = host_.PlayerAt(i);
    if (player.IsGone()) {
      Apply(player, broadcast.set, false);
      Apply(player, broadcast.clear, false);
      Apply(player, broadcast.required[0], false);
      Apply(player, broadcast.required[1], false);
      continue;
    }
    if (!Within(player.SessionState(), broadcast.lowest, broadcast.highest)) continue;
    bool holdsRequired = true;
    for (int32_t flag : broadcast.required) {
      if (flag != kNoFlag && !player.HasFlag(static_cast<uint32_t>(flag))) holdsRequired = false;
    }
    if (!holdsRequired) continue;
    // The required flags are cleared before `set` is applied because CheckMatchStart names flag 2
    // in both: a player holding 2 and 3 ends with 2 set and 3 clear. The other order would lose
    // flag 2.
    Apply(player, broadcast.required[0], false);
    Apply(player, broadcast.required[1], false);
    Apply(player, broadcast.set, true);
    Apply(player, broadcast.clear, false);
    host_.GrantState(player.Station(), broadcast.target, broadcast.time);
  }
}

// Also true when no present player has flag a, so the answer alone does not prove that anyone was
// asked.
bool NetSessionFlow::AllWithFlagHave(uint32_t a, uint32_t b) {
  const size_t count = host_.PlayerCount();
  for (size_t i = 0; i < count; ++i) {
    const SessionFlowPlayer& player = host_.PlayerAt(i);
    if (!player.IsGone() && player.HasFlag(a) && !player.HasFlag(b)) return false;
  }
  return true;
}

void NetSessionFlow::CheckMatchStart() {
  if (!AllWithFlagHave(kPhaseLoadRequested, kPhaseLoaded)) return;
  Broadcast broadcast;
  broadcast.target = kInGame;
  broadcast.time = host_.SessionTime() + kMatchStartDelayMs;
  broadcast.required[0] = kPhaseLoadRequested;
  broadcast.required[1] = kPhaseLoaded;
  broadcast.set = kPhaseLoadRequested;
  broadcast.clear = kPhaseLoaded;
  Send(broadcast);
}

void NetSessionFlow::EndRound(uint16_t state) {
  Broadcast broadcast = StateBroadcast(state, kInGame);
  broadcast.set = kPhaseRoundEnded;
  Send(broadcast);
}

void NetSessionFlow::ResetIntros() { Send(StateBroadcast(kResetIntros, kInGame)); }

void NetSessionFlow::OnLobbyStep(SessionFlowPlayer& player, bool own) {
  const uint16_t hostState = host_.HostState();
  if (own) {
    // With this flag still set, the next completed unload would send players to the lobby instead
    // of into another load.
    host_.SetSessionFlag(kFlagLevelEnded, false);
    Send(LoadBroadcast(kLobby, kLobby));
  } else if (hostState == kLoadLevel || hostState == kPostLevelLoad) {
    // Marking the player as asked to load puts it among those CheckMatchStart waits for.
    player.SetFlag(kPhaseLoadRequested, true);
    player.SetFlag(kPhaseLoaded, false);
    host_.GrantState(player.Station(), kLoadLevel, 0);
  } else if (hostState == kInGame) {
    // Flag 2 is not set here, so a player without it goes straight in game after kPostLevelLoad
    // instead of waiting for a group start.
    host_.GrantState(player.Station(), kLoadLevel, 0);
  }
}

void NetSessionFlow::OnUnloaded() {
  if (!AllWithFlagHave(kPhaseUnloadRequested, kPhaseUnloaded)) return;
  host_.ResetRoundFlags();
  host_.ApplyTeamSwap();
  if (host_.IsSessionFlagSet(kFlagLevelEnded)) {
    host_.PrepareMapVote();
    host_.ShuffleTeams();
    host_.SetSessionFlag(kFlagLevelLoadStarted, false);
    Send(StateBroadcast(kLobby, kUnloadLevel));
    return;
  }
  if (host_.IsSessionFlagSet(kFlagRanked)) host_.SetSessionFlag(kFlagLevelLoadStarted, false);
  // The range 6 to 14 also takes in players waiting in the lobby, who join the next load with
  // those that have just unloaded.
  Send(LoadBroadcast(kLobby, kUnloadLevel));
}

void NetSessionFlow::OnStep(uint32_t station, uint32_t step) {
  SessionFlowPlayer* player = host_.FindPlayerOfStation(station);
  if (player == nullptr) return;
  const bool own = station == host_.LocalStation();
  const uint16_t hostState = host_.HostState();
  switch (step) {
    case kCreating:
    case kJoining:
      host_.GrantState(station, kLobby, 0);
      break;
    case kLobby:
      OnLobbyStep(*player, own);
      break;
    case kLoadLevel:
      if (own || (hostState >= kPostLevelLoad && hostState <= kUnloadLevel)) {
        if (host_.PrepareLoadedPlayer(*player)) host_.GrantState(station, kPostLevelLoad, 0);
      }
      break;
    case kPostLevelLoad:
      if (own || hostState == kPostLevelLoad || hostState == kInGame) {
        if (player->HasFlag(kPhaseLoadRequested)) {
          CheckMatchStart();
        } else {
          host_.GrantState(station, kInGame, 0);
        }
      } else if (hostState == kEndRound || hostState == kEndLevel || hostState == kUnloadLevel) {
        host_.GrantState(station, hostState, 0);
      }
      break;
    case kResetIntros:
      if (player->HasFlag(kPhaseLoadRequested)) CheckMatchStart();
      break;
    case kGameOver:
      host_.GrantState(station, kUnloadLevel, 0);
      break;
    case kEndRound:
    case kEndLevel:
      // The group moves on the host's own report alone; a report of this step from another station
      // changes nothing.
      if (own) Send(StateBroadcast(kUnloadLevel, static_cast<uint16_t>(step)));
      break;
    case kUnloadLevel:
      OnUnloaded();
      break;
    default:
      break;
  }
}

}  // namespace zyn
