// The world's LoadObjListFile: both lists once per data set, the stream units freed first
// when asked.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/LeastWorldLayer.h"
#include "tests/engine/resource/MemoryFileSystem.h"

namespace zyn {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Puts both list files into an in-memory data folder. The lists and stream units are global, so
// the destructor frees them; a list left loaded would keep the next test from reading its own
// files.
class ObjListFileTest : public testing::Test {
 protected:
  ObjListFileTest() {
    SetObjectDataFolder("data");
    files.Add("data\\objectlist.txt", Bytes("1\n1,crate\n"));
    // Four bytes, then one name field of fixed size. The zero fill ends "den" inside its field.
    std::vector<uint8_t> units(4 + kUnitNameFieldSize, 0);
    units[0] = 1;
    std::memcpy(units.data() + 4, "den", 3);
    files.Add("data\\objlist.dat", units);
  }
  ~ObjListFileTest() override {
    FreeObjectList();
    FreeUnitNameList();
    ResetStreamUnits();
  }
  // Fakes a loaded unit. It is called again after the first load because that load has freed the
  // slot.
  static void LoadSlot0() {
    GetStreamUnits()[0].state = StreamUnit::kLoaded;
    GetStreamUnits()[0].unitId = 4;
  }

  test::MemoryFileSystem files;
  test::ScopedTopFileSystem top{&files};
  LeastWorldLayer world;
};

TEST_F(ObjListFileTest, ReadsBothListsOnceAndClearsTheUnitsOnlyWhenItReads) {
  LoadSlot0();
  world.LoadObjListFile(true);
  EXPECT_EQ(GetStreamUnits()[0].GetState(), StreamUnit::kFree) << "the flag frees the stream units";
  EXPECT_STREQ(GetObjectName(1), "crate");
  EXPECT_STREQ(GetObjectListName(0), "den");

  LoadSlot0();
  // The changed text makes a second read visible: crate means the old list is still in place,
  // barrel that the file was read again.
  files.Add("data\\objectlist.txt", Bytes("1\n1,barrel\n"));
  world.LoadObjListFile(true);  // the unit name list is loaded: nothing happens
  EXPECT_EQ(GetStreamUnits()[0].GetState(), StreamUnit::kLoaded);
  EXPECT_STREQ(GetObjectName(1), "crate");

  // Freeing the unit name list alone is enough to have the object list read again too.
  FreeUnitNameList();  // the reload after downloadable content
  world.LoadObjListFile(false);
  EXPECT_EQ(GetStreamUnits()[0].GetState(), StreamUnit::kLoaded) << "no flag: the units stay";
  EXPECT_STREQ(GetObjectName(1), "barrel");
}

TEST_F(ObjListFileTest, AMissingUnitNameListIsEmpty) {
  test::MemoryFileSystem bare;
  bare.Add("data\\objectlist.txt", Bytes("0\n"));
  // The new top file system holds no objlist.dat, so the fixture's copy is not used. The list
  // still counts as loaded, with no names, and looking up "den" yields 0.
  test::ScopedTopFileSystem useBare{&bare};
  world.LoadObjListFile(true);
  EXPECT_TRUE(IsUnitNameListLoaded());
  EXPECT_EQ(GetUnitNameCount(), 0u);
  EXPECT_EQ(GetObjectListIndex("den"), 0u);
}

}  // namespace
}  // namespace zyn
