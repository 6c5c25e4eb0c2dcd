#pragma once
// Something an instance's animation tells when it turns an event object on or off: a state
// of its graph entered (on) or left (off). A character owns one and hands each notice on to
// the object itself.
//
//   class Listener final : public zyn::AnimEventListener { void OnEventObject(void* o, bool on) override; };

namespace zyn {

class AnimEventListener {
 public:
  virtual ~AnimEventListener() = default;
  /// The animation turned `object` (a node of its graph) on or off.
  virtual void OnEventObject(void* object, bool on) = 0;
};

}  // namespace zyn
