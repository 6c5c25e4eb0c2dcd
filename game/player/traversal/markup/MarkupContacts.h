#pragma once
// The markup contacts the player collects near her probe point after each physics step: up
// to six accepted contacts in the order found, the best-aligned candidate, and counts of the
// frame. What the collection asks of the code not built yet (a markup's contact points, her
// contact-override property) goes through MarkupContactServices; its least form finds no
// contact points. Her ground probe's probe-ray test accepts the contacts the markup's flags
// do not.
//
//   zyn::CollectMarkupContacts(player);
//   if (player.contactCount > 0) ... player.markupContacts.best ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class Player;
struct Markup;

struct PlayerMarkupContact {
  Markup* markup = nullptr;
  float distance = 0.0f;  ///< clamped to the markup's limit
  Vector3 facing = {};
  Vector3 point = {};
  int32_t segment = 0;    ///< of the markup, where the point lies
  float measured = 0.0f;  ///< 3D in mode 4, else horizontal
  bool accepted = false;
  uint8_t valid = 0;
  uint8_t flags[3] = {};  ///< the probe-ray test's fall element: blocking surface, passable, blocking instance
  float extra = 0.0f;
  uint8_t groundHit = 0;  ///< the probe-ray test's ground element hit
  float drop = 0.0f;      ///< how far below her the probe-ray test's fall element ended
};

struct PlayerMarkupContacts {
  static constexpr uint32_t kCapacity = 6;
  static constexpr uint32_t kSurfaceFlags = 6;
  /// probeFrame: the probe point is a world point (else in her frame).
  static constexpr uint32_t kWorldFrame = 1;

  int32_t mode = 0;                    ///< 1 to 5: which walkable flag makes a contact
  PlayerMarkupContact contacts[kCapacity];   ///< the first Player::contactCount of them are this frame's
  float nearestDistance = 0.0f;        ///< 0: none
  float extraValue = 0.0f;
  uint8_t flags[4] = {};
  uint8_t surfaceCounters[kSurfaceFlags] = {};
  PlayerMarkupContact best;
  Vector3 probePoint = {};
  uint32_t probeFrame = kWorldFrame;
  Vector3 mode4ProbePoint = {};
  uint64_t storedOverLevel = 0;        ///< contacts stored since the level began
};

/// A markup's contact point near a probe point, as the markup gives it.
struct MarkupContactPoint {
  Vector3 point = {};
  int32_t segment = 0;
  float limit = 0.0f;  ///< the markup's contact distance limit
  float extra = 0.0f;
};

class MarkupContactServices {
 public:
  virtual ~MarkupContactServices() = default;
  /// Up to `capacity` contact points of the markup near the probe within the radius; the count.
  virtual uint32_t ContactPoints(const Markup& markup, const Vector3& probe, float radius, MarkupContactPoint* out,
                                 uint32_t capacity) = 0;
  /// Her state control's contact-override value (2 forces acceptance).
  virtual int32_t ContactOverride(Instance& player) = 0;
};

class LeastMarkupContactServices final : public MarkupContactServices {
 public:
  uint32_t ContactPoints(const Markup&, const Vector3&, float, MarkupContactPoint*, uint32_t) override { return 0; }
  int32_t ContactOverride(Instance&) override { return 0; }
};

ServiceSlot<MarkupContactServices>& MarkupContactServicesSlot();
inline MarkupContactServices& GetMarkupContactServices() { return MarkupContactServicesSlot().Get(); }

/// The frame's contact step: resets the frame's values (the count of a frame with contacts
/// becomes her previous count), then takes the contacts of the markups touching her
/// surround volume, up to kCapacity, and the best-aligned candidate.
void CollectMarkupContacts(Player& player);

}  // namespace zyn
