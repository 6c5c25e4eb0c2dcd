#pragma once
// Short-lived blockers on the navigation: cube obstacles of the planner that keep other
// movers' paths off a place for a few seconds (where a grenade fell or an NPC died, and both
// ends of a link an NPC is traversing, so no one walks into the climb or the landing). At most
// 32 live at once; each owns its glue object until its time is up.
//
//   zyn::GetNavTemporaryBlockers().Place(point, heading, 60.0f, now + 2500, &setup);
//   zyn::GetNavTemporaryBlockers().RemoveExpired(now);   // once a frame
//   // a test:  Fake fake;  zyn::ScopedService<zyn::NavTemporaryBlockers> use(zyn::NavTemporaryBlockersSlot(), fake);

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

struct NavAgentGlue;
struct NavObstacleSetup;

class NavTemporaryBlockers {
 public:
  /// Blockers that may live at once.
  static constexpr uint32_t kCapacity = 32;

  virtual ~NavTemporaryBlockers() = default;
  /// A cube of half size `halfSize` whose centre stands a third of that above `position`,
  /// turned 45 degrees past `angles` about the vertical, with the set-up's penalty and layers,
  /// kept until the game time `untilMs`. False for a size that is not positive, without a
  /// set-up, with every blocker in use or where no obstacle can be made.
  virtual bool Place(const Vector3& position, const Euler& angles, float halfSize, uint32_t untilMs,
                     const NavObstacleSetup* setup) = 0;
  /// Removes the blockers whose time has come by `nowMs`.
  virtual void RemoveExpired(uint32_t nowMs) = 0;
  /// Removes every blocker.
  virtual void RemoveAll() = 0;
  /// The blockers that live.
  virtual uint32_t Count() const = 0;
};

/// The blockers of the planner's box obstacles (PlannerObstacles): a pool of kCapacity.
class NavBlockerPool final : public NavTemporaryBlockers {
 public:
  bool Place(const Vector3& position, const Euler& angles, float halfSize, uint32_t untilMs,
             const NavObstacleSetup* setup) override;
  void RemoveExpired(uint32_t nowMs) override;
  void RemoveAll() override;
  uint32_t Count() const override { return count_; }

 private:
  struct Blocker {
    uint32_t untilMs = 0;
    NavAgentGlue* glue = nullptr;
  };
  Blocker blockers_[kCapacity] = {};
  uint32_t count_ = 0;
};

/// The slot of the blockers in force (the planner's pool by default).
ServiceSlot<NavTemporaryBlockers>& NavTemporaryBlockersSlot();
/// The blockers in force; never null.
NavTemporaryBlockers& GetNavTemporaryBlockers();

}  // namespace zyn
