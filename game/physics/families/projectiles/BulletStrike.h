#pragma once
// A bullet strike: the effect object born at a bullet's hit, standing on the struck surface,
// announced to its listeners ("evObjectBulletStrike") and, when it burns, to the struck
// instance's listeners too.
//
//   zyn::SpawnBulletStrike(struck, effectId, hit.point, hit.normal, 0.5f, nullptr);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

inline constexpr const char* kEventObjectBulletStrike = "evObjectBulletStrike";
/// The first word of a strike's message.
inline constexpr uint32_t kBulletStrikeKind = 5;

/// A reference-counted answer a listener may leave in a strike's message; the strike releases
/// one reference once its listeners have run.
class BulletStrikeReply {
 public:
  virtual ~BulletStrikeReply() = default;
  void AddRef() { ++references_; }
  /// Drops one reference; deletes the reply at zero.
  void Release() {
    if (--references_ <= 0) delete this;
  }

 private:
  int32_t references_ = 1;
};

/// Payload of "evObjectBulletStrike".
struct BulletStrikeMessage {
  uint32_t kind;     ///< kBulletStrikeKind
  uint32_t introId;  ///< the struck instance's, or the new strike's when told to the struck one
  uint32_t spare[2];
  BulletStrikeReply* reply;  ///< null until a listener answers
};

/// Births the effect `objectId` (when loaded) at point + normal x offset in the struck instance's
/// unit (no struck instance: unit 0), attaches it to `parent` unless it already has a hierarchy
/// parent, and announces it.
/// Returns the new instance (an uber object's first section), or null when none was born.
Instance* SpawnBulletStrike(Instance* struck, uint16_t objectId, const Vector3& point, const Vector3& normal,
                            float offset, Instance* parent);

}  // namespace zyn
