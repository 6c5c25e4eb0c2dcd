#pragma once
// Script values that name things of the loaded world: scene cells and portals of a unit,
// markups, markers and model markers, streamed objects, scenarios, planner volumes, jump
// helpers, reverbs, textures, cinematic events and the screen fade channels. Most are built
// from an initialiser record of the compiled script and resolved against the loaded level
// when attached to the object that holds them; what does not resolve then stays unresolved.
//
//   made by registration for their rows; natives in WorldHandleNatives.cpp

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

/// Cell and portal values: the initialiser record {16-bit unit id, 32-bit index at byte 4}
/// and the resolved record (0: unresolved), as address words.
struct UnitTableHandleValue {
  uint32_t initialiser;
  uint32_t resolved;
};
static_assert(sizeof(UnitTableHandleValue) == 8);

/// Markup values: the initialiser record {16-bit global flag, 32-bit markup id at byte 4}
/// and the holding object, as address words.
struct MarkupHandleValue {
  uint32_t initialiser;
  uint32_t holder;
};
static_assert(sizeof(MarkupHandleValue) == 8);

/// Planner-volume and jump-helper values: the initialiser record, the unit it resolved in
/// and the resolved record (0: unresolved).
struct UnitRecordHandleValue {
  uint32_t initialiser;
  int32_t unitId;
  uint32_t resolved;
};
static_assert(sizeof(UnitRecordHandleValue) == 12);

/// Streamed object values: the object id and whether this value requested its load.
struct ObjectHandleValue {
  uint32_t objectId;
  uint32_t requested;
};
static_assert(sizeof(ObjectHandleValue) == 8);

/// The descriptor of one of these rows: its construction, copy and attach rules by class.
class WorldHandleNativeType final : public TableNativeType {
 public:
  enum class Kind : uint8_t {
    kCell, kPortal, kMarkup, kMarker, kModelMarker, kObject, kScenario, kPlannerVolume, kJumpHelper,
    kReverb, kTexture, kCinematicEvent,
  };
  /// The row's class gives the kind.
  explicit WorldHandleNativeType(uint32_t row);
  /// Whether a row's class is one of these.
  static bool IsWorldHandleRow(uint32_t row);

  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;

 private:
  Kind kind_;
};

/// The markup a markup value names now (global, or under its holder's live instance); null
/// when there is none.
void* ResolveMarkupValue(const uint8_t* value);

std::span<const BuiltNative> CellNatives();
std::span<const BuiltNative> PortalNatives();
std::span<const BuiltNative> MarkupNatives();
std::span<const BuiltNative> MarkerNatives();
std::span<const BuiltNative> ModelMarkerNatives();
std::span<const BuiltNative> ObjectRefNatives();
std::span<const BuiltNative> ScenarioRefNatives();
std::span<const BuiltNative> PlannerVolumeNatives();
std::span<const BuiltNative> JumpHelperNatives();
std::span<const BuiltNative> ReverbNatives();
std::span<const BuiltNative> TextureNatives();
std::span<const BuiltNative> CinematicEventNatives();
std::span<const BuiltNative> GlobalEffectNatives();

}  // namespace zyn
