#pragma once
// Voice chat's well-known object, over the generated NetVoiceCom: a class of its own over
// the voice-chat carrier, made once with its fixed handle and published by the game.

#include "game/net/generated/NetVoiceCom_DO.h"

namespace zyn {

class NetVoiceCom : public Corvane::_DO_NetVoiceCom {
 public:
  NetVoiceCom() = default;
};

}  // namespace zyn
