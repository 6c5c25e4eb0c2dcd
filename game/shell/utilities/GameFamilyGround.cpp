/*
 * Adapts the family objects' ground interface to the game's ground probe and contacts service,
 * turning a single reach into a full probe record.
 */
#include "game/shell/utilities/GameFamilyGround.h"

#include "game/components/families/FamilyGround.h"
#include "game/shell/utilities/GroundContacts.h"
#include "game/shell/utilities/GroundProbe.h"

namespace zyn {

namespace {

class GameFamilyGround final : public FamilyGround {
 public:
  uint32_t ProbeGround(Instance& instance, float reach, uint32_t flags, float slopeLimit) override {
    // The reach serves as start height and as both depths, so the ray runs from that far above the
    // instance to that far below it.
    GroundProbeRecord record = {};
    record.startHeight = reach;
    record.depths[0] = reach;
    record.depths[1] = reach;
    record.slopeLimit = slopeLimit;
    return zyn::ProbeGround(instance, record, flags, 0.0f, 0.0f, nullptr);
  }
  bool FindMotion(Instance& instance, Vector3& velocity, Vector3& acceleration) override {
    const ProjectedMotion* motion = GroundContactsSlot().Get().FindMotion(instance);
    // The outputs are left untouched when there is no motion.
    if (motion == nullptr) return false;
    velocity = motion->velocity;
    acceleration = motion->acceleration;
    return true;
  }
  void ShiftSegmentMatrices(Instance& instance, const Vector3& displacement) override {
    GroundContactsSlot().Get().RefreshSegmentMatrices(instance, displacement);
  }
};

}  // namespace

void InstallGameFamilyGround() {
  // Being static, the object outlives this call, and calling again installs the same one.
  static GameFamilyGround ground;
  FamilyGroundSlot().Install(ground);
}

}  // namespace zyn
