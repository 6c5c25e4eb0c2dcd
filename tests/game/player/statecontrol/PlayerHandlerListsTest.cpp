// The player controller sets against the registry of what each binds: every {entry, role}
// of the registry has its record in the set's list, with the provider named when one is
// missing; each list ends with its end record. Handlers built later add their rows here.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "game/player/statecontrol/StateControl.h"

namespace player_handler_lists_test {

// The first six values double as indexes into the handler array that Binds builds, so their order
// must match it. On-set and condition bindings live in lists of their own and are told apart
// before any indexing; a new activity role has to go in front of them.
enum class Role { kEnter, kContinue, kExit, kUpdate, kPreEnter, kPreContinue, kOnSet, kCondition };

// One expected binding. The provider plays no part in the lookup; it is printed on failure to show
// where the missing handler belongs.
struct Binding {
  uint32_t controller;
  int32_t entry;
  Role role;
  const char* provider;  ///< what builds the handler
};

// The four roles bound by an activity that has no pre-enter or pre-continue handler.
constexpr Role kRunning[] = {Role::kEnter, Role::kContinue, Role::kExit, Role::kUpdate};

// The registry: controllers 2 and 3 in full, as the owner defines them; what controllers 0
// and 1 bind of the handlers built so far.
std::vector<Binding> Registry() {
  // The order of the rows affects only the order in which failures are printed. An entry may occur
  // more than once under different roles, and the same number under two controllers means two
  // separate bindings.
  std::vector<Binding> rows;
  for (int32_t e : {16, 445, 414, 419, 421, 429, 428, 463, 474, 418, 423, 464, 466, 431, 497, 54, 15})
    rows.push_back({0, e, Role::kOnSet, "combat and camera flags"});
  for (int32_t e : {636, 401, 402, 488, 399, 377, 378, 379, 391, 381, 382, 388, 412, 413, 396, 397})
    rows.push_back({0, e, Role::kOnSet, "interface properties"});
  for (int32_t e : {537, 542, 572, 569, 570, 541, 568, 250, 251})
    rows.push_back({0, e, Role::kOnSet, "gravity properties"});
  for (int32_t e : {252, 565, 558, 590, 594, 591, 8, 345, 347, 589, 380, 487})
    rows.push_back({0, e, Role::kOnSet, "motion properties"});
  // Controller 1 binds just these two of the motion properties, so they appear once for each
  // controller.
  for (int32_t e : {345, 347}) rows.push_back({1, e, Role::kOnSet, "motion properties"});
  for (int32_t e : {229, 330, 339, 319, 320, 321, 324, 325, 326, 331, 322, 323, 215, 214})
    rows.push_back({0, e, Role::kOnSet, "facing and movement goal properties"});
  for (int32_t e : {11, 17, 61, 87, 6, 7, 71, 72, 104, 154, 123, 133, 96, 97, 98, 85, 86, 88, 89, 90, 91, 156, 157, 158, 162, 700, 226, 222, 225,
                    120, 121, 136, 169, 248, 384, 244, 220, 224, 427})
    rows.push_back({0, e, Role::kOnSet, "layer, limb-lock and target properties"});
  for (int32_t e : {87, 72, 17, 61}) rows.push_back({1, e, Role::kOnSet, "layer, limb-lock and target properties"});
  rows.push_back({0, 141, Role::kOnSet, "ground attach"});
  rows.push_back({0, 593, Role::kOnSet, "cloth configuration"});
  for (uint32_t c : {0u, 1u}) {
    for (int32_t e : {599, 600, 601, 603, 609}) rows.push_back({c, e, Role::kOnSet, "inventory properties"});
  }
  for (int32_t e : {605, 606}) rows.push_back({1, e, Role::kOnSet, "inventory properties"});
  for (Role r : {Role::kExit, Role::kUpdate}) rows.push_back({0, 182, r, "finisher icon"});
  for (Role r : {Role::kExit, Role::kUpdate}) rows.push_back({0, 353, r, "rope prompt"});
  for (Role r : {Role::kEnter, Role::kContinue, Role::kExit}) rows.push_back({0, 354, r, "HUD layer flag"});
  // Two entries with six roles each, twelve rows. Entry 347 is also an on-set row of controller 0
  // above; the two do not clash, because activities and on-set handlers are looked up in different
  // lists.
  for (int32_t e : {62, 347}) {
    for (Role r : {Role::kEnter, Role::kContinue, Role::kExit, Role::kUpdate, Role::kPreEnter, Role::kPreContinue})
      rows.push_back({0, e, r, "ledge-grab link tracking"});
  }
  for (Role r : {Role::kExit, Role::kUpdate}) rows.push_back({0, 64, r, "projection along the secondary link"});
  rows.push_back({0, 88, Role::kPreEnter, "grab link copy"});
  for (Role r : {Role::kPreEnter, Role::kPreContinue}) rows.push_back({0, 355, r, "grab link replication"});
  // The range covers 30 entries and 527 is left out, which makes 29 rows.
  for (int32_t e = 504; e <= 533; ++e) {
    if (e != 527) rows.push_back({0, e, Role::kOnSet, "state camera record"});
  }
  for (int32_t e : {16, 608, 445, 414, 419, 455, 460, 421, 429, 463, 418, 423, 464, 466, 497, 15})
    rows.push_back({1, e, Role::kOnSet, "combat and camera flags"});
  // Controller 2's rows are complete and add up to the counts checked further down: activities 177
  // and 178 make 2 records, the on-set rows 3 + 4 = 7, and the conditions 13. Roles of one entry
  // share a record, so 177's four rows count once.
  for (Role r : kRunning) rows.push_back({2, 177, r, "camera-side activity"});
  rows.push_back({2, 178, Role::kUpdate, "camera-side activity"});
  for (int32_t e : {419, 433, 434}) rows.push_back({2, e, Role::kOnSet, "camera and combat flags"});
  for (int32_t e : {432, 435, 437, 444}) rows.push_back({2, e, Role::kOnSet, "stored property"});
  for (int32_t e : {31, 153, 166, 349, 350, 366, 367, 372, 377, 468, 547, 548, 549})
    rows.push_back({2, e, Role::kCondition, "player conditions"});
  // A handler that does nothing still has to be bound: a null in any of the four roles counts as
  // missing. Controller 3 has the activities 336, 181, 180 and 98, so 4 records, then 1 + 5 = 6
  // on-set records and 33 conditions.
  for (Role r : kRunning) rows.push_back({3, 336, r, "does nothing"});
  for (Role r : {Role::kEnter, Role::kContinue, Role::kExit}) rows.push_back({3, 181, r, "follower activity"});
  rows.push_back({3, 180, Role::kUpdate, "follower activity"});
  rows.push_back({3, 98, Role::kEnter, "limb-lock activity"});
  rows.push_back({3, 439, Role::kOnSet, "shoulder camera variable"});
  for (int32_t e : {438, 440, 442, 443, 449}) rows.push_back({3, e, Role::kOnSet, "stored property"});
  for (int32_t e : {31, 91, 150, 153, 166, 231, 324, 325, 326, 329, 330, 358, 359, 360, 361, 362, 364, 376, 467, 472,
                    547, 548, 549, 558, 564, 615, 616, 617, 618, 619, 643, 644, 673})
    rows.push_back({3, e, Role::kCondition, "player conditions"});
  for (uint32_t c : {0u, 1u}) rows.push_back({c, 343, Role::kCondition, "variable conditions"});
  for (int32_t e : {209, 210}) rows.push_back({0, e, Role::kCondition, "cover step-back"});
  rows.push_back({1, 296, Role::kEnter, "chosen inventory item"});
  // The weapon activities.
  for (uint32_t c : {0u, 1u}) {
    for (int32_t e : {292, 293, 299, 300, 309}) rows.push_back({c, e, Role::kEnter, "weapon activities"});
    // Entries 299 and 300 are in the enter row as well. Both handlers must sit in one record,
    // since the lookup stops at the first record with the entry's number.
    for (int32_t e : {297, 298, 299, 300, 303}) rows.push_back({c, e, Role::kExit, "weapon activities"});
  }
  rows.push_back({0, 302, Role::kEnter, "weapon activities"});
  for (int32_t e : {295, 307, 321}) rows.push_back({1, e, Role::kEnter, "weapon activities"});
  rows.push_back({1, 289, Role::kUpdate, "weapon activities"});
  for (uint32_t c : {0u, 1u}) {
    for (int32_t e : {314, 315, 316, 319, 320}) rows.push_back({c, e, Role::kEnter, "weapon activities"});
  }
  for (int32_t e : {176, 286, 287, 290, 291, 294, 308, 311, 312, 324, 325})
    rows.push_back({1, e, Role::kEnter, "weapon activities"});
  // Entry 291 also has an enter row for controller 1, so its record needs both enter and update.
  for (int32_t e : {288, 291, 301}) rows.push_back({1, e, Role::kUpdate, "weapon activities"});
  // The carried-object conditions and the interaction exit.
  for (uint32_t c : {0u, 1u}) {
    for (int32_t e : {532, 533, 536, 538, 539, 540}) rows.push_back({c, e, Role::kCondition, "carried-object conditions"});
  }
  rows.push_back({0, 273, Role::kExit, "interaction exit"});
  return rows;
}

// Picks the list by role, walks it to the record with id 0 and answers from the first record with
// the entry's number. A record whose handler is null gives false, just like no record at all.
// Since id 0 ends the walk, entry 0 cannot be looked up.
bool Binds(const zyn::HandlerSetLists& lists, int32_t entry, Role role) {
  if (role == Role::kOnSet) {
    for (const zyn::OnSetHandlerRecord* r = lists.onSets; r->id != 0; ++r)
      if (r->id == entry) return r->onSet != nullptr;
    return false;
  }
  if (role == Role::kCondition) {
    for (const zyn::ConditionHandlerRecord* r = lists.conditions; r->id != 0; ++r)
      if (r->id == entry) return r->condition != nullptr;
    return false;
  }
  for (const zyn::StateHandlerRecord* r = lists.states; r->id != 0; ++r) {
    if (r->id != entry) continue;
    // Laid out in the order of Role, with resume standing in the place of kContinue: kUpdate is 3
    // and picks r->update. Reordering either side would check the wrong handler without a compile
    // error.
    const zyn::StateHandler roles[] = {r->enter, r->resume, r->exit, r->update, r->preEnter, r->preContinue};
    return roles[static_cast<int>(role)] != nullptr;
  }
  return false;
}

// Works in one direction: it finds registered bindings that the lists lack, but not records that
// the registry lacks. The expectation does not stop the test, so one run names all the missing
// bindings.
TEST(PlayerHandlerLists, EveryRegisteredBindingHasItsRecord) {
  for (const Binding& b : Registry()) {
    EXPECT_TRUE(Binds(zyn::PlayerHandlerLists(b.controller), b.entry, b.role))
        << "controller " << b.controller << " misses entry " << b.entry << " role " << static_cast<int>(b.role)
        << " (" << b.provider << ")";
  }
}

// Closes the other direction for the two controllers whose registry rows are complete: a record
// added to a list without a registry row changes a count here.
TEST(PlayerHandlerLists, ControllersTwoAndThreeHoldTheirSetsRecordCounts) {
  const zyn::HandlerRecordCounts two = zyn::CountHandlerRecords(zyn::PlayerHandlerLists(2));
  const zyn::HandlerRecordCounts three = zyn::CountHandlerRecords(zyn::PlayerHandlerLists(3));
  EXPECT_EQ(two.states, 2u);
  EXPECT_EQ(two.onSets, 7u);
  EXPECT_EQ(two.conditions, 13u);
  EXPECT_EQ(three.states, 4u);
  EXPECT_EQ(three.onSets, 6u);
  EXPECT_EQ(three.conditions, 33u);
}

// Controller 0's activity list ends with DoNothing in all six roles, 1-3 in the first four.
TEST(PlayerHandlerLists, EachListEndsWithItsEndRecord) {
  for (uint32_t set = 0; set < zyn::kPlayerControllerSets; ++set) {
    const zyn::HandlerSetLists& lists = zyn::PlayerHandlerLists(set);
    const zyn::HandlerRecordCounts n = zyn::CountHandlerRecords(lists);
    // The count leaves out the end record, so used as an index it lands exactly on it. The same
    // holds for the condition and on-set lists below.
    const zyn::StateHandlerRecord& end = lists.states[n.states];
    EXPECT_EQ(lists.conditions[n.conditions].condition, &zyn::StateControl::DefaultCondition) << set;
    // DoNothing is compared under two handler types, so the cast states which signature is meant.
    EXPECT_EQ(lists.onSets[n.onSets].onSet, static_cast<zyn::OnSetHandler>(&zyn::DoNothing)) << set;
    EXPECT_EQ(end.enter, static_cast<zyn::StateHandler>(&zyn::DoNothing)) << set;
    EXPECT_EQ(end.update, static_cast<zyn::StateHandler>(&zyn::DoNothing)) << set;
    // Compares two truths: for set 0 the handler must be present, for the other sets it must be
    // null.
    EXPECT_EQ(end.preEnter == nullptr, set != 0) << set;
    EXPECT_EQ(end.preContinue == nullptr, set != 0) << set;
  }
}

}  // namespace player_handler_lists_test
