// The fire's event table, row by row: each cell's transitions, stimuli and next state, every
// empty cell changing nothing, and event or state numbers outside the table left alone.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/components/fire/FireEventTable.h"
#include "tests/game/components/fire/FireFixture.h"

namespace fire_test {
namespace {

using Heard = std::vector<std::string>;

// One expected row: event arriving in state leads to next, with heard as the exact log. Logs are
// compared as whole vectors, so the order of lines matters too.
struct Cell {
  int32_t state;
  int32_t event;
  int32_t next;
  Heard heard;
};

const Heard kIgnite = {"T44", "S40000"};
const Heard kNotice = {"S400000"};
const Heard kBurnOut = {"T46", "S200000"};
const Heard kExtinguish = {"T47", "S100000"};
const Heard kDouse = {"T48", "S80000"};
const Heard kHeat = {"T50"};
const Heard kNothing = {};

// Pairs not listed are expected to do nothing. Some rows are heard without a change of state, such
// as {0, 2, 0}, and {1, 4, 3} goes straight past state 2, giving the ignite lines and the notice
// together. The static vector is built once and never changed, so pointers to its cells stay
// valid.
const std::vector<Cell>& Cells() {
  static const std::vector<Cell> cells = {
      {0, 0, 1, kHeat},     {0, 1, 1, kNothing},  {0, 2, 0, kIgnite},  {0, 8, 0, {"S80000"}},
      {1, 2, 2, kIgnite},   {1, 3, 2, kIgnite},   {1, 4, 3, {"T44", "S40000", "S400000"}},
      {1, 6, 4, kBurnOut},  {1, 8, 7, kDouse},    {1, 10, 0, kExtinguish},
      {2, 4, 3, kNotice},   {2, 6, 4, kBurnOut},  {2, 8, 7, kDouse},   {2, 10, 0, kExtinguish},
      {3, 4, 3, kNotice},   {3, 6, 4, kBurnOut},  {3, 8, 7, kDouse},   {3, 10, 0, kExtinguish},
      {4, 0, 2, kIgnite},   {4, 1, 2, kIgnite},   {4, 2, 2, kIgnite},  {4, 4, 4, kNotice},
      {4, 6, 5, kBurnOut},  {4, 7, 6, kExtinguish}, {4, 8, 5, kDouse}, {4, 9, 6, kNothing},
      {4, 10, 5, kExtinguish},
      {5, 0, 1, kHeat},     {5, 1, 1, kNothing},  {5, 6, 6, kBurnOut}, {5, 7, 6, kExtinguish},
      {5, 8, 8, kDouse},    {5, 9, 8, kDouse},    {5, 10, 6, kExtinguish},
      {6, 0, 1, kHeat},     {6, 1, 1, kNothing},  {6, 8, 8, kDouse},   {6, 9, 8, kDouse},
      {7, 9, 8, kNothing},  {7, 10, 8, kExtinguish},
  };
  return cells;
}

TEST(FireEventTable, EveryCellDoesWhatItsRowSaysAndEmptyCellsNothing) {
  std::map<std::pair<int32_t, int32_t>, const Cell*> byCell;
  for (const Cell& cell : Cells()) byCell[{cell.state, cell.event}] = &cell;
  FireScene scene;
  zyn::GameFlammableState& fire = FireScene::Fire(scene.Object(20, {0, 0, 0, 0}, Burnable(10.0f, 5.0f, 4.0f)));
  for (int32_t state = 0; state < zyn::FireStateNumber::kCount; ++state) {
    for (int32_t event = 0; event < zyn::FireEvent::kCount; ++event) {
      // Reset must come before the state is forced, since it sets the state itself. It also keeps
      // fuel and intensity from carrying over between cells, and Take then drops whatever the
      // preparation logged.
      fire.Reset();
      fire.Record().fireState = state;
      scene.Take();
      fire.HandleEvent(event, false);
      const auto found = byCell.find({state, event});
      // Expectations are layered: stay put in silence, then the reset-pending exception, then a
      // listed row, which replaces both.
      Cell expected = {state, event, state, kNothing};
      if (state == zyn::FireStateNumber::kResetPending) expected.next = zyn::FireStateNumber::kCold;
      if (found != byCell.end()) expected = *found->second;
      EXPECT_EQ(fire.Record().fireState, expected.next) << "state " << state << " event " << event;
      EXPECT_EQ(scene.Take(), expected.heard) << "state " << state << " event " << event;
    }
  }
}

TEST(FireEventTable, AResetPendingFireOnlyResets) {
  FireScene scene;
  zyn::GameFlammableState& fire = FireScene::Fire(scene.Object(20, {0, 0, 0, 0}, Burnable(10.0f, 5.0f, 4.0f)));
  fire.Record().fireState = zyn::FireStateNumber::kResetPending;
  // Fuel and intensity are spoiled on purpose, so finding 10 and 5 again, the first two Burnable
  // arguments, shows that the reset restored them from the data.
  fire.Record().fuel = 1.0f;
  fire.Record().intensity = -3.0f;
  fire.HandleEvent(zyn::FireEvent::kIgnite, false);
  EXPECT_EQ(fire.Record().fireState, 0);
  EXPECT_EQ(fire.Record().fuel, 10.0f);
  EXPECT_EQ(fire.Record().intensity, 5.0f);
}

TEST(FireEventTable, NumbersOutsideTheTableChangeNothing) {
  FireScene scene;
  zyn::GameFlammableState& fire = FireScene::Fire(scene.Object(20, {0, 0, 0, 0}, Burnable(10.0f, 5.0f, 4.0f)));
  scene.Take();
  // The values sit just below the table, just past its last event, and at the integer extremes,
  // where careless index arithmetic would overflow.
  for (const int32_t event : {-1, 11, 99, INT32_MIN, INT32_MAX}) {
    fire.HandleEvent(event, false);
    fire.HandleEvent(event, true);
    fire.ApplyNetworkState(3, event);
  }
  // Event 4 is valid here, so the state number alone must cause the call to be ignored.
  fire.ApplyNetworkState(-1, 4);
  fire.ApplyNetworkState(10, 4);
  // Writing the record directly gets round the check on network states, so HandleEvent has to cope
  // with the bad row by itself.
  fire.Record().fireState = 12;  // not a fire state: no row
  fire.HandleEvent(zyn::FireEvent::kIgnite, false);
  EXPECT_EQ(fire.Record().fireState, 12);
  fire.Record().fireState = 0;
  // This one check covers every call above: none of them may have logged a line.
  EXPECT_TRUE(scene.Take().empty());
  // A lookup outside the table yields a harmless cell with no actions that keeps the state, so
  // callers need no range check of their own.
  const zyn::FireEventCell outside = zyn::LookUpFireEvent(10, 0);
  EXPECT_EQ(outside.actions, 0);
  EXPECT_EQ(outside.next, zyn::kFireStateStays);
}

TEST(FireEventTable, TheNetworkSetsThePreviousStateThenAppliesItsEvent) {
  FireScene scene;
  zyn::GameFlammableState& fire = FireScene::Fire(scene.Object(20, {0, 0, 0, 0}, Burnable(10.0f, 5.0f, 4.0f)));
  scene.Take();
  // The local state is 0, where this event has no row. Reaching 3 with only the notice shows that
  // state 2 was set first and row {2, 4} then applied.
  fire.ApplyNetworkState(2, zyn::FireEvent::kIgnite);
  EXPECT_EQ(fire.Record().fireState, 3);
  EXPECT_EQ(scene.Take(), kNotice);
  // If it were applied again, row {1, 3} would take the fire back to state 2.
  fire.ApplyNetworkState(1, 3);  // the event number equals the local state: already applied
  EXPECT_EQ(fire.Record().fireState, 3);
}

}  // namespace
}  // namespace fire_test
