/*
 * Turns the calls of the rope scene into work on two linked objects: a RopeDrawable that holds the
 * geometry and a scene entity that draws it. InitEntity links them from a drawable record made
 * beforehand. After that the placing, visibility and refresh calls act on the scene entity, and
 * the segment and polyline calls act on the drawable. The setters also write the entity's own
 * record, so they still work, with nothing drawn, when the scene gave no entity.
 */
#include "game/render/ropes/GameRopeScene.h"

#include <cstdio>

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/scene/IScene.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/entities/SceneEntity.h"

namespace zyn {

namespace {

/// The cell kind of an entity in its instance's unit.
constexpr int32_t kUnitCellKind = 2;

// The cast is unchecked, so entities passed in must come from this scene's NewEntity.
GameRopeEntity* AsGame(RopeSceneEntity* entity) { return static_cast<GameRopeEntity*>(entity); }

StreamUnit* UnitOf(const Instance* instance) {
  const StreamComponent* stream = GetStreamComponent(instance);
  return stream != nullptr ? FindStreamUnit(stream->currentUnitId) : nullptr;
}

}  // namespace

// A RopeDrawable copies these values, so a change reaches a rope at its next SetSegment or
// SetPolyline.
RopeParams& GameRopeParams() {
  static RopeParams params;  // main thread only
  return params;
}

RopeSceneEntity* GameRopeScene::NewEntity() { return new GameRopeEntity; }

// Cuts a name that does not fit. Call it before InitEntity, which hands the name to the scene
// entity; a later change stays in the record.
void GameRopeScene::NameEntity(RopeSceneEntity* entity, const char* name) {
  std::snprintf(entity->name, sizeof(entity->name), "%s", name);
}

RopeDrawableRecord* GameRopeScene::NewRopeDrawable() { return new GameRopeDrawableRecord; }

void GameRopeScene::InitEntity(RopeSceneEntity* entity, uint32_t flags, const Matrix& matrix,
                               RopeDrawableRecord* drawable) {
  GameRopeEntity* rope = AsGame(entity);
  rope->flags = flags;
  rope->matrix = matrix;
  rope->drawable = drawable;
  rope->initialised = true;
  auto* block = static_cast<GameRopeDrawableRecord*>(drawable);
  rope->rope = block != nullptr ? block->rope : nullptr;
  if (rope->rope == nullptr || rope->sceneEntity != nullptr) return;
  rope->sceneEntity = GetScene().CreateEntity();
  if (rope->sceneEntity == nullptr) return;
  rope->sceneEntity->SetName(rope->name);
  rope->sceneEntity->SetMatrix(matrix);
  rope->sceneEntity->SetDrawable(rope->rope);
  rope->sceneEntity->SetEnabled(false);  // shown once its owner sets it visible
}

bool GameRopeScene::UnitLoaded(Instance& instance) { return UnitOf(&instance) != nullptr; }

// A unit without a cell group, or one that is not loaded, falls back to the global group, as does
// any kind other than kUnitCellKind.
void GameRopeScene::PlaceInCell(RopeSceneEntity* entity, Instance* instance, int32_t cellKind) {
  GameRopeEntity* rope = AsGame(entity);
  rope->cellOwner = instance;
  rope->cellKind = cellKind;
  if (rope->sceneEntity == nullptr) return;
  const StreamUnit* unit = cellKind == kUnitCellKind ? UnitOf(instance) : nullptr;
  void* group = unit != nullptr && unit->cellGroup != nullptr ? unit->cellGroup
                                                              : GetScene().GetCellGroup(SceneCellGroup::kGlobalGroup);
  rope->sceneEntity->SetHomeGroup(static_cast<SceneCellGroup*>(group));
}

void GameRopeScene::ReleaseEntity(RopeSceneEntity* entity) {
  if (entity == nullptr) return;
  GameRopeEntity* rope = AsGame(entity);
  if (rope->sceneEntity != nullptr) {
    // The entity lets go of the drawable before it goes, so the rope is freed only here.
    SceneEntityUpdate update;
    update.flags = SceneEntityUpdate::kEnabled | SceneEntityUpdate::kDrawable;
    update.enabled = false;
    rope->sceneEntity->Update(update);
    rope->sceneEntity->Release();
  }
  // Frees the record taken in InitEntity, so the caller must not release that record itself.
  ReleaseDrawable(rope->drawable);
  delete rope;
}

void GameRopeScene::ReleaseDrawable(RopeDrawableRecord* drawable) {
  auto* block = static_cast<GameRopeDrawableRecord*>(drawable);
  if (block == nullptr) return;
  // The record holds a plain pointer and has no destructor of its own, so deleting it alone would
  // leak the rope.
  if (block->rope != nullptr) block->rope->Release();
  delete block;
}

void GameRopeScene::SetSegment(RopeSceneEntity* entity, const Vector3& a, const Vector3& b, const void* params) {
  GameRopeEntity* rope = AsGame(entity);
  rope->ends[0] = a;
  rope->ends[1] = b;
  rope->segmentParams = params;
  rope->polyline.clear();
  if (rope->rope != nullptr) rope->rope->SetEndPoints(a, b, GameRopeParams());
}

void GameRopeScene::SetPolyline(RopeSceneEntity* entity, uint32_t count, const Vector3* points, const void* params) {
  GameRopeEntity* rope = AsGame(entity);
  if (count == 0 || points == nullptr) return;  // no points: the rope stays as it was
  rope->polyline.assign(points, points + count);
  rope->segmentParams = params;
  // The entity keeps the points as given, while the drawable may round them: 3 points here can
  // become 13 there.
  if (rope->rope != nullptr) rope->rope->SetPoints(GameRopeParams(), count, points);
}

// The scene entity starts disabled whatever the record says, so a call made before InitEntity does
// not show the rope.
void GameRopeScene::SetVisible(RopeSceneEntity* entity, bool visible) {
  GameRopeEntity* rope = AsGame(entity);
  rope->visible = visible;
  if (rope->sceneEntity != nullptr) rope->sceneEntity->SetEnabled(visible);
}

// Call it after SetSegment or SetPolyline: those change the drawable without telling the scene
// entity, whose bounds would stay at the old place.
void GameRopeScene::Refresh(RopeSceneEntity* entity) {
  GameRopeEntity* rope = AsGame(entity);
  ++rope->refreshes;
  if (rope->sceneEntity == nullptr) return;
  // The rope moved: its bounds come from its new centre and length.
  SceneEntityUpdate update;
  update.flags = SceneEntityUpdate::kRefreshBounds;
  rope->sceneEntity->Update(update);
}

void InstallGameRopeScene() {
  static GameRopeScene scene;
  RopeSceneSlot().Install(scene);
}

}  // namespace zyn
