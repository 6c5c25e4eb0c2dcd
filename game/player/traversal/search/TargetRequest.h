#pragma once
// What an attach to a markup is asked with: who attaches, to which markup and where along it,
// the attach point and normal she holds it with, and the markup's flag word. Built on the
// stack from her target (Player::FillTargetRequest), then changed where the attach goes
// elsewhere. Runtime only: pointers are real pointers.
//
//   zyn::TargetRequest request;
//   player.FillTargetRequest(&request);
//   request.markup = pending;  // attach to another markup with the same hold

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct Markup;

struct TargetRequest {
  Instance* instance = nullptr;
  Markup* markup = nullptr;     ///< null: she has no target
  float position = 0.0f;        ///< along the markup: segment index plus fraction
  Vector3 attachPoint = {};
  Vector3 attachNormal = {};
  uint32_t markupFlags = 0;     ///< the markup's flag word; 0 without a markup
};

}  // namespace zyn
