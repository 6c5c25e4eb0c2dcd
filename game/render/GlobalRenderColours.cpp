/*
 * Fades two global colours and uploads them, with the camera object's position, once per Update.
 * SetTarget and SetOverride only record what is wanted; shader registers and global vectors change
 * when Update runs. Scripts reach the colours through the service slot, whereas
 * UpdateGlobalColours and GetTerrainFocusPoint use the game's own object directly, so a
 * replacement put in the slot is not advanced here.
 */
#include "game/render/GlobalRenderColours.h"

#include "engine/cinematic/CinematicHandler.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/render/device/GlobalColours.h"
#include "game/render/ShaderConstants.h"

namespace zyn {
namespace {

bool IsColourSlot(int32_t slot) { return slot >= 0 && slot < kGlobalRenderColourSlots; }

Vector4 Opaque(const Vector4& colour) { return {colour.x, colour.y, colour.z, 1.0f}; }

Vector4 Towards(const Vector4& from, const Vector4& to, float share) {
  return {from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share, from.z + (to.z - from.z) * share,
          from.w + (to.w - from.w) * share};
}

}  // namespace

void GlobalLightColours::SetTarget(int32_t slot, const Vector4& colour, float seconds) {
  if (!IsColourSlot(slot)) return;
  targets[slot] = Opaque(colour);
  // A fade only runs while time is left: a target given without any would never be reached.
  snapPending[slot] = !(seconds > 0.0f);
  // Update divides by this time, so a zero, negative or not-a-number duration is stored as 0 and
  // handled by the snap flag.
  fadeSeconds[slot] = snapPending[slot] ? 0.0f : seconds;
}

void GlobalLightColours::SetOverride(const Vector4& colour) {
  overrideColour = Opaque(colour);
  overriding = true;
}

void GlobalLightColours::Update(Instance* cameraObject, float seconds, bool cinematicActive) {
  if (cameraObject != nullptr) {
    const Vector3& p = cameraObject->position;
    SetShaderVector(kCameraObjectRegister, {p.x, p.y, p.z, 1.0f});
  }
  for (int32_t slot = 0; slot < kGlobalRenderColourSlots; ++slot) {
    float& left = fadeSeconds[slot];
    if (snapPending[slot]) {
      current[slot] = targets[slot];
      snapPending[slot] = false;
    } else if (left > 0.0f) {
      if (seconds > left) {
        current[slot] = targets[slot];
        left = 0.0f;
      } else {
        // Dividing by the time left keeps the speed even. From 0 to 1 with 2 s left and 0.5 s
        // steps, the shares are 0.25 and then 0.5 / 1.5, giving 0.25 and 0.5. A step equal to the
        // time left has share 1 and leaves 0.
        current[slot] = Towards(current[slot], targets[slot], seconds / left);
        left -= seconds;
      }
    }
  }
  SetShaderVector(kGlobalColourRegister, current[0]);
  SetGlobalColourVector(kCinematicColourVector, cinematicActive ? Vector4{0, 0, 0, 0} : Vector4{1, 1, 1, 1});
  for (int32_t slot = 0; slot < kGlobalRenderColourSlots; ++slot)
    SetGlobalColourVector(static_cast<uint32_t>(slot), Shown(slot));
  if (cameraObject != nullptr) {
    Matrix world;
    if (const Matrix* transform = cameraObject->FindWorldMatrix()) {
      world = *transform;
    } else {
      cameraObject->GetWorldMatrix(world);
    }
    // Row 3 of the matrix holds the translation. Without a camera object the previous focus point
    // stays.
    terrainFocusPoint = {world.m[3][0], world.m[3][1], world.m[3][2], 1.0f};
  }
}

GlobalLightColours& GetGlobalLightColours() {
  static GlobalLightColours colours;
  return colours;
}

ServiceSlot<GlobalRenderColours>& GlobalRenderColoursSlot() {
  static ServiceSlot<GlobalRenderColours> slot(GetGlobalLightColours());
  return slot;
}

void UpdateGlobalColours(Instance* cameraObject, float seconds) {
  GetGlobalLightColours().Update(cameraObject, seconds, IsGlobalCinematicActive());
}

const Vector4& GetTerrainFocusPoint() { return GetGlobalLightColours().terrainFocusPoint; }

}  // namespace zyn
