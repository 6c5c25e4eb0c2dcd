/*
 * Sits in front of an earlier terrain callback and answers the world's placement, blend and light
 * queries. Placement edits the draw record before forwarding it, while blending asks the earlier
 * callback first and lets reflection and hooks follow. Hooks share one linked list, and the code
 * that walks it tests the sentinel for null before following its links.
 */
#include "game/render/world/GameTerrainCallback.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/world/WorldScene.h"
#include "game/render/GameRenderFront.h"
#include "game/render/lights/CoLightingRenderer.h"

namespace zyn {
namespace {

bool FollowsIntro(const TerrainSurfaceRecord* surface) {
  return surface != nullptr && (surface->flags & TerrainSurfaceRecord::kFollowsIntro) != 0 && surface->intro != nullptr;
}

bool IsReflective(const TerrainSurfaceRecord* surface) {
  return surface != nullptr && (surface->surfaceFlags & TerrainSurfaceRecord::kReflective) != 0;
}

}  // namespace

// Removing the last hook nulls sentinel_, which is what ends the loop. Hook pointers still held by
// callers dangle afterwards.
GameTerrainCallback::~GameTerrainCallback() {
  while (sentinel_ != nullptr) RemoveTerrainHook(sentinel_->next);
}

bool GameTerrainCallback::PrepareNode(const TerrainCallbackQuery& node, TerrainDrawRecord& draw) {
  // Cleared up front so that a reused record does not keep the bit once its node has no live
  // instance to follow.
  draw.flagByte &= ~TerrainDrawRecord::kByteMoved;
  const TerrainSurfaceRecord* surface = node.data != nullptr ? node.data->surface : nullptr;
  if (FollowsIntro(surface)) {
    const IntroRecord& intro = *surface->intro;
    if (Instance* live = FindInstanceByIntroID(intro.uniqueId)) {
      // The position is shifted but the rotation below is replaced: an intro at x = 10 whose
      // instance is now at x = 13 adds 3 to the node's x.
      draw.position.x += live->position.x - intro.position[0];
      draw.position.y += live->position.y - intro.position[1];
      draw.position.z += live->position.z - intro.position[2];
      const Quaternion turn = live->GetRotationQuaternion();
      draw.rotation = {turn.x, turn.y, turn.z, turn.w};
      draw.flagByte |= TerrainDrawRecord::kByteMoved;
    }
  }
  return previous_->PrepareNode(node, draw);
}

bool GameTerrainCallback::PrepareNodeBlend(const TerrainCallbackQuery& node) {
  bool result = previous_->PrepareNodeBlend(node);
  if (node.data == nullptr) {
    // A node the world names no data for draws as the engine's callback said.
    ++drawnNodes_;
    return true;
  }
  const TerrainSurfaceRecord* surface = node.data->surface;
  // Registration does not look at result, so a node refused by the earlier callback still
  // registers its plane.
  if (IsReflective(surface)) {
    ReflectionPlaneState& reflection = reflection_ != nullptr ? *reflection_ : GameRenderFront::Get().Reflection();
    reflection.AddTerrainSurface(node);
  }
  if (sentinel_ != nullptr)
    for (TerrainHook* hook = sentinel_->next; hook != sentinel_ && result; hook = hook->next) {
      // Keys match by address. A hook added with a null key runs for nodes that have data but no
      // surface record.
      if (hook->key == surface) result = hook->function(node, hook->user, surface);
    }
  if (result) ++drawnNodes_;
  return result;
}

bool GameTerrainCallback::AdmitsLight(const ISceneLight& light) { return OfferLightToCoLighting(light); }

TerrainHook* GameTerrainCallback::AddTerrainHook(const TerrainSurfaceRecord* key, void* user,
                                                 TerrainHookFunction function) {
  // PrepareNodeBlend calls the function without a check, so a null one must never enter the list.
  if (function == nullptr) return nullptr;
  if (sentinel_ == nullptr) {
    sentinel_ = new TerrainHook;
    sentinel_->next = sentinel_;
    sentinel_->previous = sentinel_;
  }
  // Linking just before the sentinel makes this the tail, which keeps hooks running in the order
  // they were added.
  auto* hook = new TerrainHook{key, user, function, sentinel_, sentinel_->previous};
  sentinel_->previous->next = hook;
  sentinel_->previous = hook;
  return hook;
}

void GameTerrainCallback::RemoveTerrainHook(TerrainHook* hook) {
  // Membership is not checked: the hook must still be linked in this list.
  if (hook == nullptr || sentinel_ == nullptr || hook == sentinel_) return;
  hook->previous->next = hook->next;
  hook->next->previous = hook->previous;
  delete hook;
  if (sentinel_->next == sentinel_) {
    delete sentinel_;
    sentinel_ = nullptr;
  }
}

int32_t GameTerrainCallback::HookCount() const {
  int32_t count = 0;
  if (sentinel_ != nullptr)
    for (const TerrainHook* hook = sentinel_->next; hook != sentinel_; hook = hook->next) ++count;
  return count;
}

GameTerrainCallback& GetGameTerrainCallback() {
  static GameTerrainCallback callback(GetTerrainCallback());
  return callback;
}

// The argument is evaluated before the install, so on the first call the wrapper picks up the
// earlier callback before it is replaced.
void RegisterGameTerrainCallback(WorldScene& scene) { scene.InstallTerrainCallback(GetGameTerrainCallback()); }

}  // namespace zyn
