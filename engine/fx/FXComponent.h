#pragma once
// The effects component every born instance has, in the dense table "FXComponentArray" at
// its instance's slot: the instance's effect fade (and the list of fading components the
// frame steps), the effect set and object effect values copied at set-up, and the list of
// scale blocks pushed onto the instance.
//
//   zyn::FXComponent* fx = zyn::CreateFXComponent(*crate, placement, crate->objectData);
//   fx->FadeOut(0, 2.0f, false);            // gone over two seconds
//   zyn::UpdateFadingComponents();          // once per frame, before the effects frame
//   zyn::DestroyFXComponent(*crate);        // at removal

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/ComponentTable.h"
#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

class Instance;
struct IntroPlacement;
struct ObjectData;
struct EffectModifierBlock;
struct EffectSetRecord;

/// A node of a component's scale-block list.
struct ScaleBlockNode {
  ScaleBlockNode* next;
  const EffectModifierBlock* block;
};

class FXComponent final : public ISavableComponent {
 public:
  /// Bits of `flags`.
  static constexpr uint32_t kHasEffects = 1u << 0;
  static constexpr uint32_t kKeepVisible = 1u << 1;
  static constexpr uint32_t kFading = 1u << 3;
  static constexpr uint32_t kRemoveAfterFade = 1u << 5;
  /// Bit of the fade mode: the fade drives the mesh component instead of this component;
  /// the mode's other bits name the mask bit set when such a fade reaches 1.
  static constexpr uint8_t kMeshPartFade = 0x80;
  static constexpr uint8_t kMeshPartBits = 0x7F;
  /// Bit of the object data's flag byte: the instance's effects are not slaved to its parent.
  static constexpr uint8_t kObjectEffectsUnslaved = 1u << 3;
  /// Bound on a scale-block list walk, so a damaged list cannot hang the frame.
  static constexpr uint32_t kMostScaleBlockSteps = 255;

  /// The owner's component, or null (stale or no owner).
  static FXComponent* Of(const Instance* instance);

  /// Effect table cleared; the effect set, the fade value and the object effect values from
  /// the object data (or the defaults without one).
  void Setup(const IntroPlacement* placement, const ObjectData* objectData);
  /// Stores the fade value and copies it to each direct child whose effects are slaved.
  void SetFadeValue(float value);

  /// Shows the owner's drawable the first time an effect is attached.
  void MarkHasEffects();
  /// Shows the owner's drawable, if it has one.
  void ShowInstance();
  /// Hands the component its table of keyed effects (an `EffectTable`, engine/fx/spawn).
  void SetEffectTable(const void* table) { effectTable = table; }
  /// Starts, as an FX instance on the owner at the position and orientation, the effect that
  /// entry `entryIndex` of the table pairs with the sub-key; true when the table named one,
  /// whether or not it could be made. Defined with the effect spawning (engine/fx/spawn).
  bool SpawnTableEffect(int32_t entryIndex, uint32_t subKey, const Vector3& position, const Matrix& orientation);
  /// As SpawnTableEffect, for the first entry with the key.
  bool SpawnTableEffectByKey(uint32_t key, uint32_t subKey, const Vector3& position, const Matrix& orientation);

  /// The owner's mesh component's mask word (hidden mesh groups 1 to 32) and its fade value
  /// (the fade of the group a mesh-part fade names); 0 and nothing without one.
  void SetMeshMaskBit(uint32_t bit, bool clear);
  uint32_t GetMeshMask() const;
  void SetMeshMask(uint32_t mask);
  float GetMeshFade() const;
  void SetMeshFade(float value);

  /// Pushes a node for the block unless the head node already holds it; false when no
  /// node could be had.
  bool PushScaleBlock(const EffectModifierBlock* block);
  /// Unlinks and frees the node holding the block.
  void RemoveScaleBlock(const EffectModifierBlock* block);
  /// Frees the nodes.
  void FreeScaleBlocks();
  /// The block whose key (its group) equals `key`, or null.
  const EffectModifierBlock* FindScaleBlock(uint16_t key) const;

  /// Fades the component (mode bit 7 clear: its own fade value) to 1 over `seconds`, with
  /// removeAfter the instance goes when the fade completes. A component with a replicated
  /// twin fades only on the twin's master, which shares the fade, unless the fade came from
  /// the network.
  void FadeIn(uint8_t mode, float seconds, bool removeAfter, bool fromNetwork);
  /// Fades it to 0 over `seconds`.
  void FadeOut(uint8_t mode, float seconds, bool fromNetwork);
  /// One frame of the fade.
  void UpdateFade();

  Vector4 pointA = {};
  Vector4 pointB = {};
  void* ownedBlock = nullptr;
  float fadeValue = 0.0f;
  float fadeTarget = 0.0f;
  float fadeStep = 0.0f;
  uint8_t fadeMode = 0;
  uint8_t fadeFrozen = 0;
  uint8_t pointASet = 0;
  int16_t objectEffectValue = 0;
  const uint16_t* objectEffectList = nullptr;
  const EffectSetRecord* effectSet = nullptr;
  ScaleBlockNode* scaleBlocks = nullptr;
  Instance* instance = nullptr;
  FXComponent* fadingPrevious = nullptr;
  FXComponent* fadingNext = nullptr;
  const void* effectTable = nullptr;
  uint32_t flags = 0;

 private:
  void StartFade(uint8_t mode, float seconds, float target);
  void JoinFadingList();
  void ApplyOwnFade(float value);
};

/// The table ("FXComponentArray").
ComponentTable<FXComponent>& FXComponentTable();

/// Creates the instance's component in its slot, owned by it, and sets it up; null when the
/// slot is taken or the instance has no id.
FXComponent* CreateFXComponent(Instance& instance, const IntroPlacement* placement, const ObjectData* objectData);
/// Frees the scale blocks, leaves the fading list and destroys the instance's component
/// (nothing without one).
void DestroyFXComponent(Instance& instance);
/// Destroys every component of the table (level end): the table and the fading list are empty after.
void DestroyAllFXComponents();

/// Steps every fading component once and drops those whose fade ended.
void UpdateFadingComponents();
/// The components in the fading list.
uint32_t CountFadingComponents();

}  // namespace zyn
