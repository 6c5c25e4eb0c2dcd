#pragma once
// The collide component: the per-instance owner of the instance's collision primitives as
// the game sees them. Per model variant it keeps a table of primitive references with an
// enable bit each (and the run-time markers added to that variant), the instance's filter
// words with optional presets from its collide settings, queued enable/disable rules, the
// planner obstacle it offers navigation, and the flags contact generation reads to leave the
// instance out. Changing those flags wakes the instance's geometries.
//
//   zyn::CollideComponent* collide = zyn::CreateCollideComponent(slot, id, settings);  // CollideComponentArray.h
//   collide->AddGroupRule(false, 3);            // applied by the next UpdateCollideComponents
//   collide->SetFlagAndWake();                  // the instance leaves contact generation
//
// Main thread only; contact generation reads the flags on the same thread.

#include <cstdint>

#include "engine/collision/rays/CollisionFilter.h"
#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionSet.h"
#include "engine/collision/components/MarkerRecord.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

class EventListener;
class Instance;
struct NavAgentGlue;
struct StaticShapeList;
struct CollideSettings;
struct ObjectCollisionModels;

/// A queued switch of primitives.
struct CollidePrimRule {
  enum Kind : int32_t { kKindAndSubGroup = 0, kGroup = 1, kAll = 3 };
  int32_t kind;
  int32_t value;
  int32_t second;
  uint8_t enable;
};

/// Initial flag bytes of a table entry, by kind.
inline constexpr uint16_t kPrimInitialFlags = 0x762F;
inline constexpr uint16_t kBoxInitialFlags = 0x241D;
inline constexpr uint16_t kMarkerInitialFlags = 0x0081;

class CollideComponent final : public ISavableComponent {
 public:
  /// Bits of `flags`.
  static constexpr uint32_t kIgnoredByCast = 0x1;
  static constexpr uint32_t kRemovedWhileOff = 0x2;  ///< the instance was removed with collision off
  static constexpr uint32_t kNoEnabledPrims = 0x4;
  static constexpr uint32_t kCollisionOff = 0x8;
  static constexpr uint32_t kNoImpactDamage = 0x10;
  /// Contact generation treats an instance with either bit as absent.
  static constexpr uint32_t kLeavesContacts = kNoEnabledPrims | kCollisionOff;
  static constexpr int16_t kNoPreset = -1;
  /// The most geometries one wake refreshes.
  static constexpr uint32_t kMaxWokenGeometries = 64;

  /// Tears down (Teardown) and frees the rule storage.
  ~CollideComponent() override;

  /// Owner and settings, no listener or obstacle; the default filter, the primitive tables
  /// from the instance's collision models and the message listener.
  void Init(const CollideSettings* collideSettings, Instance& instance);
  /// Frees the tables (and the entries' owned copies and markers), the listener and the
  /// obstacle.
  void Teardown();

  /// Set / clear kCollisionOff, then wake. Clear kNoEnabledPrims, then wake.
  void SetFlagAndWake();
  void ClearFlagAndWake();
  /// Zeroes the ground words.
  void ClearGroundWords();
  /// The instance is being removed: collision off marks kRemovedWhileOff, else that bit is
  /// cleared and the instance's geometries woken (ClearFlagAndWake); the ground words last.
  void PrepareForRemoval();
  void ClearNoPrimsAndWake();
  /// Refreshes the broad-phase state of every geometry of the instance: static when it takes
  /// no dynamic pairs, else inactive while kLeavesContacts bits are set, else active.
  void Wake();

  /// Queue rules applied by the next UpdateCollideComponents.
  void AddGroupRule(bool enable, int32_t group);
  void AddKindRule(bool enable, int32_t kind, int32_t subGroup);
  /// Applies the queued rules, first match wins, to the current model's entries (kind 13
  /// excepted), then empties the queue (also without tables).
  void ApplyPrimRules();

  /// Selects a preset of the settings (an index outside them restores the default filter)
  /// and applies it; nothing when it is the current one.
  void SelectFilterPreset(int16_t index);
  /// Restores and applies the default filter when a preset is selected.
  void ClearFilterPreset();
  /// No preset; the settings' words for an instance without owner or of a composite kind,
  /// else bits merged from its object's flag words.
  void ResetFilter();
  /// Hands the filter words to the holders of the instance's shapes.
  void ApplyFilter();

  void CreateObstacle();
  void DestroyObstacle();

  /// Builds the tables from the instance's collision models (validated first); with no
  /// primitive at all sets kNoEnabledPrims and wakes. False (logged, no tables) when the
  /// models are refused or the block cannot be had.
  bool BuildPrimTables();
  /// A block in the same form in which only `model` has entries; the previous block is
  /// released (its run-time markers move to the new one). False when refused.
  bool BuildModelPrimTable(uint32_t model);
  /// Releases the entries' owned copies and the markers of every variant, and the block.
  void FreePrimTables();

  /// The table of a model variant, or null (no tables, or beyond the variant count).
  CollisionSet* GetCollisionSet(uint32_t model) const;
  /// The table of the mesh's current variant, or null.
  CollisionSet* GetCurrentCollisionSet() const;
  uint32_t CollisionSetCount() const { return setCount; }
  /// The current variant's primitives of the group / of the kind and sub-group: how many
  /// match (out) and how many of those are enabled (returned).
  uint32_t CountPrimsInGroup(int32_t group, uint32_t* count) const;
  uint32_t CountPrimsOfKind(int32_t kind, int32_t subGroup, uint32_t* count) const;
  /// Makes an all-zero table of the object's variant count (the first run-time marker's);
  /// false when it cannot be had.
  bool EnsureCollisionSets();

  /// The flags word, then the filter (4 and 12 bytes), each only when it fits.
  void SaveState(StateWriter& writer) override;
  /// Reads back the flags word, then the filter, each only when the stream holds it.
  void LoadState(StateReader& reader) override;

  Instance* owner = nullptr;
  /// One block: the variants' CollisionSets, then all entries; null without primitives.
  CollisionSet* primTables = nullptr;
  uint32_t setCount = 0;
  StaticShapeList* ownShapes = nullptr;
  uint32_t lastMaterial = 0;
  EventListener* listener = nullptr;
  uint32_t ruleCount = 0;
  uint32_t ruleCapacity = 0;
  bool rulesOwned = false;
  CollidePrimRule* rules = nullptr;
  const CollideSettings* settings = nullptr;
  CollisionFilterWords filter = {0, 0, 0};
  int16_t preset = kNoPreset;
  uint32_t flags = 0;
  NavAgentGlue* obstacle = nullptr;
  /// The static primitive the player's ground query found under the instance (null when it
  /// hit none) and the three words the player code keeps and clears with it.
  const void* groundPrimitive = nullptr;
  uint32_t groundWords[3] = {};
  /// The correction the contacts pushed the instance by this frame; the player's frame moves
  /// the player by it and zeroes it.
  Vector3 accumulatedOffset = {};

 private:
  void AddRule(const CollidePrimRule& rule);
  bool BuildTables(const ObjectCollisionModels& models, int64_t onlyModel);
  void CreateMessageListener();
};

}  // namespace zyn
