// Runnables: the holder's names, and loading a runnable file through the section loader.
#include "engine/world/Runnable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/resource/ResolveLoader.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tools/packer/SectionFileWriter.h"

namespace zyn {
namespace {

TEST(RunnableTest, PushAndPopKeepTheDisplacedName) {
  RunnableHolder holder;
  Runnable::PushName(holder, "chapter1");
  EXPECT_STREQ(holder.previousName, "");  // an empty current name displaces nothing
  Runnable::PushName(holder, "chapter2");
  EXPECT_STREQ(holder.previousName, "chapter1");
  Runnable::PushName(holder, "");
  EXPECT_STREQ(holder.currentName, "");
  EXPECT_STREQ(holder.previousName, "chapter2");
  Runnable::PushName(holder, "");  // an empty current name keeps the previous one
  EXPECT_STREQ(holder.previousName, "chapter2");
  Runnable::PopName(holder);
  EXPECT_STREQ(holder.currentName, "chapter2");
  EXPECT_STREQ(holder.previousName, "chapter2");

  const std::string longName(400, 'n');
  Runnable::PushName(holder, longName.c_str());
  EXPECT_EQ(std::strlen(holder.currentName), kRunnableNameSize - 1);
}

// A runnable file: its root record, the unit's name behind it, the name's pointer relocated.
std::vector<uint8_t> RunnableFile(const char* unitName) {
  packer::SectionFileSection section;
  section.type = 0;
  section.id = 1;
  section.data.assign(sizeof(RunnableData), 0);
  section.data[0] = 42;  // unit id
  section.data.insert(section.data.end(), unitName, unitName + std::strlen(unitName) + 1);
  section.relocations.internalPointers = {{.offset = offsetof(RunnableData, unitName), .target = sizeof(RunnableData)}};
  packer::SectionFileContents file;
  file.sections = {section};
  file.primary = 0;
  return packer::WriteSectionFile(file);
}

class RunnableLoadTest : public testing::Test {
 protected:
  RunnableLoadTest() {
    InitResolve("data\\");
    files.Add("data\\Design\\Runnables\\chapter1.drm", RunnableFile("den_chapter1"));
    files.Add("data\\Design\\Runnables\\chapter2.drm", RunnableFile("ridge_chapter2"));
  }
  ~RunnableLoadTest() override {
    holder.currentName[0] = '\0';
    Runnable::Load(holder);  // releases what a failed check left loaded
  }

  test::MemoryFileSystem files;
  test::ScopedTopFileSystem top{&files};
  RunnableHolder holder;
};

TEST_F(RunnableLoadTest, LoadsTheNamedFileAndReleasesTheOneBefore) {
  EXPECT_STREQ(Runnable::GetUnitName(holder), "");  // nothing loaded yet
  Runnable::PushName(holder, "chapter1");
  ASSERT_TRUE(Runnable::Load(holder));
  EXPECT_EQ(files.reads, (std::vector<std::string>{"data\\Design\\Runnables\\chapter1.drm"}));
  EXPECT_STREQ(Runnable::GetUnitName(holder), "den_chapter1");
  EXPECT_EQ(static_cast<const RunnableData*>(holder.data)->unitId, 42);

  Runnable::PushName(holder, "chapter2");
  ASSERT_TRUE(Runnable::Load(holder));
  EXPECT_STREQ(Runnable::GetUnitName(holder), "ridge_chapter2");
  EXPECT_EQ(FindResolveObject("data\\Design\\Runnables\\chapter1.drm"), nullptr);

  Runnable::PushName(holder, "");
  EXPECT_FALSE(Runnable::Load(holder));  // an empty name loads nothing and drops what was held
  EXPECT_EQ(holder.request, nullptr);
  EXPECT_STREQ(Runnable::GetUnitName(holder), "");
  EXPECT_EQ(FindResolveObject("data\\Design\\Runnables\\chapter2.drm"), nullptr);
}

}  // namespace
}  // namespace zyn
