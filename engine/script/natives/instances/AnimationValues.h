#pragma once
// Animation values: an animated value names the instance of the instance script object that
// holds it (its animation layer is what the natives drive) and keeps a speed; an animation
// value names an animation (its initialiser record: object id and packed command) and the
// instance it was bound to. The animation layer is subsystem 7's; the least host has none.
//
//   made by registration for the "animated" and "animation" rows

#include <cstdint>
#include <span>

#include "engine/core/statics/Service.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

class Instance;

class ScriptAnimationLayer {
 public:
  virtual ~ScriptAnimationLayer() = default;
  /// Channels of the instance's animation layer (0: none).
  virtual uint32_t ChannelCount(Instance& instance) = 0;
  /// Sets end-flag bit 0 of every channel.
  virtual void EndEveryChannel(Instance& instance) = 0;
  /// The layer's current frame.
  virtual float CurrentFrame(Instance& instance) = 0;
  /// Sets the speed of every channel.
  virtual void SetChannelSpeed(Instance& instance, float speed) = 0;
  /// Runs a packed animation command on the layer with the object's animation data.
  virtual void ExecuteCommand(Instance& instance, uint32_t objectId, uint32_t command) = 0;
};

ServiceSlot<ScriptAnimationLayer>& ScriptAnimationLayerSlot();
ScriptAnimationLayer& GetScriptAnimationLayer();

/// An animated value (12 bytes): the holder's collector slot (pinned), its instance as a
/// packed word, the speed.
struct AnimatedValue {
  uint32_t holder;
  uint32_t instance;
  float speed;
};
static_assert(sizeof(AnimatedValue) == 12);

/// An animation value (8 bytes): the bound instance as a packed word, the initialiser
/// record's address word (the record: a 16-bit object id, the packed command at byte 4).
struct AnimationValue {
  uint32_t instance;
  uint32_t initialiser;
};
static_assert(sizeof(AnimationValue) == 8);

class AnimatedNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

class AnimationNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

std::span<const BuiltNative> AnimatedNatives();
std::span<const BuiltNative> AnimationNatives();

}  // namespace zyn
