#pragma once
// The condition handlers of the player's status (group 16 of her condition lists): whether
// she moves in combat mode, is in cover, carries or selects an item, slid or fell against
// geometry a moment ago, has an opponent to finish, shows a HUD element, and what her other
// controllers decided. Each reads its selector and negate flag from the condition record;
// the lists of PlayerHandlerLists.cpp bind them to their entries.
//
//   constexpr zyn::ConditionHandlerRecord kRecord{215, 16, &zyn::Condition_InCover};

#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

// Her flags, cover, combat, HUD and controllers (StatusConditions.cpp).
/// Entries 342.
bool Condition_PersistentFlag(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 186.
bool Condition_HudElement19(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 187.
bool Condition_HudTimerActive(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 216.
bool Condition_HealthLinkInjured(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
/// Entries 153.
bool Condition_CombatMovementEdge(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
/// Entries 567.
bool Condition_AdrenalineState2(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond);
/// Entries 568.
bool Condition_AdrenalineState1(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond);
/// Entries 214.
bool Condition_HasFinisherTarget(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
/// Entries 215.
bool Condition_InCover(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 166.
bool Condition_StateFlag3Edge(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 171.
bool Condition_CombatFlag11(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 172.
bool Condition_CombatTimerDone(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 173.
bool Condition_ThrowTimerDone(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 189.
bool Condition_MoveInputFlag(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 150.
bool Condition_LinkedProjectileLost(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond);
/// Entries 178.
bool Condition_Property632(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 179.
bool Condition_Property633(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 177.
bool Condition_Property612(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 167.
bool Condition_PlayerStatusByte1(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
/// Entries 570.
bool Condition_PlayerStatusByte2(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
/// Entries 190.
bool Condition_Entry105ValueAtLeast(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond);
/// Entries 191.
bool Condition_NotHosting(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 168.
bool Condition_AlwaysSelector0(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 192.
bool Condition_Entry392Edge(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 575.
bool Condition_AlwaysTrueEdge(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 572, 463.
bool Condition_AlwaysFalseEdge(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 212.
bool Condition_QueryAnswer384(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 344.
bool Condition_TrackedHandleLive(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
/// Entries 182-185.
bool Condition_DamageSource(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

// Her inventory (StatusInventoryConditions.cpp).
/// Entries 154.
bool Condition_SlotItemNotWeapon(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
/// Entries 564.
bool Condition_SlotChanging(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 565.
bool Condition_SlotChangedNow(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 576.
bool Condition_ItemType3(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 571.
bool Condition_InventoryTimerDone(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
/// Entries 573.
bool Condition_CanFireCurrent(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 577.
bool Condition_WeaponTypeInRange(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);

// Her contacts, slides, probes and the work-area bytes (StatusContactConditions.cpp).
/// Entries 202.
bool Condition_NearlyStill(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 159: the balance record's off-balance flag.
bool Condition_OffBalance(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 195.
bool Condition_BodyAgainstNormal(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
/// Entries 163.
bool Condition_ProbeAhead(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 156.
bool Condition_SlopeSlide(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 165.
bool Condition_RecentSlide(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 157.
bool Condition_FrameCounterSign(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond);
/// Entries 158.
bool Condition_WorkByte1(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 155.
bool Condition_WorkByte2(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 174.
bool Condition_Entry338Byte(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 204, 205, 207.
bool Condition_ContactCounters(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 206.
bool Condition_WallCrawlByte(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 208.
bool Condition_LedgePromptByte(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 139-143.
bool Condition_ProbeFlags(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 145.
bool Condition_ProbeValueA(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 146.
bool Condition_ProbeValueB(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 203.
bool Condition_NotSinking(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 160.
bool Condition_RecentGravityHit(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond);
/// Entries 194.
bool Condition_ContactNormalSet(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond);
/// Entries 161.
bool Condition_GravityTransitionAge(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond);

}  // namespace zyn
