// Sense-cone sets: values own copies of the set they are made from, assignment replaces the
// copy, and a set too large to be data is refused.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "game/shell/scripts/sensors/SenseCones.h"

namespace test {
namespace {

uint32_t ConesRow() {
  // The row is looked up by class name, so the tests do not depend on the table's order; with no
  // match the answer is row 0.
  const auto rows = zyn::NativeTypeRows();
  for (uint32_t row = 0; row < rows.size(); ++row)
    if (strcmp(rows[row].className, "NtSenseCones") == 0) return row;
  return 0;
}

class SenseConesTest : public ::testing::Test {
 protected:
  ~SenseConesTest() override {
    for (uint8_t* value : values_) {
      cones_.Destroy(value);
      zyn::ScriptFree(value);
    }
    for (void* block : blocks_) zyn::ScriptFree(block);
  }
  // The size is in bytes, not in elements of T. The fixture frees the block at teardown, so tests
  // must not free it themselves.
  template <class T>
  T* Block(size_t bytes) {
    auto* block = static_cast<T*>(zyn::ScriptAlloc(bytes));
    blocks_.push_back(block);
    return block;
  }
  // A set {name, count, entries} named by an initial value's first word.
  uint32_t Set(const char* name, uint32_t count) {
    auto* text = Block<char>(strlen(name) + 1);
    strcpy(text, name);
    // The extra 4 bytes keep the request above zero for a count of 0.
    auto* entries = Block<uint32_t>(count * zyn::kSenseConeEntryWords * sizeof(uint32_t) + 4);
    // Word k holds k + 1, so a two-entry set of ten words ends in 10, the value the copy test
    // looks for at index 9.
    for (uint32_t k = 0; k < count * zyn::kSenseConeEntryWords; ++k) entries[k] = k + 1;
    auto* set = Block<uint32_t>(3 * sizeof(uint32_t));
    set[0] = zyn::Ptr32<char>(text).Word();
    set[1] = count;
    set[2] = zyn::Ptr32<uint32_t>(entries).Word();
    // Construct is given the address of a word that points to the set, one step further away than
    // the record Assign takes.
    auto* initial = Block<uint32_t>(sizeof(uint32_t));
    *initial = zyn::Ptr32<uint32_t>(set).Word();
    return zyn::Ptr32<uint32_t>(initial).Word();
  }
  uint8_t* Value(uint32_t initial) {
    auto* value = static_cast<uint8_t*>(zyn::ScriptAlloc(12));
    cones_.Construct(value, zyn::ScriptAddress(initial));
    values_.push_back(value);
    return value;
  }
  // A value starts with the same three words as a set: name, count, entries.
  static const char* Name(const uint8_t* value) {
    return reinterpret_cast<const char*>(zyn::ScriptAddress(zyn::LoadWord(value)));
  }

  zyn::SenseConesNativeType cones_{ConesRow()};
  std::vector<uint8_t*> values_;
  std::vector<void*> blocks_;
};

TEST_F(SenseConesTest, ValuesOwnCopiesOfTheirSet) {
  uint8_t* guard = Value(Set("guard", 2));
  EXPECT_STREQ(Name(guard), "guard");
  EXPECT_EQ(zyn::LoadWord(guard + 4), 2u);
  const uint8_t* entries = zyn::ScriptAddress(zyn::LoadWord(guard + 8));
  ASSERT_NE(entries, nullptr);
  EXPECT_EQ(zyn::LoadWord(entries + 9 * sizeof(uint32_t)), 10u) << "all ten words copied";

  uint8_t* empty = Value(0);
  EXPECT_EQ(zyn::LoadWord(empty + 4), 0u);
  cones_.Assign(empty, guard);
  EXPECT_STREQ(Name(empty), "guard");
  EXPECT_NE(zyn::LoadWord(empty + 8), zyn::LoadWord(guard + 8)) << "its own entries";
  // Releasing the old copy before reading the source would lose the name here, since both are the
  // same value.
  cones_.Assign(empty, empty);
  EXPECT_STREQ(Name(empty), "guard") << "assigning itself keeps it";
  cones_.Assign(empty, nullptr);
  EXPECT_EQ(zyn::LoadWord(empty), 0u);
  EXPECT_EQ(zyn::LoadWord(empty + 4), 0u);
}

TEST_F(SenseConesTest, ASetTooLargeToBeDataKeepsNoEntries) {
  uint8_t* value = Value(Set("huge", 2));
  // Set returns the address of the initial word, so one more load is needed to reach the record
  // whose count is overwritten.
  auto* set = const_cast<uint8_t*>(zyn::ScriptAddress(Set("huge", 1)));
  uint8_t* record = const_cast<uint8_t*>(zyn::ScriptAddress(zyn::LoadWord(set)));
  // At 20 bytes an entry this count asks for about 43 billion bytes, more than 32 bits can hold.
  // The value held two entries before, so a count of 0 afterwards shows that they went too, while
  // the name is still taken.
  zyn::StoreWord(record + 4, 0x7FFFFFFF);
  cones_.Assign(value, record);
  EXPECT_STREQ(Name(value), "huge");
  EXPECT_EQ(zyn::LoadWord(value + 4), 0u);
}

}  // namespace
}  // namespace test
