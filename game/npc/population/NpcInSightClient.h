#pragma once
// Out-of-sight spawner markups: every spawner markup of the loaded units is registered as a
// point (its world position raised by kSpawnSightRaise) with the replicated in-sight
// sensors, which measure how much the players see each; a search answers the usable markup
// whose point is out of sight and nearest the observer. Generators that must never spawn in
// view ask it online.
//
//   if (SpawnMarkup* markup = NpcInSightClient::Get()->FindMarkup(key)) ...

#include <cstdint>

#include "engine/core/containers/HashTable.h"
#include "engine/core/math/Vector.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/population/SpawnMarkups.h"

namespace zyn {
struct UnitAiData;
}

/// A registered point's key: equal when x, y and z are.
struct SightPointTraits {
  static uint32_t Hash(const zyn::Vector3& p);
  static bool Equal(const zyn::Vector3& a, const zyn::Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

class NpcInSightClient {
 public:
  /// In-sight values below this count as out of sight.
  static constexpr float kOutOfSightBelow = 0.1f;
  /// Sight range of a markup's point: none for markups hidden in view, else this.
  static constexpr float kMarkupSightRange = 7500.0f;

  /// The one client, made on first use with the markups of the units loaded then.
  static NpcInSightClient* Get();
  /// The client when it has been made, else null (units come and go before anyone asks).
  static NpcInSightClient* IfMade();

  /// Registers (unregisters) every spawner markup of unit `unitId`.
  void OnUnitLoaded(int32_t unitId, zyn::UnitAiData& ai);
  void OnUnitUnloaded(int32_t unitId, zyn::UnitAiData& ai);
  /// The nearest out-of-sight markup usable for `key` among all registered ones, or null.
  SpawnMarkup* FindMarkup(int32_t key);
  /// The same among the given references.
  SpawnMarkup* FindMarkupAmong(int32_t key, const zyn::UnitMarkerRef* refs, uint32_t count);
  /// Whether the markup mapped to the point exists and is usable for the search's key.
  bool AcceptPoint(const zyn::Vector3& point);
  uint32_t RegisteredCount() const { return pointMarkups.Count(); }
  /// Forgets every point (a new session's start).
  void Reset();

  zyn::HashMap<zyn::Vector3, SpawnMarkup*, SightPointTraits> pointMarkups;
  int32_t currentKey = -1;

 private:
  SpawnMarkup* Search(int32_t key, const zyn::Vector3* among, uint32_t amongCount);
};

/// A markup's registered point: its world position raised by kSpawnSightRaise.
zyn::Vector3 SightPointOf(const SpawnMarkup& markup);
