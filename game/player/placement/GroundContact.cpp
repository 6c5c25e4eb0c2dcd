// The player's ground contact: what the ground probe found under her, kept for her
// animation ("player_onstairs") and her state word, and the lift out of ground she sank into.
#include <algorithm>

#include "engine/core/variables/VariableRef.h"
#include "game/player/Player.h"

namespace zyn {

namespace ground_contact {
constexpr const char* kOnStairsVariable = "player_onstairs";
}  // namespace ground_contact

void Player::ApplyGroundContact(const GroundContactResult& contact, const GroundContactResult* second) {
  using Result = GroundContactResult;
  // A near-zero normal is never normalised: the last one stands.
  if (contact.normalValid && !contact.normal.IsNearZero()) contact.normal.GetNormalized(&groundNormal);
  if (!contact.grounded) {
    stateWord &= ~kStateGrounded;
    surfaceKind = 0;
    onStairs = 0;  // the animation keeps the last value it was given
    groundContact = 0;
    secondSurface = 0;
    groundNormal = {0.0f, 0.0f, 1.0f, 0.0f};
    return;
  }
  groundContact = contact.contact;
  surfaceKind = (contact.flagWord & Result::kSurfaceKind2) != 0 ? 2 : (contact.flagWord & Result::kSurfaceKind1) != 0 ? 1 : 0;
  if (surfaceKind != 0) lastGroundNormal = groundNormal;
  onStairs = (contact.flagWord & Result::kStairs) != 0 || (second != nullptr && (second->flagWord & Result::kStairs) != 0);
  if (instance != nullptr) VariableRef::MakeInstanceVariable(*instance, ground_contact::kOnStairsVariable).SetBool(onStairs);
  stateWord |= kStateGrounded;
  secondSurface = (contact.flagWord & Result::kSecondSurface) != 0 ? 1 : 0;
}

void Player::SettleOnGround(float depth) {
  if (instance == nullptr) return;
  // Ground that still lies below her feet (within the tracker's tolerance) does not hold her
  // yet: she falls on until she touches it.
  if (depth < 0.0f) return;
  if (depth > 0.0f) {
    const Vector3 lift = {0.0f, 0.0f, depth, 0.0f};
    AddSourceVector(lift, kSourceGroundSnap);
    MoveBy(lift, kSourceGroundSnap);
  }
  Vector3 velocity = forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld);
  if (velocity.z < 0.0f) {
    velocity.z = 0.0f;
    forceTable.SetBodyVelocity(velocity, PlayerForceTable::kFrameWorld, "Ground Tracker: Landed");
  }
}

}  // namespace zyn
