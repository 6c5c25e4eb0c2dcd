#pragma once
// A planning domain as it lies in the object data, read in place (32-bit words, pointers as
// relocated words): one header naming the world-state key types, the action rows, the goal
// rows and the kinds of the facts the NPC fills in itself; script classes are named by their
// script section id (0: none). CheckGoapDomain holds
// every list against the section once, at load; GoapDomain then gives the planner its
// definition, the script classes resolved and one script object per script check.
//
//   if (!CheckGoapDomain(data, section, size, &why)) zyn::Log("... %s", why);
//   GoapDomain domain(*data);
//   agent->SetDefinition(index, &domain.Definition());

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Ptr32.h"
#include "game/npc/goap/GoapDefinition.h"
#include "game/npc/goap/GoapScriptLists.h"

/// One action row (52 bytes).
struct GoapDomainAction {
  /// Bits of `flags`.
  static constexpr uint8_t kEffectAnyValue = 1u << 0;
  static constexpr uint8_t kExpandOneOnly = 1u << 1;
  static constexpr uint8_t kAlwaysPenalise = 1u << 2;

  GoapCondition effect;
  uint32_t preconditionCount;  // at most four
  GoapCondition preconditions[kGoapParamSlots];
  int8_t nativeClass;          // -1: none; else an action kind below 32
  uint8_t flags;
  uint8_t reserved[2];
  uint32_t scriptClass;        // script section id of the action's class; 0: none
};
static_assert(sizeof(GoapDomainAction) == 52 && offsetof(GoapDomainAction, nativeClass) == 44);

/// One goal row (16 bytes).
struct GoapDomainGoal {
  GoapCondition fact;
  int8_t nativeKind;           // -1: none; else a goal kind below 24
  uint8_t urgent;
  uint8_t reserved[2];
  uint32_t scriptCondition;    // script section id of the goal's condition; 0: none
};
static_assert(sizeof(GoapDomainGoal) == 16);

/// What the NPC itself tells of a truth key when it fills its world state (one byte per key in
/// the domain's fact-kind table); a key of no kind is left as the planner keeps it.
enum class GoapFactKind : uint8_t {
  kSquadFollowOrRefused = 0,  ///< it follows its squad or refused to, and has a squad
  kSquadFollow = 1,           ///< it follows its squad
  kFlying = 2,                ///< in two-dimensional flight or flying
  kCoverCheckActive = 3,
  kCoverCheckArmed = 4,
  kCarriesObject = 5,
  kInCover = 7,  ///< (kind 6 is a kind that never holds)
  kNone = 0xFF,
};

/// The domain's header (32 bytes).
struct GoapDomainData {
  uint8_t boolBase;
  uint8_t reserved[3];
  uint32_t keyCount;                        // at most 32
  zyn::Ptr32<const int32_t> keyTypes;       // by key; null: every key a truth value
  uint32_t actionCount;                     // at most 128
  zyn::Ptr32<const GoapDomainAction> actions;
  uint32_t goalCount;                       // at most 32
  zyn::Ptr32<const GoapDomainGoal> goals;
  /// By key, `keyCount` bytes of GoapFactKind; null: the NPC fills no fact. A kind is given
  /// only to a truth key.
  zyn::Ptr32<const uint8_t> factKinds;
};
static_assert(sizeof(GoapDomainData) == 32 && offsetof(GoapDomainData, factKinds) == 28);

/// True when the domain lies inside [section, section + size) with every list it names, and its
/// counts, keys and kinds lie within what the planner can hold; on false `why` names the fault.
bool CheckGoapDomain(const GoapDomainData* data, const void* section, size_t size, const char** why);

/// The planner's definition of a checked domain.
class GoapDomain {
 public:
  /// Resolves the script classes (those not loaded stay none) and makes the check objects.
  explicit GoapDomain(const GoapDomainData& data);
  GoapDomain(const GoapDomain&) = delete;
  GoapDomain& operator=(const GoapDomain&) = delete;

  const GoapDomainData& Data() const { return data_; }
  const GoapAgentDefinition& Definition() const { return definition_; }

 private:
  const GoapDomainData& data_;
  std::vector<GoapActionRow> actions_;
  std::vector<GoapGoalRow> goals_;
  GoapScriptLists scripts_;
  GoapAgentDefinition definition_;
};
