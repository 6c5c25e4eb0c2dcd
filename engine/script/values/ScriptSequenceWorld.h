#pragma once
// What the general script sequences read of the engine above the script layer: the end of
// an instance's animation and the cinematic playing now. The game installs the real
// service; the least one says no animation plays and no cinematic runs.
//
//   if (GetScriptSequenceWorld().AnimationLayerEnded(*instance)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class ScriptSequenceWorld {
 public:
  /// The cinematic handler in force, as a cinematic wait sees it.
  struct Cinematic {
    bool exists = false;  // a handler is in force
    bool ofOwner = false;  // it plays the cinematic the wait's owner value refers to
    bool active = false;
    float now = 0.0f;     // playback time
    int32_t length = 0;
  };

  virtual ~ScriptSequenceWorld() = default;
  /// True when animation layer 0 of the instance has flagged its end.
  virtual bool AnimationLayerEnded(const Instance& instance) = 0;
  /// The current cinematic handler, seen from a cinematic native value.
  virtual Cinematic CurrentCinematic(const void* owner) = 0;
};

/// Nothing animates, no cinematic plays.
class LeastScriptSequenceWorld final : public ScriptSequenceWorld {
 public:
  bool AnimationLayerEnded(const Instance&) override { return true; }
  Cinematic CurrentCinematic(const void*) override { return {}; }
};

ServiceSlot<ScriptSequenceWorld>& ScriptSequenceWorldSlot();
inline ScriptSequenceWorld& GetScriptSequenceWorld() { return ScriptSequenceWorldSlot().Get(); }

}  // namespace zyn
