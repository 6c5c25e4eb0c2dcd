#pragma once
// Survival-instinct vision on objects: a marked object glows when the instinct wave of a
// player's ping reaches it and fades out again. Single-player objects carry a
// SurvivalInstinctComponent, online ones an AsymmetricSurvivalInstinctComponent (which applies
// only to the instances its match table lists); online play also outlines objects through walls
// with a SeeThroughComponent, and gives players a PingToolComponent. The highlight is a draw
// pass on the owner's drawable, through the vision neighbour.
//
//   if (instinct->Ping(*player)) ...            // the wave starts towards the object (state 1)
//   instinct->UpdateVisionPing(dt);             // the vision mode's step: states 1 to 5
//   instinct->Update(dt);                       // the component walk: states 6 to 8

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/math/BlendedFloat.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/componentcore/SparseArray.h"

namespace zyn {

class Instance;

/// A row of an asymmetric component's match table.
struct InstinctMatchEntry {
  uint16_t objectId;
  uint8_t mode;  ///< non-zero: the match word is a script type
  uint8_t pad;
  uint32_t matchWord;
  uint32_t reserved;
};
static_assert(sizeof(InstinctMatchEntry) == 12);

/// The survival-instinct block of the object data (also read by the see-through component).
struct SurvivalInstinctBlock {
  static constexpr uint16_t kNoTrait = 0xFFFF;
  uint8_t enabled;
  uint8_t secondFlag;  ///< see-through: its first toggle request; instinct: no discovery notice
  uint8_t pingAtOnce;
  uint8_t pad3;
  uint32_t seeThroughParameter;
  uint32_t discoverable;
  float baseRange;
  float fadeIn;   ///< seconds
  float fadeOut;  ///< seconds
  uint32_t passParameter;
  uint16_t visibleTrait;  ///< lets a dead or looted target stay visible
  uint16_t holdTraits[2];
  uint16_t strongerTrait;
  uint8_t passOption;
  uint8_t pad37[3];
  uint32_t passMasks[2];
  Ptr32<const InstinctMatchEntry> matches;
  uint32_t matchCount;
};
static_assert(sizeof(SurvivalInstinctBlock) == 56 && offsetof(SurvivalInstinctBlock, baseRange) == 12 &&
              offsetof(SurvivalInstinctBlock, passParameter) == 24 && offsetof(SurvivalInstinctBlock, visibleTrait) == 28 &&
              offsetof(SurvivalInstinctBlock, holdTraits) == 30 && offsetof(SurvivalInstinctBlock, strongerTrait) == 34 &&
              offsetof(SurvivalInstinctBlock, passOption) == 36 && offsetof(SurvivalInstinctBlock, passMasks) == 40 &&
              offsetof(SurvivalInstinctBlock, matches) == 48);

class SurvivalInstinctComponent : public ISavableComponent {
 public:
  enum State : int32_t {
    kIdle = 0,
    kWaitingForWave = 1,
    kPingArrived = 2,
    kPingRising = 3,
    kPingHolding = 4,
    kPingFading = 5,
    kFadeIn = 6,
    kHold = 7,
    kFadeOut = 8,
  };
  /// Target statuses the pass strength weights.
  enum Status : int32_t { kNormal = 0, kGroupMarked = 1, kDead = 2 };

  ~SurvivalInstinctComponent() override = default;
  void Init(Instance& ownerInstance, const SurvivalInstinctBlock& data);
  /// Plain: every instance; asymmetric: those its match table lists.
  virtual bool AppliesTo(const Instance& instance) const;
  /// Starts a highlight for the player; false when one runs, the owner is out of range or not
  /// visible to the player.
  bool Ping(Instance& player);
  /// The vision mode's step (states 1 to 5).
  void UpdateVisionPing(float seconds);
  /// The component walk's step (states 6 to 8) and the target status.
  void Update(float seconds);
  /// The hold state's fade-out, not restarted while one runs; the vision mode's own fade of
  /// a target (state 5, level 1 falling to 0 over the fade-out time).
  void FadeOut();
  /// The vision mode's exit: a target still waiting for the wave fades instead (state 5).
  void MarkFading();
  /// Drops the highlight at once: both levels 0, state 0 and the pass gone.
  void ClearHighlight();
  /// In one of the vision mode's states (1 to 5).
  bool InVisionPing() const { return state >= kWaitingForWave && state <= kPingFading; }
  /// Starts the highlight of an enabled idle component: it blends in over the fade-in time
  /// (the component walk's state 6). False when nothing started.
  virtual bool Highlight();
  /// The "discovered" notice, once per object life.
  void CheckDiscovered();
  /// Whether the player may see the owner highlighted.
  bool IsVisibleTo(const Instance& player) const;
  /// The instinct range of the player (squared).
  float InstinctRangeSquared(const Instance& player) const;
  /// Whether the fade-out of a ping wave was announced (once per wave).
  static bool& FadeOutSent();

  const SurvivalInstinctBlock* block = nullptr;
  Instance* owner = nullptr;
  uint8_t enabled = 0;
  uint8_t secondFlag = 0;
  uint8_t pingAtOnce = 0;
  float baseRange = 0.0f;
  float fadeIn = 0.0f;
  float fadeOut = 0.0f;
  BlendedFloat highlight = BlendedFloat::At(0.0f);  ///< blend A
  BlendedFloat wave = BlendedFloat::At(0.0f);       ///< blend B
  int32_t state = kIdle;
  float holdRangeSquared = 0.0f;
  uint8_t holdFlag = 0;
  Instance* player = nullptr;
  uint32_t passMasks[2] = {};
  uint32_t passParameter = 0;
  int32_t targetStatus = kNormal;
  int32_t passHandle = -1;
  uint32_t discoverable = 0;
  // What level logic sets on the highlight: its two colour words and its settings.
  uint32_t highlightColour = 0;
  uint32_t secondColour = 0;
  uint8_t option = 0;
  float settings[3] = {};
  int32_t intSetting = 0;

 private:
  void SetStrength(float x, float y);
  void RemovePass();
  void UpdateTargetStatus();
};

class AsymmetricSurvivalInstinctComponent final : public SurvivalInstinctComponent {
 public:
  /// Highlight kinds: the pass's status weights of each.
  static constexpr int32_t kPrimaryHighlight = 0;
  static constexpr int32_t kSecondaryHighlight = 1;

  bool AppliesTo(const Instance& instance) const override;
  /// The first match-table row naming the instance, or null.
  const InstinctMatchEntry* FindMatch(const Instance& instance) const;
  /// A highlight runs (from its start until its pass is gone).
  bool IsActive() const { return state != kIdle; }
  /// Starts a highlight of the kind, blending in over the fade-in time: only while enabled and
  /// not active. The pass is added (first time) or kept, its strength (0, 0, 1, 0) for kind 0,
  /// (0, 0, 0, 1) for kind 1, zero for any other; the owner joins the vision mode's highlight
  /// list. False when nothing started.
  bool StartHighlight(int32_t kind);
  /// A highlight of the primary kind.
  bool Highlight() override { return StartHighlight(kPrimaryHighlight); }
  /// The vision mode's test for a viewer: never the owner itself; only a viewer the match
  /// table names; then the highlight starts (false when one already runs).
  bool IsHighlightedFor(Instance& viewer);

  uint8_t pinged = 0;  ///< a player's ping tool started the highlight
};

/// The online outline through walls: toggled by requests, faded in and out over half a second.
class SeeThroughComponent final : public ISavableComponent {
 public:
  enum State : int32_t { kOff = 0, kFadingIn = 1, kShown = 2, kFadingOut = 3 };
  void Init(Instance& ownerInstance, const SurvivalInstinctBlock& data);
  void Update(float seconds);

  const SurvivalInstinctBlock* block = nullptr;
  Instance* owner = nullptr;
  uint8_t enabled = 0;
  uint32_t passParameter = 0;
  BlendedFloat fade = BlendedFloat::At(0.0f);
  int32_t state = kOff;
  uint8_t request = 0;
  int32_t passHandle = -1;
};

/// A player's ping tool (online).
///
///   if (tool->Ping(*target, argument)) ...   // on the player's master station
class PingToolComponent final : public ISavableComponent {
 public:
  /// The player's instinct ping on a target: the ping stopwatch restarts; a target whose
  /// asymmetric component is not active starts its highlight and is marked pinged; the vision
  /// side plays the ping and tells the HUD. False when the target has no asymmetric component.
  bool Ping(Instance& target, int32_t argument);

  uint32_t toolData = 0;
  Instance* player = nullptr;
  uint32_t spare = 0;
  uint32_t pingStartMs = 0;  ///< the game time of the last ping
};

/// The game-wide survey of survival instinct: level logic starts it and watches for it to be
/// done; what it counts belongs to the vision mode that runs it.
struct SurvivalInstinctSurvey {
  static constexpr int32_t kInitialParameter = 100000;
  int32_t parameter = kInitialParameter;
  uint8_t active = 0;
  uint8_t done = 0;
  int32_t count = 0;
};
/// The survey state.
SurvivalInstinctSurvey& GetSurvivalInstinctSurvey();
/// Back to its set-up values (parameter 100000, count 0, both flags clear).
void ResetSurvivalInstinctSurvey();

inline constexpr uint32_t kSurvivalInstinctCapacity = 300;
inline constexpr uint32_t kSeeThroughCapacity = 100;
inline constexpr uint32_t kPingToolCapacity = 10;
using SurvivalInstinctStore = SparseArray<SurvivalInstinctComponent, kSurvivalInstinctCapacity>;
using AsymmetricSurvivalInstinctStore = SparseArray<AsymmetricSurvivalInstinctComponent, kSurvivalInstinctCapacity>;
using SeeThroughStore = SparseArray<SeeThroughComponent, kSeeThroughCapacity>;
using PingToolStore = SparseArray<PingToolComponent, kPingToolCapacity>;
SurvivalInstinctStore& SurvivalInstinctComponentArray();
AsymmetricSurvivalInstinctStore& AsymmetricSurvivalInstinctComponentArray();
SeeThroughStore& SeeThroughComponentArray();
PingToolStore& PingToolComponentArray();

/// Creation steps: plain instinct only when not online, asymmetric and see-through only
/// online, a ping tool only online for player characters with tool data; null block: none.
SurvivalInstinctComponent* CreateSurvivalInstinctComponent(Instance& instance, const SurvivalInstinctBlock* block);
AsymmetricSurvivalInstinctComponent* CreateAsymmetricSurvivalInstinctComponent(Instance& instance,
                                                                               const SurvivalInstinctBlock* block);
SeeThroughComponent* CreateSeeThroughComponent(Instance& instance, const SurvivalInstinctBlock* block);
PingToolComponent* CreatePingToolComponent(Instance& instance, uint32_t toolData);
/// The instance's instinct component of either kind, or null.
SurvivalInstinctComponent* FindSurvivalInstinctComponent(const Instance* instance);
SeeThroughComponent* FindSeeThroughComponent(const Instance* instance);
/// Removal steps; the instinct and see-through removals announce "SurvivalInstinctComponentDeleted".
void RemoveSurvivalInstinctComponents(const Instance& instance);
/// The per-frame walks: every instinct element of both kinds, then every see-through element.
void UpdateSurvivalInstinctComponents(float seconds);

}  // namespace zyn
