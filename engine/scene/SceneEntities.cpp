// The scene's entities and lights: the entity array, the light slots, the fade list, drawing
// without cells and per-view culling, each asking the entity and light classes (and the
// culler) through their seams.

#include <algorithm>

#include "engine/scene/EntityFade.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneContents.h"
#include "engine/scene/SceneVisibility.h"

namespace zyn {

SceneEntity* Scene::CreateEntity() { return GetSceneContents().CreateEntity(*this); }

void* Scene::GetEntity(uint32_t index) const {
  return index < entities_.size() ? GetSceneContents().EntityInterface(*entities_[index]) : nullptr;
}

SceneLight* Scene::CreateSceneLight(const void* resource) { return GetSceneContents().CreateLight(*this, resource); }

ISceneLight* Scene::CreateLight(const void* resource) {
  SceneLight* light = CreateSceneLight(resource);
  return light != nullptr ? GetSceneContents().LightInterface(*light) : nullptr;
}

// ClearLightSlot leaves a null in place, so an index below the size can still have no light.
ISceneLight* Scene::GetLight(uint32_t index) const {
  if (index >= lightSlots_.size() || lightSlots_[index] == nullptr) return nullptr;
  return GetSceneContents().LightInterface(*lightSlots_[index]);
}

// The returned index holds only until RemoveEntity moves this entity into a gap.
uint32_t Scene::AddEntity(SceneEntity* entity) {
  entities_.push_back(entity);
  return static_cast<uint32_t>(entities_.size() - 1);
}

// Fills the gap with the last entity, so removal is constant time but does not keep the order. Of
// five entities, removing index 1 moves the one at 4 to 1 and returns it, so that the caller can
// give it its new index; removing index 4 moves nothing and returns null.
SceneEntity* Scene::RemoveEntity(uint32_t index) {
  if (index >= entities_.size()) return nullptr;
  entities_[index] = entities_.back();
  entities_.pop_back();
  return index < entities_.size() ? entities_[index] : nullptr;
}

// Takes the lowest empty slot before growing the array: with slots A, null, C the new light gets
// 1, and with none empty it gets 3.
uint32_t Scene::AddLightSlot(SceneLight* light) {
  const auto empty = std::find(lightSlots_.begin(), lightSlots_.end(), nullptr);
  if (empty != lightSlots_.end()) {
    *empty = light;
    return static_cast<uint32_t>(empty - lightSlots_.begin());
  }
  lightSlots_.push_back(light);
  return static_cast<uint32_t>(lightSlots_.size() - 1);
}

void Scene::ClearLightSlot(uint32_t slot) {
  if (slot >= lightSlots_.size()) return;
  // A light that goes leaves the relink queue with its slot.
  std::erase(pendingRelinks_, lightSlots_[slot]);
  // Nulled rather than erased, so the other lights keep their slot numbers; done last because the
  // queue erase above still reads the pointer.
  lightSlots_[slot] = nullptr;
}

void Scene::UpdateAllEntities() {
  SceneContents& contents = GetSceneContents();
  for (SceneEntity* entity : entities_) contents.RefreshEntity(*entity);
}

// Appends to a doubly linked list whose links live in the fade records. The kListed flag guards
// against a second add, which would overwrite the links of an entity already in the list.
void Scene::AddToFadeList(SceneEntity* entity) {
  EntityFade* fade = GetSceneContents().FadeOf(*entity);
  if (fade == nullptr || (fade->flags & EntityFade::kListed) != 0) return;
  fade->flags |= EntityFade::kListed;
  fade->previous = fadeTail_;
  fade->next = nullptr;
  if (fadeTail_ != nullptr) {
    GetSceneContents().FadeOf(*fadeTail_)->next = entity;
  } else {
    fadeHead_ = entity;
  }
  fadeTail_ = entity;
}

// Joins the neighbours to each other, or moves the head or tail where there is no neighbour; a
// sole entity leaves both null.
void Scene::RemoveFromFadeList(SceneEntity* entity) {
  SceneContents& contents = GetSceneContents();
  EntityFade* fade = contents.FadeOf(*entity);
  if (fade == nullptr || (fade->flags & EntityFade::kListed) == 0) return;
  if (fade->previous != nullptr) {
    contents.FadeOf(*fade->previous)->next = fade->next;
  } else {
    fadeHead_ = fade->next;
  }
  if (fade->next != nullptr) {
    contents.FadeOf(*fade->next)->previous = fade->previous;
  } else {
    fadeTail_ = fade->previous;
  }
  fade->flags &= static_cast<uint8_t>(~EntityFade::kListed);
  fade->previous = nullptr;
  fade->next = nullptr;
}

void Scene::UpdateEntityFades(float dt) {
  SceneContents& contents = GetSceneContents();
  for (SceneEntity* entity = fadeHead_; entity != nullptr;) {
    EntityFade* fade = contents.FadeOf(*entity);
    // Read before the step, because RemoveFromFadeList nulls this link and the walk would stop
    // early.
    SceneEntity* next = fade->next;  // a settled fade leaves the list
    if (!fade->Step(dt)) RemoveFromFadeList(entity);
    entity = next;
  }
}

// Walks the entity array, not the fade list, so fades that are not listed are reset too.
void Scene::ResetEntityFades() {
  SceneContents& contents = GetSceneContents();
  for (SceneEntity* entity : entities_) {
    if (EntityFade* fade = contents.FadeOf(*entity)) fade->ResetReference();
  }
}

void Scene::DrawEntitiesInView(const RenderParams& view) {
  // Rewinds the frame arena, so nothing placed there by an earlier draw may be relied on after
  // this.
  frameArena_.current = frameArena_.begin;
  ++frameCounter_;
  currentView_ = view;
  GetSceneContents().DrawEntitiesInView(*this, currentView_);
}

void Scene::ComputeVisibility(const RenderParams& view, SceneCell* const* cells, uint32_t count,
                              VisibilityCallbacks* callbacks) {
  SceneVisibilitySlot().Get().ComputeVisibility(*this, view, cells, count, callbacks);
}

void Scene::WaitForCulling() { SceneVisibilitySlot().Get().WaitForCulling(*this); }

}  // namespace zyn
