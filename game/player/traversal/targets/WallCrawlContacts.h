#pragma once
// Whether her limbs hold a wall she may crawl on: the four limb probes and the two extra ones
// of her object family, read as wall contacts. 0 no usable contact, 1 a contact (her wall
// surface becomes it) that is not yet a hold, 2 all four limbs on a wall steep enough, at a
// vertical speed within the window, high enough above the ground: she may take the crawl.
//
//   Condition(162, &zyn::WallCrawl_CanAttachByContacts)   // the classification is 2
//   Condition(188, &zyn::WallCrawl_HasContactsOnly)       // the classification is 1

#include <cstdint>

namespace zyn {

class Player;
class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;

/// Answers of the classification.
inline constexpr int32_t kLimbContactsNone = 0, kLimbContactsSome = 1, kLimbContactsHold = 2;

namespace WallCrawl {

/// Her body velocity's z (world frame) lies in [g x tuning byte 2503, -g x tuning byte 2502]
/// with g the gravity per frame: falling no faster, rising no faster than those frames of it.
bool VerticalSpeedInWindow(const Player& player);

/// The classification. A probe counts when its element exists, hit within the distance limit
/// and is not marked 0x800; the extra probes only on a wall steep enough. Unless all four limb
/// probes count, a diagonal pair with the other two at least hitting makes all four; else of
/// both extra probes only the one facing her less squarely is kept (the first on a tie).
/// Contacts overwrite her wall surface normal (their normals' sum, normalised) and point
/// (their points' mean at her crawl reference bone's height).
int32_t ClassifyLimbContacts(Player& player);

}  // namespace WallCrawl

/// Conditions 162 and 188 of controller 0: the classification, once per check, is 2 (1).
bool WallCrawl_CanAttachByContacts(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond);
bool WallCrawl_HasContactsOnly(StateControl* ctx, StateControlConditionCache* cache,
                               const StateControlCondition* cond);

}  // namespace zyn
