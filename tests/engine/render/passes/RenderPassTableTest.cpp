/*
 * Checks how passes are registered, ordered, sorted and executed, and how drawables reach them
 * through lists. A typical test registers passes first, then creates lists in the fixture's arena,
 * adds drawables by pass mask, and sorts or executes. One DrawLog links the helpers: the callbacks
 * store the pass id before a pass draws, and the drawables prefix their lines with it, so one list
 * of strings shows pass order, draw order and hand-ons. Drawables live on each test's stack, so
 * lists must not be executed after the test body. The last test drives the same operations through
 * a device.
 */
#include "engine/render/passes/RenderPassTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/core/memory/LinearArena.h"
#include "engine/render/device/HeldObjectTable.h"
#include "engine/render/passes/ExecuteRenderPassesDrawable.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderDrawable.h"
#include "engine/render/passes/RenderPassCallback.h"
#include "tests/support/TestRenderDevice.h"

namespace zyn {
namespace {

constexpr uint32_t kArenaBytes = 0x10000;

// Records each draw as "<pass>:<id>", with a '+' when a previous drawable was handed on.
struct DrawLog {
  std::vector<std::string> lines;
  uint32_t currentPass = 0;
};

// The constructor fills the base class fields that sorting reads, so a test can place a drawable
// by its type, depth and tie-break alone. The default type 0 is the one the fixture registers.
class LoggedDrawable : public IRenderDrawable {
 public:
  LoggedDrawable(DrawLog* log, int id, uint16_t drawType = 0, float sort = 0.0f, uint16_t tieBreak = 0)
      : log_(log), id_(id) {
    type = drawType;
    sortValue = sort;
    order = tieBreak;
  }
  void Draw(uint32_t /*functionSet*/, IRenderDrawable* previous) override {
    // The previous drawable is only tested for null. Drawable 2 in pass 1 gives "1:2+" when it
    // follows one that was handed on, and "1:2" otherwise.
    log_->lines.push_back(std::to_string(log_->currentPass) + ":" + std::to_string(id_) + (previous ? "+" : ""));
  }
  int Id() const { return id_; }

 private:
  DrawLog* log_;
  int id_;
};

// A second class, for the orders and hand-ons that tell classes apart.
class OtherDrawable : public LoggedDrawable {
 public:
  using LoggedDrawable::LoggedDrawable;
};

// Notes which pass is drawing, can refuse passes and records what it was told.
class RecordingCallbacks : public IRenderPassCallback {
 public:
  explicit RecordingCallbacks(DrawLog* log) : log_(log) {}
  bool PreRender(CommonRenderDevice*, uint32_t passId, uint32_t drawableCount, uint32_t executedMask) override {
    // This has to be stored before the pass draws, since the drawables are not told their pass id
    // and read it from the log.
    log_->currentPass = passId;
    calls.push_back("pre " + std::to_string(passId) + " n" + std::to_string(drawableCount) + " x" +
                    std::to_string(executedMask));
    // The shift binds tighter than the mask, so this tests bit passId: with refused = 4, pass 2
    // gives 4 >> 2 & 1 = 1 and is refused. The call is recorded above either way.
    return (refused >> passId & 1u) == 0;
  }
  void PostRender(CommonRenderDevice*, uint32_t passId) override { calls.push_back("post " + std::to_string(passId)); }

  uint32_t refused = 0;
  std::vector<std::string> calls;

 private:
  DrawLog* log_;
};

// Writes into a list shared with its siblings, so the order of several finishes, and of draws
// logged to the same list, can be compared.
class HeldRecord : public HeldObject {
 public:
  HeldRecord(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  void Finish() override { log_->push_back("finish " + name_); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

class RenderPassTableTest : public testing::Test {
 protected:
  // One drawable type is registered up front, so type 0 exists in each fixture test. Tests that
  // need more types therefore begin counting at 1.
  RenderPassTableTest() : arena_(kArenaBytes, 0, 0, nullptr, "passes", 0) {
    table_.Init();
    table_.RegisterDrawableType();
  }

  // Uses function set 0 and lets the id search start at 0, so on a fresh table successive calls
  // return 0, 1, 2 and so on. A failed registration is reported but does not stop the test.
  int32_t Register(uint32_t order, uint32_t sortMode = RenderPassTable::kUnsorted, uint32_t kind = 0) {
    const int32_t id = table_.RegisterPass(kind, order, sortMode, 0, 0);
    EXPECT_GE(id, 0);
    return id;
  }
  // Every pass gets the callbacks, so the log knows which pass draws.
  PassDrawableLists* Lists(uint32_t mask, uint32_t kind = 0) {
    // The callbacks are set for every pass id, registered or not, which spares the tests from
    // listing their passes twice.
    for (uint32_t pass = 0; pass < RenderPassTable::kPassCount; ++pass) table_.SetPassCallbacks(pass, &callbacks_);
    return table_.CreateLists(kind, mask, &arena_);
  }
  // Runs the lists' own kind and full mask, with no device and no done bits to wait for. The
  // result is the mask of passes that ran, without those refused by PreRender.
  uint32_t Execute(PassDrawableLists* lists, HeldObjectTable* held = nullptr) {
    return table_.ExecutePasses(lists->kind, lists, nullptr, held, lists->mask, false, false, nullptr);
  }
  // Sorts the bucket in place and then follows its node chain. The cast to LoggedDrawable holds
  // only while tests put that class, or one derived from it, into the bucket.
  std::vector<int> SortedIds(PassDrawableLists* lists, uint32_t pass) {
    table_.SortBucket(lists->BucketOf(pass), pass);
    std::vector<int> ids;
    for (PassNode* node = lists->BucketOf(pass).head; node; node = node->next)
      ids.push_back(static_cast<LoggedDrawable*>(node->drawable)->Id());
    return ids;
  }

  LinearArena arena_;
  RenderPassTable table_;
  DrawLog log_;
  RecordingCallbacks callbacks_{&log_};
};

std::vector<int> OrderList(const RenderPassTable& table, uint32_t kind) {
  std::vector<int> ids;
  // The table ends the list with -1, which is why the ids are signed bytes and the loop needs no
  // count.
  for (const int8_t* id = table.GetOrderList(kind); *id != -1; ++id) ids.push_back(*id);
  return ids;
}

TEST_F(RenderPassTableTest, TheBackEndsPassesRunInTheirOrderColumn) {
  struct Row {
    uint32_t id, kind, order, sortMode, functionSet;
  };
  // The rows are deliberately not sorted by their order column. Id 15 is registered last, but its
  // order 0x1400 falls between 0x1000 and 0x1800, so it has to come second in the list.
  const Row rows[] = {{0, 0, 0x1000, 1, 1},  {1, 0, 0x2000, 1, 4},  {9, 0, 0x3500, 0, 5},  {11, 0, 0x37FF, 0, 11},
                      {10, 0, 0x3800, 0, 5}, {3, 0, 0x4000, 0, 5},  {4, 0, 0x5000, 0, 7},  {5, 0, 0x7000, 0, 6},
                      {6, 0, 0x6000, 1, 8},  {7, 2, 0x8000, 1, 2},  {12, 0, 0x1800, 1, 10}, {13, 0, 0x1900, 2, 10},
                      {8, 0, 0x1850, 2, 5},  {14, 0, 0x1950, 2, 5}, {15, 0, 0x1400, 1, 1}};
  table_.Init();
  for (const Row& row : rows) {
    // The row's id is passed as the start of the id search. Each of these ids is still free at its
    // turn, so it is returned unchanged.
    EXPECT_EQ(table_.RegisterPass(row.kind, row.order, row.sortMode, row.functionSet, row.id), int32_t(row.id));
  }
  EXPECT_EQ(OrderList(table_, 0), (std::vector<int>{0, 15, 12, 8, 13, 14, 1, 9, 11, 10, 3, 4, 6, 5}));
  EXPECT_EQ(OrderList(table_, 2), (std::vector<int>{7}));
  EXPECT_EQ(table_.GetKindMask(2), 1u << 7);
  // These are exactly the rows with sort mode 0. Id 6 lies between 4 and 5 in the order list but
  // has mode 1, so its bit is absent.
  EXPECT_EQ(table_.GetPlacementSortMask(), (1u << 9) | (1u << 11) | (1u << 10) | (1u << 3) | (1u << 4) | (1u << 5));
}

TEST_F(RenderPassTableTest, EqualOrdersRunInRegistrationOrderAndMovesKeepTheRule) {
  const int32_t a = Register(0x100);
  const int32_t b = Register(0x100);
  const int32_t c = Register(0x080);
  // Pass c is registered last but has the lower order 0x080, so it leads. Passes a and b tie at
  // 0x100 and keep the order of their registration.
  EXPECT_EQ(OrderList(table_, 0), (std::vector<int>{c, a, b}));
  table_.SetPassOrder(c, 0x100);  // re-inserted after the passes of equal order
  EXPECT_EQ(OrderList(table_, 0), (std::vector<int>{a, b, c}));
  table_.UnregisterPass(a);
  EXPECT_EQ(OrderList(table_, 0), (std::vector<int>{b, c}));
  EXPECT_FALSE(table_.IsActive(a));
  EXPECT_EQ(table_.GetKindMask(0), (1u << b) | (1u << c));
  EXPECT_EQ(Register(0x100), a);  // the freed id is the first inactive one again
}

TEST_F(RenderPassTableTest, RegistrationRefusesWhenFullOrOutOfRange) {
  // Valid ids are 0 to 31, so a search that starts at 32 has nothing to look at.
  EXPECT_EQ(table_.RegisterPass(0, 1, 0, 0, 32), -1);
  EXPECT_EQ(table_.RegisterPass(3, 1, 0, 0, 0), -1);   // no such kind
  EXPECT_EQ(table_.RegisterPass(0, 1, 0, 20, 0), -1);  // no such function set
  EXPECT_EQ(table_.RegisterPass(0, 1, 0, 0, 30), 30);
  // The search goes upward from the wished-for id. With 30 taken it finds 31, and the next request
  // for 30 fails although 0 to 29 are still free, because the search does not wrap around.
  EXPECT_EQ(table_.RegisterPass(0, 1, 0, 0, 30), 31);
  EXPECT_EQ(table_.RegisterPass(0, 1, 0, 0, 30), -1);
  for (uint32_t i = 0; i < 30; ++i) EXPECT_EQ(table_.RegisterPass(1, i, 0, 0, 0), int32_t(i));
  EXPECT_EQ(table_.RegisterPass(0, 1, 0, 0, 0), -1);
  // The list for kind 0 holds all 32 passes although 30 of them are of kind 1: these two kinds
  // share one order list. Kind masks, by contrast, keep them apart.
  EXPECT_EQ(OrderList(table_, 0).size(), 32u);
  // Ids outside the table must be ignored, so the list keeps its length.
  table_.UnregisterPass(-1);
  table_.UnregisterPass(32);
  EXPECT_EQ(OrderList(table_, 0).size(), 32u);
}

TEST_F(RenderPassTableTest, TheSeventeenthDrawableTypeIsRefusedWithZero) {
  auto custom = [](uint32_t, IRenderDrawable*, IRenderDrawable*) {};
  // The lambda captures nothing, so it converts to a plain function pointer that can be compared
  // later.
  table_.SetDrawFunction(0, 3, custom);
  // Type 0 comes from the fixture, so this loop takes the remaining ids 1 to 15 and fills the
  // table.
  for (uint32_t type = 1; type < RenderPassTable::kDrawableTypeCount; ++type) EXPECT_EQ(table_.RegisterDrawableType(), type);
  EXPECT_EQ(table_.GetDrawableTypeMask(), 0xFFFFu);
  // Zero is also the id of the first type, so the refused call must not touch type 0. The next
  // check proves that its draw function survived.
  EXPECT_EQ(table_.RegisterDrawableType(), 0u);
  EXPECT_EQ(table_.GetDrawFunction(0, 3), custom);  // type 0 keeps its functions
  // Type 16 is one past the last id, and reading it yields null. Type 5 was registered without a
  // compare function and so reports the default one.
  EXPECT_EQ(table_.GetDrawFunction(16, 0), nullptr);
  EXPECT_EQ(table_.GetCompareFunction(5, 0), DefaultCompareFunction);
  table_.UnregisterDrawableType(4);
  // A new type takes the freed id; here 4 is the only one open.
  EXPECT_EQ(table_.RegisterDrawableType(), 4u);
}

TEST_F(RenderPassTableTest, PlacementSortPutsFirstMarksFirstThenDepthThenOrder) {
  const int32_t pass = Register(1, RenderPassTable::kSortByPlacement);
  PassDrawableLists* lists = Lists(1u << pass);
  LoggedDrawable last(&log_, 1, 0, 100.0f);
  // In maskB a bit marks a drawable as last, in maskA as first. Bit 0 fits this pass both by its
  // id 0 and by its function set 0.
  last.maskB = 1;
  LoggedDrawable nearer(&log_, 2, 0, 5.0f, 1);
  LoggedDrawable farther(&log_, 3, 0, 50.0f);
  LoggedDrawable first(&log_, 4, 0, 1.0f);
  first.maskA = 1;
  LoggedDrawable tieHigh(&log_, 5, 0, 5.0f, 2);
  LoggedDrawable tieLow(&log_, 6, 0, 5.0f, 0);
  LoggedDrawable tieLowAgain(&log_, 7, 0, 5.0f, 0);
  for (IRenderDrawable* d : std::vector<IRenderDrawable*>{&last, &nearer, &farther, &first, &tieHigh, &tieLow, &tieLowAgain})
    lists->Add(d, 1u << pass);
  // Drawable 4 leads by its mark despite depth 1, and 1 trails despite depth 100. Between them
  // depth falls from 50 to 5. The four at depth 5 follow their tie-break: 6 and 7 share 0 and keep
  // insertion order, then 2 with 1 and 5 with 2.
  EXPECT_EQ(SortedIds(lists, pass), (std::vector<int>{4, 3, 6, 7, 2, 5, 1}));
}

TEST_F(RenderPassTableTest, TypeSortOrdersTypesAndAsksEachTypesCompareFunction) {
  for (uint32_t type = 1; type < 6; ++type) table_.RegisterDrawableType();
  // The pass gets id 0 but function set 3. The two differ on purpose, so the test shows which one
  // picks the compare function and the mark bits.
  const int32_t pass = table_.RegisterPass(0, 1, RenderPassTable::kSortByType, 3, 0);
  // Type 3 orders by descending id in function set 3.
  table_.SetCompareFunction(3, 3, [](uint32_t, IRenderDrawable* a, IRenderDrawable* b) {
    // True means that a may stand before b. Equal ids also give true, so equal drawables count as
    // already in order.
    return static_cast<LoggedDrawable*>(a)->Id() >= static_cast<LoggedDrawable*>(b)->Id();
  });
  PassDrawableLists* lists = Lists(1u << pass);
  LoggedDrawable fiveA(&log_, 1, 5);
  LoggedDrawable threeLow(&log_, 2, 3);
  LoggedDrawable two(&log_, 3, 2);
  LoggedDrawable threeHigh(&log_, 4, 3);
  LoggedDrawable zero(&log_, 5, 0);
  OtherDrawable zeroOther(&log_, 6, 0);
  LoggedDrawable zeroAgain(&log_, 7, 0);
  LoggedDrawable depthA(&log_, 8, 5, 1.0f);
  LoggedDrawable depthB(&log_, 9, 2, 9.0f);
  // Bit 3 is the function set of the pass, not its id, which is 0. With both marks set, a drawable
  // leaves the type order and is sorted by depth.
  depthA.maskA = depthA.maskB = depthB.maskA = depthB.maskB = 1u << 3;
  for (IRenderDrawable* d : std::vector<IRenderDrawable*>{&fiveA, &threeLow, &two, &depthA, &threeHigh, &zero,
                                                          &zeroOther, &zeroAgain, &depthB})
    lists->Add(d, 1u << pass);
  const std::vector<int> ids = SortedIds(lists, pass);
  // Marked first (and last: depth-sorted) they lead, the farther first; then by type.
  ASSERT_EQ(ids.size(), 9u);
  // Depth decides between the marked ones, 9.0 before 1.0. Their types 2 and 5 play no part.
  EXPECT_EQ(ids[0], 9);
  EXPECT_EQ(ids[1], 8);
  // Type 0 grouped by class, each class keeping its insertion order.
  const bool loggedFirst = ids[2] == 5;
  EXPECT_EQ(std::vector<int>(ids.begin() + 2, ids.begin() + 5),
            loggedFirst ? (std::vector<int>{5, 7, 6}) : (std::vector<int>{6, 5, 7}));
  // Type 2 gives 3, type 3 gives 4 before 2 through its own descending compare function, and type
  // 5 gives 1.
  EXPECT_EQ(std::vector<int>(ids.begin() + 5, ids.end()), (std::vector<int>{3, 4, 2, 1}));
}

TEST_F(RenderPassTableTest, PassesRunInOrderWithCallbacksAndHandOnTheirPreviousDrawable) {
  // The later pass is registered first, so late is 0 and early is 1. Running by id instead of by
  // order would fail the test.
  const int32_t late = Register(0x200);
  const int32_t early = Register(0x100);
  const int32_t refused = Register(0x300);
  const int32_t empty = Register(0x400);
  callbacks_.refused = 1u << refused;
  PassDrawableLists* lists = Lists((1u << late) | (1u << early) | (1u << refused) | (1u << empty));
  LoggedDrawable a(&log_, 1);
  LoggedDrawable b(&log_, 2);
  OtherDrawable c(&log_, 3);
  // Bits of passes outside the lists are ignored, so an all-ones mask puts the drawable into each
  // of the four buckets.
  lists->Add(&a, 0xFFFFFFFF);
  lists->Add(&b, (1u << late) | (1u << early) | (1u << refused));
  lists->Add(&c, 1u << early);
  EXPECT_EQ(lists->BucketOf(late).count, 2u);
  // Despite its name this pass holds one drawable, which the all-ones mask above put there.
  EXPECT_EQ(lists->BucketOf(empty).count, 1u);

  const uint32_t executed = Execute(lists);
  EXPECT_EQ(executed, (1u << late) | (1u << early) | (1u << empty));
  const std::string e = std::to_string(early), l = std::to_string(late), x = std::to_string(empty);
  // Drawable 2 is handed 1 because both are of the same class. Drawable 3 is of another class and
  // gets null, as does the first drawable of each pass.
  EXPECT_EQ(log_.lines, (std::vector<std::string>{e + ":1", e + ":2+", e + ":3", l + ":1", l + ":2+", x + ":1"}));
  // The refused pass is asked but gets no post call, and its bit stays out of the mask. The pass
  // after it therefore sees the same executed mask of 3, from passes 0 and 1.
  const std::vector<std::string> expectedCalls = {
      "pre " + e + " n3 x0",
      "post " + e,
      "pre " + l + " n2 x" + std::to_string(1u << early),
      "post " + l,
      "pre " + std::to_string(refused) + " n2 x" + std::to_string((1u << early) | (1u << late)),
      "pre " + x + " n1 x" + std::to_string((1u << early) | (1u << late)),
      "post " + x};
  EXPECT_EQ(callbacks_.calls, expectedCalls);
}

TEST_F(RenderPassTableTest, AForcedOnlyPassRunsOnlyThroughTheExecutingDrawable) {
  const int32_t normal = Register(0x100);
  const int32_t forcedOnly = Register(RenderPassTable::kOrderForcedOnly);
  PassDrawableLists* lists = Lists((1u << normal) | (1u << forcedOnly));
  LoggedDrawable a(&log_, 1);
  lists->Add(&a, 1u << forcedOnly);
  // The normal pass counts as executed although its bucket is empty. The forced-only pass is
  // skipped even though its bit is in the mask and it has a drawable.
  EXPECT_EQ(Execute(lists), 1u << normal);
  EXPECT_TRUE(log_.lines.empty());

  std::vector<std::string> finished;
  HeldRecord forcedHeld(&finished, "forced");
  HeldRecord otherHeld(&finished, "other");
  // The keys are pass ids. The entry of the normal pass is there to show that a forced run leaves
  // objects of passes outside its mask alone.
  HeldObjectTable::Entry entries[] = {{uintptr_t(forcedOnly), &forcedHeld}, {uintptr_t(normal), &otherHeld}};
  HeldObjectTable held{2, entries};
  ExecuteRenderPassesDrawable runner(nullptr, &held, lists, 1u << forcedOnly, 0.0f);
  runner.Draw(0, nullptr);
  EXPECT_EQ(log_.lines, (std::vector<std::string>{std::to_string(forcedOnly) + ":1"}));
  // Forced: only the passes of the mask finish their objects, and key 32 is not run.
  EXPECT_EQ(finished, (std::vector<std::string>{"finish forced"}));

  // Without lists nothing is drawn, even with a full mask, so the log keeps its single line.
  ExecuteRenderPassesDrawable withoutLists(nullptr, &held, nullptr, ~0u, 0.0f);
  withoutLists.Draw(0, nullptr);
  EXPECT_EQ(log_.lines.size(), 1u);
}

TEST_F(RenderPassTableTest, HeldObjectsFinishAfterTheirPassAndTheRestAtTheEnd) {
  const int32_t first = Register(0x100);
  const int32_t second = Register(0x200);
  PassDrawableLists* lists = Lists((1u << first) | (1u << second));
  std::vector<std::string> finished;
  // Logs its draw into the same list as the finishes, which makes the order between them visible.
  // The inherited log only knows about draws.
  class FinishLogged : public LoggedDrawable {
   public:
    FinishLogged(DrawLog* log, std::vector<std::string>* finishes) : LoggedDrawable(log, 1), finishes_(finishes) {}
    void Draw(uint32_t set, IRenderDrawable* previous) override {
      LoggedDrawable::Draw(set, previous);
      finishes_->push_back("draw");
    }

   private:
    std::vector<std::string>* finishes_;
  } drawable(&log_, &finished);
  lists->Add(&drawable, 1u << second);
  HeldRecord afterFirst(&finished, "first");
  HeldRecord afterAll(&finished, "all");
  HeldRecord afterSecond(&finished, "second");
  // The entries are deliberately out of pass order. Finishing has to follow the passes, not the
  // position in this table.
  HeldObjectTable::Entry entries[] = {{uintptr_t(second), &afterSecond},
                                      {HeldObjectTable::kAllPasses, &afterAll},
                                      {uintptr_t(first), &afterFirst}};
  HeldObjectTable held{3, entries};
  Execute(lists, &held);
  // The first pass draws nothing, yet its object finishes when its turn ends, before the second
  // pass draws. The entry for all passes waits until the last pass is done.
  EXPECT_EQ(finished, (std::vector<std::string>{"finish first", "draw", "finish second", "finish all"}));
}

TEST_F(RenderPassTableTest, ListsHoldOnlyTheirKindsPassesAndMergeAndChain) {
  const int32_t kindZero = Register(0x100);
  const int32_t kindOne = Register(0x200, RenderPassTable::kUnsorted, 1);
  // No pass of kind 2 is registered, so the requested mask shrinks to nothing and no lists are
  // created.
  EXPECT_EQ(table_.CreateLists(2, ~0u, &arena_), nullptr);
  PassDrawableLists* head = Lists(~0u, 0);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->mask, 1u << kindZero);
  LoggedDrawable a(&log_, 1);
  EXPECT_EQ(head->Add(&a, ~0u), ~0u);  // returns its mask argument
  EXPECT_EQ(head->BucketOf(kindZero).count, 1u);

  // Kind-1 passes run over the chain after the first lists.
  PassDrawableLists* chained = Lists(~0u, 1);
  PassDrawableLists* other = Lists(~0u, 1);
  // The chain becomes head, chained, other. Each lists object is inserted behind the previous one
  // so that execution meets them in this order.
  chained->InsertAfter(head);
  other->InsertAfter(chained);
  LoggedDrawable b(&log_, 2);
  LoggedDrawable c(&log_, 3);
  chained->Add(&b, 1u << kindOne);
  other->Add(&c, 1u << kindOne);
  // Execution starts at lists of kind 0, which have no bucket for this pass, and takes the
  // drawables from the two behind them.
  table_.ExecutePasses(1, head, nullptr, nullptr, 1u << kindOne, false, false, nullptr);
  const std::string k = std::to_string(kindOne);
  // Drawable 3 has no '+' although it is of the same class as 2: the previous drawable is not
  // handed on from one lists object to the next.
  EXPECT_EQ(log_.lines, (std::vector<std::string>{k + ":2", k + ":3"}));

  // The nodes are moved and not copied: the target holds both drawables and the source is left
  // empty.
  chained->MergeFrom(other);
  EXPECT_EQ(chained->BucketOf(kindOne).count, 2u);
  EXPECT_EQ(other->BucketOf(kindOne).count, 0u);
  // Merging lists with themselves must change nothing. Joining the bucket to itself could close
  // the chain into a loop or empty it.
  chained->MergeFrom(chained);
  EXPECT_EQ(chained->BucketOf(kindOne).count, 2u);
  EXPECT_EQ(chained->BucketOf(kindOne).tail->drawable, &c);
}

TEST_F(RenderPassTableTest, AFullArenaLeavesDrawablesOutInsteadOfOverrunning) {
  const int32_t pass = Register(0x100);
  LinearArena tiny(256, 0, 0, nullptr, "tiny", 0);
  PassDrawableLists* lists = table_.CreateLists(0, 1u << pass, &tiny);
  ASSERT_NE(lists, nullptr);
  LoggedDrawable a(&log_, 1);
  // The same drawable may be added repeatedly, and each successful add takes another node from the
  // arena. The 256 bytes run out long before 64 nodes.
  for (int i = 0; i < 64; ++i) lists->Add(&a, 1u << pass);
  const uint32_t added = lists->BucketOf(pass).count;
  EXPECT_GT(added, 0u);
  EXPECT_LT(added, 64u);
  EXPECT_LE(tiny.current, tiny.begin + tiny.size);
  // What is left is too small for another lists object, so creation reports null instead of a
  // partial result.
  EXPECT_EQ(table_.CreateLists(0, 1u << pass, &tiny), nullptr);
  Execute(lists);
  // Each node counted in the bucket is drawn once. The adds that failed left no trace in the
  // chain.
  EXPECT_EQ(log_.lines.size(), added);
}

TEST_F(RenderPassTableTest, SortedPassesSetTheirDoneBitsForAWaitingExecution) {
  const int32_t filled = Register(0x100, RenderPassTable::kSortByPlacement);
  const int32_t empty = Register(0x200, RenderPassTable::kSortByPlacement);
  PassDrawableLists* lists = Lists((1u << filled) | (1u << empty));
  LoggedDrawable nearer(&log_, 1, 0, 1.0f);
  LoggedDrawable farther(&log_, 2, 0, 9.0f);
  lists->Add(&nearer, 1u << filled);
  lists->Add(&farther, 1u << filled);
  std::atomic<uint32_t> done{0};
  table_.SortPasses(0, lists, lists->mask, false, &done);
  EXPECT_EQ(done.load(), 1u << filled);  // empty buckets set no bit
  // Execution now waits for done bits. The empty pass never gets one, so it must not be waited
  // for, or this call would hang.
  table_.ExecutePasses(0, lists, nullptr, nullptr, lists->mask, false, true, &done);
  const std::string f = std::to_string(filled);
  EXPECT_EQ(log_.lines, (std::vector<std::string>{f + ":2", f + ":1+"}));
}

TEST(DevicePassTableTest, TheDevicesPassOperationsRunOnItsTable) {
  test::TestRenderDevice device;
  ASSERT_NE(device.GetPassTable(), nullptr);
  EXPECT_EQ(device.GetPassTable()->GetDrawableTypeMask(), 1u);  // "Default"
  EXPECT_EQ(device.RegisterDrawableType("Second"), 1u);
  // The last argument is the function set and not a wished-for id, so the first pass still gets id
  // 0.
  const int32_t pass = device.RegisterPass(0, 0x100, RenderPassTable::kSortByPlacement, 3);
  EXPECT_EQ(pass, 0);
  EXPECT_EQ(device.GetPassOrder(pass), 0x100u);
  device.SetPassOrder(pass, 0x200);
  EXPECT_EQ(device.GetPassOrder(pass), 0x200u);
  auto draw = [](uint32_t, IRenderDrawable*, IRenderDrawable*) {};
  device.SetDrawFunction(1, 3, draw);
  EXPECT_EQ(device.GetDrawFunction(1, 3), draw);
  device.SetDrawUserData(1, 3, 77);
  EXPECT_EQ(device.GetDrawUserData(1, 3), 77u);
  device.UnregisterPass(pass);
  // An unregistered pass reports order 0, and so does id 40, which lies beyond the table's 32
  // passes.
  EXPECT_EQ(device.GetPassOrder(pass), 0u);
  EXPECT_EQ(device.GetPassOrder(40), 0u);
}

}  // namespace
}  // namespace zyn
