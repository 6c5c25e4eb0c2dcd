/*
 * Turns fired shots into pitch and yaw steps on the recoil rig and takes rise back afterwards. The
 * handlers share the RecoilRecord in the player's combat object: Kick reads it and books each kick
 * into it, Update compares its two shot counts to decide how often to call Kick, and the reset and
 * aim recovery work on the same record. Weapon values are in degrees while rig angles and booked
 * kicks are in radians, so every crossing between them needs a conversion.
 */
#include "game/player/activities/weapon/CameraRecoil.h"

#include <cmath>

#include "engine/core/math/Scalar.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/camera/PlayerRecoilRig.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace camera_recoil {

using namespace activity;

/// Entry 435: kick for new shots (true) or recover (false); entry 437: the kicks' blend time
/// in 30 Hz frames.
constexpr int16_t kEntryKick = 435;
constexpr int16_t kEntryBlendFrames = 437;
constexpr float kSecondsPerFrame = 0.033333335f;
/// The pitch deviation a burst may reach without a weapon.
constexpr float kNoWeaponPitchLimit = 1.5707964f;
/// The blend curves of a kick and of the return.
constexpr int32_t kKickCurve = 2;
constexpr int32_t kRecoverCurve = 3;
/// Combat flag bits: recoil recovery active, camera recoil allowed.
constexpr uint32_t kCombatRecoilRecovery = 1u << 11;
constexpr uint32_t kCombatCameraRecoil = 1u << 23;

// One kick of the burst, or with entry 435 false its recovery.
void Kick(StateControl* ctx, Player& player) {
  PlayerCombat& combat = *player.combat;
  RecoilRecord& recoil = combat.recoil;
  Instance& owner = *ctx->owner;
  PlayerRecoilRig& rig = GetPlayerRecoilRig();
  const float blendScale = StateControlValue::ToFloatOrZero(ctx, ctx->Entry(kEntryBlendFrames).value);
  float kick = 0.0f;
  float yawKick = 0.0f;
  float limit = kNoWeaponPitchLimit;
  uint8_t mode = 0;
  bool hasYaw = false;
  const WeaponComponent* weapon = combat.GetCurrentWeapon();
  const WeaponData* data = weapon != nullptr ? weapon->data : nullptr;
  if (data != nullptr) {
    // The sign of the aim bone's Z axis flips both the pitch and the yaw kick, so one weapon curve
    // serves either orientation.
    const float side = rig.AimBoneAxisZ(owner) >= 0.0f ? -1.0f : 1.0f;
    mode = data->recoilMode;
    kick = weapon->GetRecoilValue(recoil.shotCounter) * side;
    limit = data->recoilMaxPitch * kRadiansPerDegree;
    hasYaw = data->recoilYawEnabled != 0;
    if (hasYaw) {
      const float maxYaw = std::fabs(data->recoilMaxYaw);
      const float offsetDeg = recoil.horizontalOffset * kDegreesPerRadian;
      // The yaw curve is sampled by its own counter when the weapon asks for it; that counter
      // restarts below whenever the sampled sign changes.
      const int32_t n = data->recoilSeparateYawCount != 0 ? recoil.horizontalShots : recoil.shotCounter;
      const float y = weapon->SampleRecoil(static_cast<uint32_t>(n), recoil.signByte != 0);
      const uint8_t positive = y >= 0.0f ? 1 : 0;
      if (positive != recoil.signByte) recoil.horizontalShots = 0;
      recoil.signByte = positive;
      yawKick = side * y;
      // At the largest angle the kick bounces back, or lands exactly on the limit.
      if (offsetDeg + yawKick >= maxYaw) {
        // With a limit of 5, an offset of 4 and a kick of 2, the sum 6 is past the limit: the kick
        // becomes -2 when reversing, else 1, which lands on 5.
        yawKick = data->recoilReverseAtLimit != 0 ? -yawKick : maxYaw - offsetDeg;
      } else if (offsetDeg + yawKick <= -maxYaw) {
        yawKick = data->recoilReverseAtLimit != 0 ? -yawKick : -maxYaw - offsetDeg;
      }
    }
  }
  // Mode leaves 0 only inside the weapon data branch, so past this line data is not null; the
  // recovery below depends on that.
  if (mode == 0 || !HasValue(ctx, kEntryKick)) return;
  float pitch = 0.0f;
  float yaw = 0.0f;
  rig.Angles(owner, &pitch, &yaw);
  if (ReadBool(ctx, kEntryKick, false)) {
    if ((combat.flags & kCombatCameraRecoil) == 0) return;
    // The first kick of a burst fixes the pitch that the limit and the recovery are measured from,
    // so it must be captured before SetPitch.
    if (recoil.shotCounter == 0) recoil.CaptureStartPitch(pitch);
    const float time = blendScale * kSecondsPerFrame;
    // The deviation is tested before the kick is added: with a limit of 10 degrees, a deviation of
    // 9 still takes a full kick of 3.
    if (std::fabs(pitch - recoil.startPitch) < limit) {
      rig.SetPitch(owner, pitch + kick * kRadiansPerDegree, time, kKickCurve);
    } else {
      // Zeroing the kick keeps a rise that was not applied out of the record, while the yaw part
      // is still booked.
      kick = 0.0f;
    }
    if (hasYaw) rig.SetYaw(owner, yaw + yawKick * kRadiansPerDegree, time, kKickCurve);
    recoil.AddKick(kick * kRadiansPerDegree, yawKick * kRadiansPerDegree);
    return;
  }
  if (recoil.shotCounter == 0) return;
  // A zero in the weapon data means not given, and the default takes its place.
  const int32_t shotLimit = data->recoveryShotLimit != 0 ? data->recoveryShotLimit : kDefaultRecoveryShotLimit;
  const float time = data->recoveryTime != 0.0f ? data->recoveryTime : kDefaultRecoveryTime;
  const float factor = data->recoveryFactor != 0.0f ? data->recoveryFactor : kDefaultRecoveryFactor;
  if (mode == kRecoilModeReturn && recoil.shotCounter <= shotLimit && pitch < recoil.startPitch) {
    rig.SetPitch(owner, pitch - factor * recoil.recoveryAmount, time, kRecoverCurve);
  }
  // Runs even when the burst was too long or the mode gives no return, so the record moves on
  // either way.
  recoil.Recover();
}

Player* RecoilPlayer(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  return player != nullptr && player->combat != nullptr ? player : nullptr;
}

}  // namespace camera_recoil

using namespace camera_recoil;

void CameraRecoil_Kick(StateControl* ctx) {
  if (Player* player = RecoilPlayer(ctx)) Kick(ctx, *player);
}

void CameraRecoil_Update(StateControl* ctx) {
  Player* player = RecoilPlayer(ctx);
  if (player == nullptr) return;
  const RecoilRecord& recoil = player->combat->recoil;
  const int32_t total = recoil.GetShotCount();
  const int32_t counter = recoil.shotCounter;
  // With 3 shots counted and a counter of 2, Kick runs twice; with a counter of 4 it does not run.
  // Both numbers are copied first because Kick changes the record during the loop.
  if (counter - 1 >= total) return;
  for (int32_t i = total - counter + 1; i > 0; --i) Kick(ctx, *player);
}

void CameraRecoil_Reset(StateControl* ctx) {
  if (Player* player = RecoilPlayer(ctx)) player->combat->recoil.Reset();
}

void CameraRecoil_Recover(StateControl* ctx) {
  Player* player = RecoilPlayer(ctx);
  if (player == nullptr || (player->combat->flags & kCombatRecoilRecovery) == 0) return;
  float aimPitch = 0.0f;
  if (!GetPlayerRecoilRig().AimSample(*ctx->owner, 0, &aimPitch)) return;
  RecoilRecord& recoil = player->combat->recoil;
  recoil.RecoverFromAim(aimPitch);
  recoil.Settle();
}

}  // namespace zyn
