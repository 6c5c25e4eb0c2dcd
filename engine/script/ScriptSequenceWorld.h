#pragma once
// What the general script sequences read of the engine around them: the end of an
// instance's animation, the birth of an uber object's sections and the cinematic playing
// now. The subsystems that own these install the real service; until then the least one
// says no animation plays, no instance is an uber object and no cinematic runs.
//
//   if (GetScriptSequenceWorld().AnimationLayerEnded(*instance)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class ScriptSequenceWorld {
 public:
  /// How far an uber object's sections are born.
  enum class UberBirth : uint8_t {
    kNotUber,          // the instance is no uber object (nor part of one)
    kNoComposite,      // it is one, but its composite is not found
    kSectionsPending,  // some sections are not born yet
    kAllSectionsBorn,
  };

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
  /// The birth of the uber object the instance belongs to.
  virtual UberBirth UberObjectBirth(const Instance& instance) = 0;
  /// The current cinematic handler, seen from a cinematic native value.
  virtual Cinematic CurrentCinematic(const void* owner) = 0;
};

/// Nothing animates, nothing is an uber object, no cinematic plays.
class LeastScriptSequenceWorld final : public ScriptSequenceWorld {
 public:
  bool AnimationLayerEnded(const Instance&) override { return true; }
  UberBirth UberObjectBirth(const Instance&) override { return UberBirth::kNotUber; }
  Cinematic CurrentCinematic(const void*) override { return {}; }
};

ServiceSlot<ScriptSequenceWorld>& ScriptSequenceWorldSlot();
inline ScriptSequenceWorld& GetScriptSequenceWorld() { return ScriptSequenceWorldSlot().Get(); }

}  // namespace zyn
