#pragma once
// The native base of every game-side script class: a core object whose expansion also
// keeps one four-float value that a game-base native writes. Instances, players,
// dispatchers and controllers all derive from it.
//
//   ScriptObject* object = descriptor->CreateObject(type);   // an NsGameBase with NeGameBase
//   static_cast<NeGameBase*>(object->Expansion())->value[3];  // 1.0 until native 84 writes it

#include "engine/script/natives/NsCoreBase.h"

namespace zyn {

class NsGameBase : public NsCoreBase {
 public:
  explicit NsGameBase(ScriptType* type) : NsCoreBase(type) {}
};

/// The expansion of game objects: the owner and a four-float value, (0, 0, 0, 1) at first.
class NeGameBase : public NeCoreBase {
 public:
  explicit NeGameBase(ScriptObject* owner) : NeCoreBase(owner) {}
  float value[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace zyn
