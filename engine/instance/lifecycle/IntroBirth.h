#pragma once
// Birth from a unit's placement record: when its unit is loaded or its birth is due, the
// object the record names is born where the record places it. A record whose unique id is
// taken (a live instance, a saved record or a dead mark) is marked born and nothing is born,
// unless forced.
//
//   if (zyn::Instance* crate = zyn::BirthIntroInstance(record, unitId, false, nullptr)) ...
//
// Objects marked for the static intro path are placed without announcement; objects of the
// uber families go to the uber births. Not yet: the game notifier's show question and the
// spline component.

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct IntroRecord;
struct NetBirthRecord;

/// Bits of IntroRecord::birthFlags and introFlags birth reads.
inline constexpr uint8_t kIntroHasScale = 0x04;
inline constexpr uint8_t kIntroStaticPath = 0x02;
inline constexpr uint8_t kIntroKeepsState = 0x10;
inline constexpr uint8_t kIntroBorn = 0x40;
inline constexpr uint8_t kIntroSetsIntroFlagged = 0x02;
inline constexpr uint8_t kIntroYawOnly = 0x80;
inline constexpr uint8_t kIntroAsksVisibility = 0x01;
/// The header's first flag word: intro instances start with their drawable hidden.
inline constexpr uint32_t kHeaderIntroHidden = 0x10000;
/// Bit of IntroRecord::sceneFlags: the record's alternative position is used.
inline constexpr uint8_t kIntroUsesAlternativePosition = 0x40;
/// Keeps `at` as the record's alternative position when it differs from the placed one;
/// false (nothing written) when it does not.
bool StoreAlternativePosition(IntroRecord& record, const Vector3& at);

/// Arguments of BirthFromIntro.
struct IntroBirthRequest {
  IntroRecord* record = nullptr;
  uint16_t unitId = 0;
  void* scriptArgument = nullptr;  ///< a script object the birth's scripts receive (its reference is dropped)
  bool force = false;
  const NetBirthRecord* net = nullptr;
};

/// A record's stored vector (position, scale) as a vector with a zero fourth word.
Vector3 IntroVector(const float (&v)[4]);
/// A record's rotation: only its z angle when the record asks for yaw only.
Euler IntroRotation(const IntroRecord& record);

/// When the record asks, the game notifier decides whether the instance starts visible; an
/// instance it hides has its drawable hidden and its collision off.
void AskIntroVisibility(Instance& instance, const IntroRecord& record);

/// True when the record's id is taken (a live instance, a saved instance record, a dead mark).
bool IsIntroRecordTaken(const IntroRecord& record);
/// Births the record's object; null (nothing changed but the born mark) when taken, not
/// resident, never born, or no slot is free.
Instance* BirthFromIntro(const IntroBirthRequest& request);
/// BirthFromIntro without a script argument.
Instance* BirthIntroInstance(IntroRecord* record, uint16_t unitId, bool force, const NetBirthRecord* net);

}  // namespace zyn
