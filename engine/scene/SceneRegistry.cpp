/*
 * Tracks scenes in two process-wide lists: keyed entries kept sorted for binary search, and
 * unkeyed scenes in the order added. Lookup and insertion share one search, which yields either
 * the match or the place that keeps the order. The lists hold plain pointers and own no scene.
 */
#include "engine/scene/SceneRegistry.h"

#include <algorithm>
#include <vector>

#include "engine/core/FatalError.h"

namespace zyn {

namespace {

// The key keeps the name's pointer, not a copy of its text, so the name must stay valid and
// unchanged while the entry exists.
struct SceneEntry {
  SceneKey key;
  Scene* scene;
};

// Both lists outlive every static scene: a scene destroyed at exit still unregisters.
std::vector<SceneEntry>& Keyed() {
  static auto* const entries = new std::vector<SceneEntry>;
  return *entries;
}

std::vector<Scene*>& Unkeyed() {
  static auto* const scenes = new std::vector<Scene*>;
  return *scenes;
}

// With ids 1, 3, 7 and key 5, mid 1 moves lo to 2, then mid 2 moves hi to 2, and 2 is the place to
// insert.
size_t LowerBound(const SceneKey& key) {
  const std::vector<SceneEntry>& entries = Keyed();
  size_t lo = 0, hi = entries.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (SceneKey::Less(entries[mid].key, key)) {
      lo = mid + 1;
    } else if (SceneKey::Less(key, entries[mid].key)) {
      hi = mid;
    } else {
      return mid;
    }
  }
  return lo;
}

}  // namespace

Scene** SceneRegistry::FindOrInsert(const SceneKey& key) {
  if (key.IsNone()) FatalError("A scene without a key has no registry entry\n");
  std::vector<SceneEntry>& entries = Keyed();
  const size_t at = LowerBound(key);
  if (at == entries.size() || !SceneKey::Equals(entries[at].key, key)) {
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), SceneEntry{key, nullptr});
  }
  // Points into the vector, so use it at once: a later insert or removal can invalidate it.
  return &entries[at].scene;
}

void SceneRegistry::AddUnkeyed(Scene* scene) { Unkeyed().push_back(scene); }

void SceneRegistry::Unregister(const Scene* scene) {
  std::vector<SceneEntry>& entries = Keyed();
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    // Matched by pointer, so a scene whose slot was since given to another leaves that entry
    // alone.
    if (it->scene == scene) {
      entries.erase(it);
      return;
    }
  }
  std::vector<Scene*>& unkeyed = Unkeyed();
  const auto it = std::find(unkeyed.begin(), unkeyed.end(), scene);
  if (it != unkeyed.end()) unkeyed.erase(it);
}

Scene* SceneRegistry::Find(const SceneKey& key) {
  if (key.IsNone()) return nullptr;  // its name word is no text to compare
  const size_t at = LowerBound(key);
  const std::vector<SceneEntry>& entries = Keyed();
  return at < entries.size() && SceneKey::Equals(entries[at].key, key) ? entries[at].scene : nullptr;
}

bool SceneRegistry::IsUnkeyed(const Scene* scene) {
  const std::vector<Scene*>& unkeyed = Unkeyed();
  return std::find(unkeyed.begin(), unkeyed.end(), scene) != unkeyed.end();
}

size_t SceneRegistry::KeyedCount() { return Keyed().size(); }

}  // namespace zyn
