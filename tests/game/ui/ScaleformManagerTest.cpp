// The Flash UI manager as the handler of movie resources (design data of type 52).
#include "game/ui/ScaleformManager.h"

#include "engine/resource/DTPDataSection.h"
#include "tests/engine/resource/ResolveTestSupport.h"

namespace zyn::test {
namespace {

class ScaleformManagerTest : public ResolveTest {
 protected:
  // Puts a real DTPDataSection behind section type 7, so that released resources get as far as the
  // handler registered for their subtype.
  ScaleformManagerTest() { SetResolveSection(7, &realDesignData); }
  DTPDataSection realDesignData;
};

TEST_F(ScaleformManagerTest, HoldsTheMovieResourceTypeWhileItExists) {
  {
    ScaleformManager manager;
    // The manager registers itself on construction and withdraws on destruction, so the handler
    // table keeps no pointer to a dead manager. The flag of the type goes to 0 and back to 1 along
    // with it.
    EXPECT_EQ(GetResourceTypeHandler(52), &manager);
    EXPECT_EQ(GetResourceTypeFlag(52), 0);
  }
  EXPECT_EQ(GetResourceTypeHandler(52), nullptr);
  EXPECT_EQ(GetResourceTypeFlag(52), 1);
}

TEST_F(ScaleformManagerTest, ReleasedMovieResourceAsksItsMovieToGo) {
  ScaleformManager manager;
  packer::SectionFileContents file;
  for (uint32_t id : {500u, 501u}) {
    packer::SectionFileSection& movie = file.sections.emplace_back();
    movie.type = 7;
    movie.subType = 52;
    movie.id = id;
    movie.data = TestBytes(32, static_cast<uint8_t>(id));
  }
  Add("menus", file);
  packer::SectionFileContents other;
  // The second file repeats resource 501, which gives it two holders, while 500 is held by the
  // first file alone.
  other.sections = {file.sections[1]};
  Add("other", other);
  ResolveObject* menus = Load("menus");
  ResolveObject* keeper = Load("other");
  files.Sync();
  // Each movie is added with the id of its resource, which is how a released resource finds the
  // movie to ask.
  ScaleformMovie* pause = manager.AddMovie("Menus\\Pause", 500);
  ScaleformMovie* map = manager.AddMovie("Menus\\Map", 501);

  // Takes away the only holder of 500 but just one of the two holders of 501. The map movie is
  // asked to go only when the second file is released as well.
  ResolveRelease(&menus);
  EXPECT_TRUE(pause->IsRemoveRequested());
  EXPECT_FALSE(map->IsRemoveRequested()) << "still held by another file";
  ResolveRelease(&keeper);
  EXPECT_TRUE(map->IsRemoveRequested());
}

TEST_F(ScaleformManagerTest, FindsMoviesByNameIgnoringCase) {
  ScaleformManager manager;
  ScaleformMovie* pause = manager.AddMovie("Menus\\Pause", 500);
  // A name of 200 characters is stored cut to its first 127, so looking up those 127 finds the
  // movie.
  const std::string longName(200, 'x');
  ScaleformMovie* cut = manager.AddMovie(longName.c_str(), 502);
  EXPECT_EQ(manager.FindMovie("menus\\PAUSE"), pause);
  EXPECT_EQ(manager.FindMovie(longName.substr(0, 127).c_str()), cut);
  EXPECT_EQ(manager.FindMovie("Menus\\Map"), nullptr);
  EXPECT_EQ(manager.FindMovie(nullptr), nullptr);
}

}  // namespace
}  // namespace zyn::test
