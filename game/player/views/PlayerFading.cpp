/*
 * Fades remote players who are nearer the camera than the local player and whose body capsule is
 * touched by one of the camera's sight lines. FadeRemotePlayers works out each opacity through
 * BodyOpacity and FadeRadius, then passes it to SetPlayerOpacity only when it differs from the one
 * stored on the player.
 */
#include "game/player/views/PlayerFading.h"

#include <cmath>

#include "engine/collision/geometry/SegmentCapsule.h"
#include "engine/instance/Instance.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

namespace zyn {

namespace player_fading {
constexpr float kHalfTurns = 3.14159265f;  // pi: headings in half turns
// Her upper body: the capsule runs from her position up by this much.
constexpr float kUpperBody = 150.0f;
constexpr float kSideRadius = 15.0f;
constexpr float kRadiusSwing = 10.0f;
// The opacity of a body the sight line starts inside.
constexpr float kInsideOpacity = 0.6f;

float DistanceSquared(const Vector3& p, const Vector3& q) {
  const Vector3 d = {p.x - q.x, p.y - q.y, p.z - q.z, 0.0f};
  return d.LengthSquared();
}

// The opacity of a body against the camera's sight lines: solid unless a line crosses it.
float BodyOpacity(const PlayerFadeCamera& camera, const Player& player) {
  const Vector3& feet = player.instance->position;
  const Vector3 head = {feet.x, feet.y, feet.z + kUpperBody, 0.0f};
  const float radius = FadeRadius(camera.heading, player.instance->rotation.z);
  // The first line that touches the capsule decides; the second is tested only when the first
  // misses.
  for (const Vector3& target : camera.targets) {
    float along = 0.0f;
    Vector3 direction = {};
    switch (SegmentCapsuleTest(&along, &direction, camera.position, target, feet, head, radius)) {
      case kSegmentCrossesCapsule:
        // For unit vectors this gives steps of 0.1 from 0.9 (line square to the view axis) down to
        // 0.5 (along it): a dot of 0.5 gives round(2.5) = 3, so 0.7. The steps also let small
        // camera moves keep the same opacity.
        return 1.0f - std::round(std::fabs(Dot3(camera.forward, direction)) * 4.0f + 0.5f) * 0.1f;
      case kSegmentStartsInCapsule:
        return kInsideOpacity;
      case kSegmentMissesCapsule:
        break;
    }
  }
  return 1.0f;
}

}  // namespace player_fading

// The player's instance must be set; the inventory and either weapon may be null.
void SetPlayerOpacity(Player& player, float opacity) {
  PlayerFadeServices& services = GetPlayerFadeServices();
  services.SetOpacity(*player.instance, opacity);
  if (player.inventory == nullptr) return;
  for (Instance* item : {player.inventory->GetEquippedWeapon(), player.inventory->GetSecondaryWeapon()})
    if (item != nullptr) services.SetOpacity(*item, opacity);
}

float FadeRadius(float cameraHeading, float playerHeading) {
  const float d = (cameraHeading - playerHeading) / player_fading::kHalfTurns;
  // Taking the floor wraps negative differences too, so the radius repeats every half turn. A
  // difference of -pi/4 gives d = -0.25, f = 1.5 and radius 20, the same as +pi/4.
  const float f = 2.0f * (d - std::floor(d));
  return std::fabs(f - 1.0f) * player_fading::kRadiusSwing + player_fading::kSideRadius;
}

void PlayerList::FadeRemotePlayers(const PlayerFadeCamera& camera) {
  const Player* local = GetLocalPlayer(0);
  const bool cinematic = GetPlayerFadeServices().IsCinematicActive();
  // Without a local instance this stays 0, and no squared distance is below 0, so nobody is faded.
  const float localDistance =
      local != nullptr && local->instance != nullptr ? player_fading::DistanceSquared(local->instance->position, camera.position) : 0.0f;
  for (Player* player : players_) {
    if (player->controlKind != Player::kControlRemote || player->instance == nullptr) continue;
    // Starting from solid restores a player who no longer blocks the view, or everyone once a
    // cinematic starts.
    float opacity = 1.0f;
    if (!cinematic && player_fading::DistanceSquared(player->instance->position, camera.position) < localDistance)
      opacity = player_fading::BodyOpacity(camera, *player);
    if (opacity == player->fadeOpacity) continue;
    player->fadeOpacity = opacity;
    SetPlayerOpacity(*player, opacity);
  }
}

}  // namespace zyn
