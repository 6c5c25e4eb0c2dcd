#pragma once
// The player's rope renderer: the points along which the cable of the zipline she rides is
// drawn through her hands, the rope drawable and the pull tracker's values. Entry 57 resets it
// when she takes a zipline and hides and clears it when she leaves (offline only).
//
//   zyn::RopeRenderer& rope = player.ropeRenderer;
//   rope.Reset();                                  // made on first use, points zeroed
//   zyn::Vector3 p;
//   if (rope.GetPoint(&p, 2)) ...                  // a point her limbs hold
//   rope.Clear();

#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class Player;
class RopeRenderable;
class StateControl;

/// One rope point: where it is, and whether it holds a position (held: the rope passes through
/// the point, which follows its limb); then whether its limb wants to catch the rope, whether
/// it eases from where it caught the rope toward the limb, and whether it eases back onto the
/// straight rope.
struct RopePoint {
  Vector3 position;
  uint8_t valid;
  uint8_t holdRequested = 0;
  uint8_t catching = 0;
  uint8_t releasing = 0;
};

class RopeRenderer {
 public:
  /// Tuning of the player record: the pull tracker's start value (the sag delay) and the rope
  /// point count; the sag's growth per frame, scale, table by cable slope (45 floats, one per 2
  /// degrees) and fade length.
  static constexpr uint32_t kTrackerStart = 4616, kPointCount = 4820;
  /// The record's word that points at the rope point table (12-byte entries, one per point).
  static constexpr uint32_t kPointTable = 4816;
  static constexpr uint32_t kSagGrowth = 4620, kSagScale = 4624, kSagTable = 4628, kSagFade = 4808;
  static constexpr int32_t kSagTableLast = 44;
  /// The record's easing step of caught and released points, per frame.
  static constexpr uint32_t kEaseStep = 4824;
  /// Held points, nearest the cable's start first, that a limb's catch test walks at most.
  static constexpr uint32_t kCatchPieces = 8;
  /// Rope points kept at most, whatever the record asks.
  static constexpr uint32_t kMaxPoints = 64;

  RopeRenderer() = default;
  ~RopeRenderer() { Release(); }
  RopeRenderer(const RopeRenderer&) = delete;
  RopeRenderer& operator=(const RopeRenderer&) = delete;

  /// Binds the renderer to her instance: no stamp, her record's count of zeroed points, no
  /// index, a hidden drawable, nothing active.
  void Create(Instance* instance);
  /// Restarts the tracker: the play clock's stamp, the tracker's start value, no index, the
  /// points zeroed; true. Creates the renderer for the instance first when it has none.
  bool Reset(Instance* instance);
  /// Hides the drawable and zeroes the points.
  void Clear();
  /// Frees the points and releases the drawable.
  void Release();
  /// The rope point `index` while it holds a position; otherwise the position row of the source
  /// the record's rope point table names for it. False out of range, without a table, and when
  /// her instance lacks the source (a segment or marker it does not have).
  bool GetPoint(Vector3* out, int32_t index) const;
  /// The frame's zipline sag: once the delay (trackerStart) has run out, the depth (trackerEnd)
  /// moves toward the tuning depth for the cable's slope, faded in over the tuning length at
  /// both ends of segment 0, growing by at most the tuning rate a frame and shrinking at once;
  /// `vector` becomes the offset down across the cable by that depth.
  void UpdateZiplineSag();
  /// Her limb catches (`hold`) or lets go of rope point `index` (alarms 94 and 95): with her
  /// "disable_rope_interp" set a point is held and dropped at once; otherwise a catch is
  /// requested and a held point let go starts releasing. A point already held stays as it is
  /// on a catch; an index outside the points changes nothing.
  void SetPointHeld(int32_t index, bool hold);
  /// Her frame on a zipline: held points follow their limbs (a catching one first rides along
  /// with her and then eases toward its limb); a requested point catches the rope where the
  /// drawn rope passes within the limb's catch radius, or at the limb itself while no other
  /// point holds the rope. Then her attach point is stored for the next frame.
  void UpdateLimbPoints();
  /// Her frame offline on a zipline with the renderer active: releasing points ease back onto
  /// the rope between their neighbours (snapping on when within one step), and the drawable
  /// is bent through the held and releasing points from one end of her cable segment to the
  /// other, shown and refreshed. Nothing is drawn when the cable has no rope appearance.
  void BendRope();
  /// The held and releasing points ordered along `direction` from `origin`: at most `limit`
  /// positions to `out`, and their number; `pending` counts the held ones that are not
  /// releasing among all collected. 0 without an owning player.
  uint32_t CollectSortedPoints(Vector3* out, uint32_t limit, const Vector3& origin, const Vector3& direction,
                               uint32_t* pending) const;

  Instance* owner = nullptr;
  uint32_t timeStamp = 0;
  std::vector<RopePoint> points;
  int32_t index = -1;
  RopeRenderable* drawable = nullptr;  ///< owned; null when the rope layer gave none
  Vector3 vector = {};
  uint8_t active = 0;
  float trackerStart = 0.0f;  ///< the sag delay, in frames
  float trackerEnd = 0.0f;    ///< the sag depth
  Vector3 storedAttachPoint = {};  ///< her attach point at the end of the last limb update

 private:
  /// A held or releasing point with its key along the cable.
  struct KeyedPoint {
    float key;
    uint32_t limb;
  };
  /// The held and releasing points sorted by ascending key (the distance along `direction`
  /// from `origin`, or its square), into `out` (room for every point); their number.
  uint32_t CollectKeyed(const Vector3& origin, const Vector3& direction, bool squared, KeyedPoint* out,
                        uint32_t* pending) const;
  /// The position of limb `index`'s source and its catch radius; false without the table or
  /// the source.
  bool LimbSource(uint32_t index, Vector3* position, float* catchRadius) const;
};

/// The player's frame step of the rope, on a zipline target (type 7): the limb points are
/// updated; offline with the renderer active, she moves by the sag's offset (motion source 1)
/// that her step after physics (Player::UpdateType7Target) last worked out.
void StepZiplineRope(Player& player);

/// Entry 57 (offline only): Enter resets the renderer when her attached markup is a zipline;
/// Exit hides and clears it and gives the markup manager's object for her markup (her last
/// markup without one) its notice.
void RopeRenderer_Toggle_Enter(StateControl* ctx);
void RopeRenderer_Toggle_Exit(StateControl* ctx);
/// Entry 57's Update, offline on a zipline target: the markup's object is told once per
/// activation that the rope is taken (the active byte marks it told).
void RopeRenderer_NotifyZipline(StateControl* ctx);

}  // namespace zyn
