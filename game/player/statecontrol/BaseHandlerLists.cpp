/*
 * Builds the three base handler lists at compile time and hands out pointers to them. Short tables
 * name the ids that have functions of their own; FilledList then walks the ids upward from 1,
 * copies the matching record or makes a filler, and closes the list with a record of id 0. The
 * accessors return the first record, and a reader goes on until it meets id 0. To bind a new
 * function, add a record to the table of its kind and keep its id within that kind's last id. The
 * controller sets' own lists come from PlayerHandlerLists and do not pass through this building.
 */
#include "game/player/statecontrol/BaseHandlerLists.h"

#include <array>

#include "game/player/handlers/graph/WeaponInventoryConditions.h"
#include "game/player/melee/FinisherActivity.h"
#include "game/player/melee/HeldWeaponActivities.h"
#include "game/player/melee/MeleeAttackActivity.h"
#include "game/player/melee/conditions/MeleeConditions.h"
#include "game/player/melee/conditions/MeleeVariableConditions.h"
#include "game/player/melee/seize/SeizeDetach.h"
#include "game/player/melee/seize/SeizeMeter.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "game/player/melee/conditions/SharedConditions.h"
#include "game/player/melee/SharedSetActivities.h"
#include "game/player/statecontrol/BaseEntries.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {

using namespace base_entries;

// DoNothing initializes two different handler types, so the declared type of each constant is what
// picks the matching signature. Keep these types explicit; with auto the name would be ambiguous.
constexpr StateHandler kStateNothing = &DoNothing;
constexpr OnSetHandler kOnSetNothing = &DoNothing;
// Fills the condition ids that have no function of their own, so that their records still hold a
// callable pointer.
constexpr ConditionHandler kDefault = &StateControl::DefaultCondition;

// The base entries with handlers of their own.
constexpr ConditionHandlerRecord kBaseConditionHandlers[] = {
    {1, 0, &OperandNonZero},        {2, 0, &Entry220Equals},        {3, 0, &TimeInStateAtLeast},
    {12, 0, &TimeInStateAtLeast},   {13, 0, &SinceSpeedBandChange}, {14, 0, &SinceInputChange},
    {15, 0, &SinceEitherChange},    {17, 0, &AnimRunningOrTime},    {18, 0, &HoldClearOrTime},
    {30, 0, &PendingTransition},    {52, 0, &AnimationEnded},       {54, 0, &LayerMotion},
    {55, 0, &Layer0Motion},         {56, 0, &Layer1Motion},         {57, 0, &LayerFlag20},
    {59, 0, &AbsParameter1AtLeast}, {60, 0, &AbsParameter2AtLeast}, {61, 0, &Parameter2AtLeast},
    {62, 0, &Parameter1AtMost},     {63, 0, &FrameEquals},          {64, 0, &FrameAtLeast},
    {65, 0, &FrameAtMost},          {66, 0, &FramesLeftAtMost},     {67, 0, &PercentAtLeast},
    {68, 0, &PercentAtMost},        {79, 0, &SpeedBand},            {80, 0, &VelocityHeading},
    {83, 0, &VelocitySide},         {85, 0, &VelocityHeading},      {148, 0, &QueryNineBits},
    {581, 0, &HealthWord0Equals},   {582, 0, &HealthWord1Equals},   {583, 0, &HealthCounter0Above},
    {584, 0, &HealthCounter1Above}, {585, 0, &HealthCounter0AboveShare}, {586, 0, &HealthCounter1AboveShare},
    {587, 0, &HealthWord2Equals},   {588, 0, &HealthFlag400},       {589, 0, &HealthZoneEquals},
    {590, 0, &HealthFlag4},         {595, 0, &HealthAbove},
    {596, 0, &HealthPercentAbove},  {613, 0, &Entry635Equals},
    // The variable conditions and the melee collision tests.
    {343, 0, &Condition_NonInteractive}, {388, 0, &Condition_MeleeCollisionOn},
    {389, 0, &Condition_MeleeCollisionOrWindowEnded}, {409, 0, &Condition_TargetMeleeCollisionOn},
    {615, 0, &Condition_VariableBool}, {616, 0, &Condition_VariableNearlyEqual}, {617, 0, &Condition_VariableGreater},
    {618, 0, &Condition_VariableAtLeast}, {619, 0, &Condition_VariableSymbolEquals},
    // The shared-set conditions on the owner's state, elements, held item and inventory.
    {219, 0, &Condition_PropertyView}, {363, 0, &Condition_PropertyView}, {365, 0, &Condition_PropertyView},
    {373, 0, &Condition_PropertyView}, {374, 0, &Condition_PropertyView}, {408, 0, &Condition_PropertyView},
    {641, 0, &Condition_PropertyView}, {642, 0, &Condition_PropertyView}, {645, 0, &Condition_PropertyView},
    {658, 0, &Condition_PropertyView}, {659, 0, &Condition_PropertyView}, {662, 0, &Condition_PropertyView},
    {664, 0, &Condition_PropertyView}, {665, 0, &Condition_PropertyView}, {668, 0, &Condition_PropertyView},
    {669, 0, &Condition_PropertyView}, {670, 0, &Condition_PropertyView},
    {220, 0, &Condition_Entry469Equals}, {221, 0, &Condition_DamageOriginEntry469Equals},
    {415, 0, &Condition_HasReplicatedTarget}, {502, 0, &Condition_ElementHeading}, {503, 0, &Condition_ElementHeading},
    {504, 0, &Condition_DamageImpulseAtLeast}, {519, 0, &Condition_HeldItemIsWeapon},
    {520, 0, &Condition_HeldItemFlag400}, {521, 0, &Condition_HeldItemUseKey}, {522, 0, &Condition_HeldItemUseFree},
    {523, 0, &Condition_HeldItemUseMode}, {524, 0, &Condition_HeldItemCanInteract},
    {525, 0, &Condition_HeldItemUseFlag}, {551, 0, &Condition_OpponentSide}, {563, 0, &Condition_InventoryFlagByte},
    {580, 0, &Condition_RagdollActive}, {614, 0, &Condition_SetupMaskBit}, {667, 0, &Condition_GameModeEquals},
    {674, 0, &Condition_ObjectTypeEquals},
    // The held item's weapon: script queries, readiness and ammunition.
    {424, 0, &Condition_WeaponItemState}, {426, 0, &Condition_WeaponItemState},
    {428, 0, &Condition_WeaponItemState}, {429, 0, &Condition_WeaponItemState},
    {430, 0, &Condition_WeaponItemState}, {437, 0, &Condition_WeaponItemState},
    {439, 0, &Condition_WeaponItemState}, {441, 0, &Condition_WeaponItemState},
    // The melee and seize conditions: the current attack, the target and counterpart, the seize.
    {11, 0, &Condition_FramesSinceAttackStart}, {26, 0, &Condition_LinkedDistanceAtMost},
    {27, 0, &Condition_TargetLinkedDistanceAtMost}, {28, 0, &Condition_TargetHasLinked},
    {382, 0, &Condition_AttackWindowOpen}, {411, 0, &Condition_TargetAttackWindowOpen},
    {390, 0, &Condition_FramesUntilHitAtMost}, {410, 0, &Condition_TargetFramesUntilHitAtMost},
    {391, 0, &Condition_FramesPastWindowAtLeast}, {395, 0, &Condition_CounterpartTestCellActive},
    {400, 0, &Condition_CounterpartEntry482}, {401, 0, &Condition_AttackTreeUsable},
    {402, 0, &Condition_CurrentAttackIs},
    {412, 0, &Condition_TargetEntryBool}, {413, 0, &Condition_CounterpartKnowsOwner},
    {414, 0, &Condition_CounterpartMemoryOlder}, {416, 0, &Condition_OutsideAttackReach},
    {421, 0, &Condition_TargetIsNewVictim}, {485, 0, &Condition_NpcExtraInstance},
    {591, 0, &Condition_CounterpartHealthAbove}, {592, 0, &Condition_CounterpartHealthPercentAbove},
    {593, 0, &Condition_VictimHealthAbove}, {594, 0, &Condition_VictimHealthPercentAbove},
    {620, 0, &Condition_TargetDistanceAtLeast}, {621, 0, &Condition_TargetRiseAtLeast},
    {622, 0, &Condition_TargetAngleAtLeast}, {623, 0, &Condition_DamagerTargetsOwner},
    {624, 0, &Condition_TargetTargetsOwner}, {625, 0, &Condition_SeizeInProgress},
    {626, 0, &Condition_SeizeAttacker}, {627, 0, &Condition_CanSeizeNow},
    {628, 0, &Condition_CandidateSeizable}, {629, 0, &Condition_CandidateInSeize},
    {630, 0, &Condition_ElementSeizable}, {631, 0, &Condition_SeizeResult}, {632, 0, &Condition_SeizeResult},
    {633, 0, &Condition_SeizeResult}, {634, 0, &Condition_SeizeResult}, {635, 0, &Condition_SeizeResult},
    {636, 0, &Condition_SeizeDamageWouldKill}, {637, 0, &Condition_SeizeKilled},
    {638, 0, &Condition_SeizeKilledWithPartner}, {646, 0, &Condition_CandidateMoveUsable},
    {647, 0, &Condition_ElementMoveUsable}, {648, 0, &Condition_SeizeMoveIs},
    {649, 0, &Condition_OperandElementSeizable}, {650, 0, &Condition_ClearApproach},
    {675, 0, &Condition_SeizePartnerType},
};

// The order of the records is free, since they are looked up by id. An id must appear only once:
// the lookup stops at the first match, and a second record for the same id would be dropped
// without a compile error.
constexpr OnSetHandlerRecord kBaseOnSetHandlers[] = {
    {4, &SetLayerFlag},        {5, &ClearLayerFlag},          {9, &SetChannelFlag8},
    {26, &SetAnimSpeed},       {27, &SetAnimDuration},        {43, &SetAnimSpeedForDuration},
    {58, &SetLayerParameter1}, {59, &SetLayerParameter2},     {60, &SetLayerParameter3},
    {73, &SetMoveSetGoal},     {74, &SetClusterGoal},         {75, &SetStateGoal},
    {76, &SetOverlayGoal},     {77, &SetPortableGoal},        {78, &SetSecondPortableGoal},
    {94, &SetHealthMarker},    {339, &LevelOwner},            {534, &SetProxyWord1},
    {535, &SetProxyWord2},     {536, &SetProxyWord3},         {543, &SetHeld},
    {544, &SetRemoteHeld},     {634, &PlaySoundEntry},        {638, &PassText},
    {653, &StoreOnlyType54},
    // The counterpart's element index.
    {663, &SetCounterpartElement},
    // The shared-set on-set handlers of the proxy chain and the inventory flag byte.
    {567, &OnSet_ChainedProxyMaskBit2}, {602, &OnSet_InventoryFlagByte},
};

// The slots after the id run enter, continue, exit, update, as the melee attack's record shows,
// followed by two that are null throughout this table. Exit comes before update, which is easy to
// get wrong. Some records repeat a function on purpose of position: entry 335 has
// EntryEvents_Enter in both of its first two slots, and entry 278 has its reset in the first
// three. A null slot is copied as null and is not replaced by DoNothing.
constexpr StateHandlerRecord kBaseStateHandlers[] = {
    {156, &DamageEnter, nullptr, &DamageExit, &DamageUpdate, nullptr, nullptr},
    // The entry events and the melee attack.
    {335, &EntryEvents_Enter, &EntryEvents_Enter, &EntryEvents_Exit, nullptr, nullptr, nullptr},
    {kEntryMeleeAttack, &MeleeAttack_Enter, &MeleeAttack_Continue, &MeleeAttack_Exit, &MeleeAttack_Update, nullptr,
     nullptr},
    // The seize's attacker and defender.
    {kEntrySeizeAttacker, &Seize_Attacker_Enter, nullptr, &Seize_Attacker_Exit, &Seize_Attacker_Update, nullptr, nullptr},
    {kEntrySeizeDefender, &Seize_Defender_Enter, nullptr, &Seize_Defender_Exit, &Seize_Defender_Update, nullptr, nullptr},
    // The finisher's attacker and its multiplayer victim.
    {kEntryFinisher, &Finisher_Enter, &Finisher_Continue, &Finisher_Exit, &Finisher_Update, nullptr, nullptr},
    {kEntryMultiplayerFinisher, &MultiplayerFinisher_Enter, nullptr, &MultiplayerFinisher_Exit,
     &MultiplayerFinisher_Update, nullptr, nullptr},
    // The seize's detach.
    {kEntrySeizeDetach, nullptr, nullptr, &Seize_Detach_Exit, &Seize_Detach_Update, nullptr, nullptr},
    // The ground probe, the contact priority, the relayed events and the loaded-ammunition display.
    {96, &MoveToGround_Enter, nullptr, &MoveToGround_Exit, &MoveToGround_Update, nullptr, nullptr},
    {248, &ContactPriority_Enter, &ContactPriority_Continue, &ContactPriority_Exit, nullptr, nullptr, nullptr},
    {337, &RelayEvents_Enter, &RelayEvents_Enter, &RelayEvents_Exit, &RelayEvents_Update, nullptr, nullptr},
    {317, &ShowLoadedAmmo_Enter, nullptr, nullptr, nullptr, nullptr, nullptr},
    {318, &HideLoadedAmmo_Enter, nullptr, nullptr, nullptr, nullptr, nullptr},
    // The held weapon: fired once a run, aimed, used, drawn, held by the character.
    {278, &FireHeldWeapon_Reset, &FireHeldWeapon_Reset, &FireHeldWeapon_Reset, &FireHeldWeapon_Update, nullptr, nullptr},
    {279, &WeaponAimed_Enter, nullptr, &WeaponAimed_Exit, nullptr, nullptr, nullptr},
    {280, &WeaponUse_Enter, &WeaponUse_Enter, nullptr, nullptr, nullptr, nullptr},
    {281, &WeaponDraw_Enter, &WeaponDraw_Enter, nullptr, nullptr, nullptr, nullptr},
    {282, &WeaponHolder_Enter, nullptr, &WeaponHolder_Exit, nullptr, nullptr, nullptr},
};

// Id ranges of the base lists; the condition list leaves entries 263 and 419 without a
// condition handler.
constexpr int32_t kLastBaseCondition = 691;
// Each of these limits must be at least the highest id in its table. FilledList never asks for an
// id above the limit, so a record with on-set id 709 would compile and yet never reach the list.
constexpr int32_t kLastBaseOnSet = 708;
constexpr int32_t kLastBaseState = 355;
// These ids get no record at all, not even a filler, so a reader of the finished list never meets
// them.
constexpr int32_t kUnconditioned[] = {263, 419};

// Searches from the front and returns a pointer into the table itself. The cost of a linear search
// for each id falls on the compiler, because the lists are constexpr.
template <class Record, size_t N>
constexpr const Record* Specific(const Record (&list)[N], int32_t id) {
  for (const Record& r : list) {
    if (r.id == id) return &r;
  }
  // Null means that the id has no record of its own, which FilledList answers with a filler.
  return nullptr;
}

// Given to FilledList as the skip test of the condition list; the other two lists use NoSkip.
constexpr bool Unconditioned(int32_t id) {
  for (int32_t u : kUnconditioned) {
    if (u == id) return true;
  }
  return false;
}

// One record per id from 1 to `last` (a filler unless the id has its own), then the end.
template <class Record, int32_t Last, size_t N, class Make>
constexpr std::array<Record, Last + 1> FilledList(const Record (&specific)[N], Make make, bool (*skip)(int32_t)) {
  // Last + 1 places hold one record for each id plus the closing one. The braces zero every place
  // first, which constexpr evaluation needs and which also defines the places left over when ids
  // are skipped.
  std::array<Record, Last + 1> list{};
  size_t n = 0;
  for (int32_t id = 1; id <= Last; ++id) {
    // A skipped id does not advance n, so the records stay packed and a place no longer tells the
    // id. In the condition list id 262 is at index 261, but id 264 follows at index 262. Look
    // records up by their id field, never by index. The test comes before the lookup, so a skipped
    // id stays out even if the table has a record for it.
    if (skip(id)) continue;
    const Record* own = Specific(specific, id);
    // The whole record is copied, so a function's neighbours in the same record come along
    // unchanged, nulls included.
    list[n++] = own != nullptr ? *own : make(id);
  }
  // The closing record goes directly after the last one used, not at the end of the array. For the
  // conditions, 691 ids less 2 skipped give 689 records at indices 0 to 688, and the end is at
  // 689. It is made by the same filler function, so its pointers are set; only the id 0 marks the
  // end.
  list[n] = make(0);
  return list;
}

// Exists because FilledList calls its skip argument without a null test, so a list without gaps
// must still pass a function.
constexpr bool NoSkip(int32_t) { return false; }

// The record type and the last id are given explicitly since they cannot be deduced from the
// arguments; the table's length and the type of the lambda can.
constexpr auto kBaseConditions = FilledList<ConditionHandlerRecord, kLastBaseCondition>(
    kBaseConditionHandlers, [](int32_t id) { return ConditionHandlerRecord{id, 0, kDefault}; }, &Unconditioned);
// No id is skipped here, so the list is full: 708 records at indices 0 to 707 and the closing
// record at 708.
constexpr auto kBaseOnSets = FilledList<OnSetHandlerRecord, kLastBaseOnSet>(
    kBaseOnSetHandlers, [](int32_t id) { return OnSetHandlerRecord{id, kOnSetNothing}; }, &NoSkip);
// A filler state record has DoNothing in all six slots, whereas a record from the table may have
// null in some. Code that calls through this list therefore has to allow for both forms.
constexpr auto kBaseStates = FilledList<StateHandlerRecord, kLastBaseState>(
    kBaseStateHandlers,
    [](int32_t id) {
      return StateHandlerRecord{id, kStateNothing, kStateNothing, kStateNothing, kStateNothing, kStateNothing, kStateNothing};
    },
    &NoSkip);

}  // namespace

// The three arrays are constants with static storage, so the returned pointers stay valid for the
// whole run and the caller must not free them. The length is not passed on; the record of id 0 is
// the only mark of the end.
const ConditionHandlerRecord* BaseConditionHandlers() { return kBaseConditions.data(); }
const OnSetHandlerRecord* BaseOnSetHandlers() { return kBaseOnSets.data(); }
const StateHandlerRecord* BaseStateHandlers() { return kBaseStates.data(); }

// Ties the enum to the number of player controller sets. GetHandlerSetLists passes the enum's
// number straight on as an index, so adding a set on one side only has to stop the build.
static_assert(static_cast<uint32_t>(HandlerSet::kCount) == kPlayerControllerSets);

// The set is not range-checked here. kCount is a count and not a set, so it must not be passed.
const HandlerSetLists& GetHandlerSetLists(HandlerSet set) { return PlayerHandlerLists(static_cast<uint32_t>(set)); }

}  // namespace zyn
