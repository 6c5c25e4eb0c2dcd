#pragma once
// Voice chat's well-known object, over the generated NetVoiceCom: a class of its own over
// the voice-chat carrier, made once with its fixed handle and published by the game. It
// adds the game's rule of who hears whom: players who are dead (session state 6) hear only
// each other; in the lobby everybody hears everybody; otherwise, where the rules keep teams
// apart, players of two different teams (team 0 is nobody's) do not hear each other.
//
//   zyn::NetVoiceCom* voice = Corvane::_DO_NetVoiceCom::CreateWellKnown(handle);
//   voice->Start();

#include <cstdint>

#include "game/net/generated/NetVoiceCom_DO.h"

namespace zyn {

class NetVoiceCom : public Corvane::_DO_NetVoiceCom {
 public:
  /// One side of a hearing: a player's team and whether she is dead.
  struct Hearer {
    int8_t team = 0;
    bool dead = false;
  };
  /// The session state of a dead player, and the lobby's menu state.
  static constexpr int32_t kDeadSessionState = 6;
  static constexpr int32_t kLobbyMenuState = 34;

  /// Voice runs from the start when the voice layer opens.
  NetVoiceCom() { Start(); }
  bool CanHear(uint64_t userId) override;
  /// The rule itself: `teamsApart` is the rules' offline-or-mode-flag answer.
  static bool Hears(const Hearer& listener, const Hearer& speaker, bool inLobby, bool teamsApart);
};

}  // namespace zyn
