#pragma once
// What an animated component asks of the game around it: the game's millisecond clock, the
// object type's clips, the instance's transforms and drawable, and the conditions nodes test
// (network play, master copy, drawn, distance from the streaming focus), the instances a
// source override names, and the owner's script for animation-event calls. Until the game
// installs its own, the least parts answer a clock of 0, frames of 1.0, the clips of the
// owner's object animation list (ObjectListClip), no event tracks, no drawables for extra tracks, every condition false, a drawn master copy at the
// focus (full detail), no source instances and no scripts.
//
//   zyn::ScopedService<zyn::AnimatedComponentParts> use(zyn::AnimatedComponentPartsSlot(), fake);

#include <cstdint>

#include "engine/anim/graph/AnimGraphLevel.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/events/EventTracks.h"

namespace zyn {

struct AnimClip;
struct AnimExtraTrackArea;
class Instance;

class AnimatedComponentParts {
 public:
  virtual ~AnimatedComponentParts() = default;
  /// The game's millisecond clock.
  virtual uint32_t Milliseconds() = 0;
  /// The frame's time step in 30 Hz frames (1.0 at full speed).
  virtual float FrameTime() = 0;
  /// The loaded clip of entry `index` of the owner's object animation list, or null.
  virtual const AnimClip* GetClip(Instance* owner, uint16_t index) = 0;
  /// The event track of that entry's clip (empty: none).
  virtual EventTrack GetClipEvents(Instance* owner, uint16_t index) = 0;
  /// Hands a clip's decoded extra tracks to the owner's drawables (see
  /// AnimComponentAccess::ApplyExtraTracks).
  virtual void ApplyExtraTracks(Instance* owner, const AnimExtraTrackArea& area, uint32_t boneCount,
                                bool singleFrame) = 0;
  /// Marks the owner's transforms as changed by the animation.
  virtual void MarkTransformsChanged(Instance* owner) = 0;
  /// Component condition `id` (0 network play, 1 not the master copy, 2 not drawn, 3 beyond
  /// the near distance, 4 beyond the far distance) for the owner.
  virtual bool TestCondition(Instance* owner, int32_t id) = 0;
  /// What the owner's graph level depends on now.
  virtual AnimLevelInputs LevelInputs(Instance* owner) = 0;
  /// The instance a source override of `kind` names for the owner: 0 the holder of the owner
  /// when it is carried, 1 its holder or else its weapon's holder, 2 and 3 the first and
  /// second instance of its hierarchy component, 4 the one its interact component records;
  /// null for none (the component answers kind 5 itself).
  virtual Instance* FindSourceInstance(Instance* owner, uint32_t kind) = 0;
  /// Calls `target`'s script with an animation event's number.
  virtual void RunAnimationEventScript(Instance* target, int32_t number) = 0;
};

/// The loaded clip of row `index` of the owner's object animation list, or null.
const AnimClip* ObjectListClip(const Instance* owner, uint16_t index);

/// The parts in force.
ServiceSlot<AnimatedComponentParts>& AnimatedComponentPartsSlot();

}  // namespace zyn
