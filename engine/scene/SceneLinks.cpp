// How entities and lights are linked to cells again: the links-dirty flag, the queue of
// lights to relink, full and queued rebuilds, and the portal and cell-link switches that
// relight what they join or part.

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneContents.h"
#include "engine/scene/cells/SceneCell.h"

namespace zyn {

bool Scene::MarkLinksDirty() {
  const bool was = linksDirty_;
  linksDirty_ = true;
  return was;
}

void Scene::QueueLightRelink(SceneLight* light) {
  if (light != nullptr && std::find(pendingRelinks_.begin(), pendingRelinks_.end(), light) == pendingRelinks_.end()) {
    pendingRelinks_.push_back(light);
  }
}

void Scene::RebuildLinks(bool full) {
  SceneContents& contents = GetSceneContents();
  if (full || !linksDirty_) {
    for (SceneEntity* entity : entities_) contents.ClearEntityLinks(*entity);
    for (SceneLight* light : lightSlots_) {
      if (light != nullptr) contents.ClearLightCells(*light);
    }
    for (SceneEntity* entity : entities_) contents.RelinkEntity(*entity);
    for (SceneLight* light : lightSlots_) {
      if (light != nullptr) contents.UpdateLight(*light, true);
    }
    // Every light was relinked above: the queued ones leave the queue as they are.
  } else {
    for (SceneLight* light : pendingRelinks_) contents.UpdateLight(*light, true);
  }
  pendingRelinks_.clear();
  linksDirty_ = false;
}

void Scene::UpdateLights(SceneLight* const* lights, uint32_t count) {
  SceneContents& contents = GetSceneContents();
  for (uint32_t i = 0; i < count; ++i) contents.UpdateLight(*lights[i], false);
}

void Scene::RelightCell(const SceneCell& cell) {
  SceneLight* lights[SceneContents::kMaxRelitLights];
  UpdateLights(lights, GetSceneContents().CollectCellLights(cell, lights, SceneContents::kMaxRelitLights));
}

namespace {

/// Adds or removes `other` among the cell's linked cells; true when the list changed.
bool SwitchLinkedCell(SceneCell* cell, SceneCell* other, bool on) {
  if (on == cell->ListsLinkedCell(other)) return false;
  return on ? cell->AddLinkedCell(other) : cell->RemoveLinkedCell(other);
}

}  // namespace

void Scene::SetPortalEnabled(ScenePortalLink* portal, bool on) {
  if (portal == nullptr) return;
  if (portal->kind == ScenePortalLink::kCellLink) {
    auto* a = static_cast<SceneCell*>(portal->first.Get());
    auto* b = static_cast<SceneCell*>(portal->second.Get());
    if (a == nullptr || b == nullptr) return;  // not attached
    if (SwitchLinkedCell(a, b, on)) RelightCell(*a);
    if (SwitchLinkedCell(b, a, on)) RelightCell(*b);
    return;
  }
  const uint8_t open = on ? 1 : 0;
  if (auto* first = static_cast<ScenePortal*>(portal->first.Get())) first->open = open;
  if (auto* second = static_cast<ScenePortal*>(portal->second.Get())) second->open = open;
}

bool Scene::IsPortalEnabled(const ScenePortalLink* portal) const {
  if (portal == nullptr) return false;
  if (portal->kind == ScenePortalLink::kCellLink) {
    const auto* a = static_cast<const SceneCell*>(portal->first.Get());
    const auto* b = static_cast<const SceneCell*>(portal->second.Get());
    return a != nullptr && b != nullptr && (a->ListsLinkedCell(b) || b->ListsLinkedCell(a));
  }
  const auto* first = static_cast<const ScenePortal*>(portal->first.Get());
  const auto* second = static_cast<const ScenePortal*>(portal->second.Get());
  return (first != nullptr && first->open != 0) || (second != nullptr && second->open != 0);
}

}  // namespace zyn
