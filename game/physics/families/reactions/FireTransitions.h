#pragma once
// The steps the fire state machine runs on a flammable object's transitions: each tells the
// world (script event, "ObjTrans_<n>", a stimulus for reacting objects), starts or stops the
// fire's parts and plays the transition's effect. Also the fire record's reset and teardown,
// and whether this station drives an object's fire in a network session.
//
//   zyn::RunFireTransition44(barrel);            // the fire starts
//   if (zyn::IsFireAuthority(barrel)) ...

#include <cstdint>

namespace zyn {

class Instance;
struct FireRecord;

/// Transition numbers and the stimulus each presents.
inline constexpr int32_t kFireStarts = 44;
inline constexpr int32_t kFireBurnsOut = 46;
inline constexpr int32_t kFireIsPutOut = 47;
inline constexpr int32_t kFireIsDoused = 48;
inline constexpr uint32_t kFireStartsStimulus = 0x40000;
inline constexpr uint32_t kFireBurnsOutStimulus = 0x200000;
inline constexpr uint32_t kFireIsPutOutStimulus = 0x100000;
inline constexpr uint32_t kFireIsDousedStimulus = 0x80000;

/// Releases the fire points and destroys every fire source.
void DestroyFlammableState(Instance& instance, FireRecord& record);
/// Back to unlit with full fuel: fire points released, sources reset, clocks cleared.
void ResetFlammableState(Instance& instance, FireRecord& record);

void RunFireTransition44(Instance& instance);
void RunFireTransition46(Instance& instance);
void RunFireTransition47(Instance& instance);
void RunFireTransition48(Instance& instance);

/// True when this station drives the instance's fire: always without a networked flammable
/// component, else when it settles the parent player's or the fire's own network object.
bool IsFireAuthority(Instance& instance);

}  // namespace zyn
