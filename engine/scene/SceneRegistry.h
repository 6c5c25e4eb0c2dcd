#pragma once
// Every scene of the process: those with a key in key order (at most one per key) and
// those without one in creation order. Scenes enter when created and leave when destroyed.
//
//   zyn::Scene** slot = zyn::SceneRegistry::FindOrInsert(key);
//   *slot = scene;                                       // replaces an earlier equal key's
//   zyn::SceneRegistry::Unregister(scene);               // from the scene's destructor

#include <cstddef>

#include "engine/scene/SceneKey.h"

namespace zyn {

class Scene;

class SceneRegistry {
 public:
  /// The scene slot of the key's entry, inserted (empty) when there is none; fatal for no key.
  static Scene** FindOrInsert(const SceneKey& key);
  /// Appends a scene that has no key.
  static void AddUnkeyed(Scene* scene);
  /// Removes the first keyed entry holding the scene, else its first place among the
  /// unkeyed ones; nothing when it is in neither.
  static void Unregister(const Scene* scene);
  /// The scene registered under an equal key, or null.
  static Scene* Find(const SceneKey& key);
  /// Whether the scene is in the unkeyed list.
  static bool IsUnkeyed(const Scene* scene);
  static size_t KeyedCount();
};

}  // namespace zyn
