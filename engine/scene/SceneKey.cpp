/*
 * Compares scene keys for equality and for sorted order. Names are matched by their text, so
 * different pointers to equal names are the same key.
 */
#include "engine/scene/SceneKey.h"

#include <cstring>

namespace zyn {

namespace {

int CompareNames(const char* a, const char* b) {
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  while (*x != 0 && *x == *y) {
    ++x;
    ++y;
  }
  return static_cast<int>(*x) - static_cast<int>(*y);
}

}  // namespace

bool SceneKey::Equals(const SceneKey& entry, const SceneKey& key) {
  if (entry.IsNone() || key.IsNone()) return false;
  if (entry.name != nullptr) return key.name != nullptr && CompareNames(entry.name, key.name) == 0;
  return key.name == nullptr && entry.id == key.id;
}

// Neither key may be the no-key value: its name is not null, so it would be read as text.
bool SceneKey::Less(const SceneKey& a, const SceneKey& b) {
  if (a.name != nullptr && b.name != nullptr) return CompareNames(a.name, b.name) < 0;
  if (a.name == nullptr && b.name == nullptr) return a.id < b.id;
  return a.name == nullptr;  // unnamed keys come first
}

}  // namespace zyn
