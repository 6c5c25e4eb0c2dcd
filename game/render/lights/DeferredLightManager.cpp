/*
 * Adjusts light settings when the world reports a light added, refreshed or moved. The answers to
 * those three notices are false, so the world carries on with its own handling, using the settings
 * as edited in place.
 */
#include "game/render/lights/DeferredLightManager.h"

#include "engine/world/lights/LightScene.h"
#include "game/render/lights/LightRenderer.h"
#include "game/render/lights/LightTypes.h"

namespace zyn {
namespace {

// The weights an unset light is adopted with: full diffuse and specular, no extras.
constexpr float kAdoptedWeight0 = 1.0f;
constexpr float kAdoptedWeight1 = 1.0f;
constexpr float kAdoptedWeight2 = 0.0f;
constexpr float kAdoptedWeight3 = 0.0f;

}  // namespace

DeferredLightManager::DeferredLightManager(WorldLightManager& world) : world_(world) {
  // The world keeps a reference to this object, and the destructor calls back into the world, so
  // the world must outlive it.
  world_.AddLightListener(*this);
}

DeferredLightManager::~DeferredLightManager() { world_.RemoveLightListener(*this); }

void DeferredLightManager::NormaliseType(LightRecord& settings) {
  if (settings.type == kLightDeferredPoint) {
    settings.type = kLightPoint;
    settings.mode = kLightModeDeferredOnly;
  } else if (settings.type == kLightDeferredSpot) {
    settings.type = kLightSpot;
    settings.mode = kLightModeDeferredOnly;
  }
}

bool DeferredLightManager::TakeLight(LightRecord& settings) {
  NormaliseType(settings);
  // Runs after the type step: a deferred point or spot already has its mode by now and keeps its
  // own weights.
  if (settings.mode == kLightModeUnset) {
    settings.mode = kLightModeStandard;
    settings.weight0 = kAdoptedWeight0;
    settings.weight1 = kAdoptedWeight1;
    settings.weight2 = kAdoptedWeight2;
    settings.weight3 = kAdoptedWeight3;
  }
  return false;
}

bool DeferredLightManager::TakeLightRefresh(LightRecord& settings) {
  NormaliseType(settings);
  return false;
}

bool DeferredLightManager::MoveLight(LightRecord& settings, const Vector3&) {
  NormaliseType(settings);
  return false;
}

bool DeferredLightManager::IsLeftToForwardLighting(const LightRecord& settings) const {
  const ISceneLight* light = settings.sceneLight.Get();
  // Without a scene light there is nothing for the deferred renderer to draw, so the ordinary path
  // keeps it.
  if (light == nullptr) return true;
  if (LightRenderer::IsForwardLight(*light)) return true;
  return light->IsForwardLightFor(0);
}

}  // namespace zyn
