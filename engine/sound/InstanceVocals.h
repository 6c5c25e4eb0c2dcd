#pragma once
// Vocals played on an instance for scripts: the sound system's vocal component finds the
// line and plays it on the instance or one section of it. Until it is installed nothing plays.
//
//   zyn::GetInstanceVocals().Play(*instance, vocalValue, -1);   // -1: the instance itself

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class InstanceVocals {
 public:
  virtual ~InstanceVocals() = default;
  /// Plays the vocal a script value holds (its words as the script has them) on the
  /// instance, or on section `section` of a composite (-1: the instance itself).
  virtual void Play(Instance& instance, const uint8_t* vocalValue, int32_t section) = 0;
};

class LeastInstanceVocals final : public InstanceVocals {
 public:
  void Play(Instance&, const uint8_t*, int32_t) override {}
};

ServiceSlot<InstanceVocals>& InstanceVocalsSlot();
inline InstanceVocals& GetInstanceVocals() { return InstanceVocalsSlot().Get(); }

}  // namespace zyn
