#pragma once
// What a jump's flight planning uses of her take-off timing, flight solver, timed request
// player and ledge settings, through their results. The default serves them from the player's
// own routines where they exist (the take-off cut of the in-air timing, the ballistic solve,
// queuing the requests on the layer); the ledge-settings flags and the rows' traversal kind
// read 0, and the attach point on a markup is the point asked about, until those are built;
// she is never injured and her targeting has no range until her records say otherwise. Tests replace it through a ScopedService.
//
//   const float t = zyn::GetInAirFlightRoutines().ChooseTakeoff(layer, list, flightTime, &takeOff);

#include <cstdint>

#include "engine/anim/layered/AnimTarget.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "game/player/traversal/air/InAirRequests.h"

namespace zyn {

class AnimLayer;
class Instance;
class Player;
struct Markup;
struct MarkupKindTuning;

class InAirFlightRoutines {
 public:
  virtual ~InAirFlightRoutines() = default;
  /// Fills `takeOff` with the request of `list` under way `flightTime` frames into it (cut
  /// there) and returns the frames of it that play.
  virtual float ChooseTakeoff(AnimLayer& layer, const AnimChoiceEntry& list, float flightTime,
                              AnimSequenceEntry* takeOff) = 0;
  /// Solves the flight's launch velocity from its start onto `target` (its time too unless
  /// `keepTime`).
  virtual void SolveFlight(Instance& player, const Vector3& target, InAirFlight& flight, bool keepTime) = 0;
  /// Plays the list on the layer timed to the flight.
  virtual void PlayTimed(AnimLayer& layer, const AnimChoiceEntry& list, const InAirFlight& flight) = 0;
  /// The flag word of her ledge settings for the markup.
  virtual uint32_t LedgeSettingsFlags(Player& player, const Markup& markup) = 0;
  /// The root translation a row's animation covers up to `time` animation units for a
  /// take-off kind, not mirrored by the layer.
  virtual Vector3 TakeoffRootTranslation(const AnimLayer& layer, int32_t row, float time, int32_t takeOffKind) = 0;
  /// The traversal kind of a request row's animation-table entry.
  virtual int32_t TraversalKind(const AnimLayer& layer, int32_t row) = 0;
  /// Where on the markup she attaches for a parameter, near `point`, facing `forward`.
  virtual Vector3 AttachPointOnMarkup(Player& player, const Markup& markup, float parameter, const Vector3& point,
                                      const Vector3& forward) = 0;
  /// The in-air parabola re-aim: true with `velocity` adjusted to reach the target.
  virtual bool ReaimParabola(Player& player, const MarkupKindTuning& jump, Vector3& velocity, const Vector3& support,
                             float heading, const Markup* target) = 0;
  /// Her character record reports her injured.
  virtual bool IsInjured(Player& player) = 0;
  /// The range value of her targeting record.
  virtual float TargetingRange(Player& player) = 0;
};

/// Serves the routines from the player's own code.
class DefaultInAirFlightRoutines final : public InAirFlightRoutines {
 public:
  float ChooseTakeoff(AnimLayer& layer, const AnimChoiceEntry& list, float flightTime,
                      AnimSequenceEntry* takeOff) override;
  void SolveFlight(Instance& player, const Vector3& target, InAirFlight& flight, bool keepTime) override;
  void PlayTimed(AnimLayer& layer, const AnimChoiceEntry& list, const InAirFlight& flight) override;
  uint32_t LedgeSettingsFlags(Player&, const Markup&) override { return 0; }
  /// The row's first animation, for every kind.
  Vector3 TakeoffRootTranslation(const AnimLayer& layer, int32_t row, float time, int32_t) override;
  /// The row's byte 23.
  int32_t TraversalKind(const AnimLayer& layer, int32_t row) override;
  /// Until her attach-point rule is built the point itself.
  Vector3 AttachPointOnMarkup(Player&, const Markup&, float, const Vector3& point, const Vector3&) override {
    return point;
  }
  /// Her jump re-aim from where she is, without a retry.
  bool ReaimParabola(Player& player, const MarkupKindTuning& jump, Vector3& velocity, const Vector3& support,
                     float heading, const Markup* target) override;
  /// Until her character record reports injuries: never.
  bool IsInjured(Player&) override { return false; }
  /// Until her targeting record keeps a range: none.
  float TargetingRange(Player&) override { return 0.0f; }
};

ServiceSlot<InAirFlightRoutines>& InAirFlightRoutinesSlot();
/// The routines in force; never null.
inline InAirFlightRoutines& GetInAirFlightRoutines() { return InAirFlightRoutinesSlot().Get(); }

}  // namespace zyn
