#pragma once
// The key a scene is registered under: a name or, without one, an id. Named keys order as
// unsigned byte strings, unnamed ones by id; a named key sorts after every unnamed one.
//
//   const zyn::SceneKey world{nullptr, 1};               // the world's scene
//   if (zyn::SceneKey::Equals(entry, world)) ...
//
// The value (-1, -1) is no key at all: such a scene is kept apart from the keyed ones.

#include <cstdint>

namespace zyn {

struct SceneKey {
  const char* name;
  int32_t id;

  /// The key of a scene that has none.
  static SceneKey None() { return {reinterpret_cast<const char*>(static_cast<intptr_t>(-1)), -1}; }
  bool IsNone() const { return name == None().name && id == -1; }

  /// The entry's key equals the key: no-key entries equal nothing; named ones compare names,
  /// unnamed ones ids.
  static bool Equals(const SceneKey& entry, const SceneKey& key);
  /// The registry's order.
  static bool Less(const SceneKey& a, const SceneKey& b);
};

}  // namespace zyn
