#pragma once
// The object tests' fixture: a memory file system on top holding the data folder "data", the
// section loader started on "data\" with the object handler installed, and helpers that add
// the object list, the unit name list and object section files, and load an object from its
// source text.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/objects/ObjectSection.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/resource/ResolveLoader.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tools/packer/archives/ObjectFileWriter.h"
#include "tools/packer/objects/ObjectSources.h"

namespace zyn::test {

inline std::vector<uint8_t> TextBytes(const std::string& text) { return {text.begin(), text.end()}; }

class ObjectTest : public ::testing::Test {
 protected:
  ObjectTest() {
    SetObjectDataFolder("data");
    InitResolve("data\\");
    InstallObjectSections();
  }
  ~ObjectTest() override {
    FreeObjectList();
    FreeUnitNameList();
    ClearNamedObjects();
  }

  void AddObjectList(const std::string& text) { files.Add("data\\objectlist.txt", TextBytes(text)); }
  void AddUnitNames(const std::vector<std::string>& names, uint32_t count) {
    std::vector<uint8_t> bytes(4 + kUnitNameFieldSize * names.size(), 0);
    memcpy(bytes.data(), &count, 4);
    for (size_t i = 0; i < names.size(); ++i) memcpy(bytes.data() + 4 + kUnitNameFieldSize * i, names[i].data(), names[i].size());
    files.Add("data\\objlist.dat", bytes);
  }
  void AddObject(const std::string& name, const packer::ObjectContents& object) {
    files.Add("data\\" + name + ".drm", packer::WriteSectionFile(packer::ObjectSectionFile(object)));
  }
  // Runs the loader until nothing is pending.
  void Pump() {
    while (PumpResourceLoading()) {
    }
  }
  // The object of an object source text, added as its section file and loaded: its resident
  // record, or null.
  const ObjectRecord* LoadObjectSource(const char* source, const std::string& name) {
    packer::ObjectContents object;
    std::string error;
    EXPECT_TRUE(packer::ParseObjectSource(source, name + ".object.txt", &object, &error)) << error;
    AddObject(name, object);
    LoadObject(object.objectId);
    Pump();
    return IsObjectResident(object.objectId);
  }

  MemoryFileSystem files;
  ScopedTopFileSystem top{&files};
};

}  // namespace zyn::test
