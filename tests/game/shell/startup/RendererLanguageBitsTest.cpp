/*
 * Checks that a language mask carries the bit of the render back end in use, 0x40000000 for
 * Direct3D 9 and 0x80000000 for Direct3D 11, and not the other's. The first test works on plain
 * masks; the second chooses a back end twice, sets the masks and reads them back from the file
 * system and the resolve loader.
 */
#include <gtest/gtest.h>

#include "engine/file/MSFileSystem.h"
#include "engine/file/VerodArchiveFileSystem.h"
#include "engine/resource/ResolveLoader.h"
#include "game/shell/startup/RendererLanguageBits.h"
#include "platform/window/SdlWindow.h"
#include "tests/game/shell/settings/SettingsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using zyn::kRenderApiChoiceD3D11;
using zyn::kRenderApiChoiceD3D9;

TEST(RendererLanguageBitsTest, OnlyTheBitOfTheBackEndInUseIsSet) {
  struct Case {
    uint32_t mask;
    int32_t choice;
    uint32_t expected;
  };
  // 0xC0000001 comes in with both bits, so setting the right one is not enough: for Direct3D 9 bit
  // 31 must go too, which leaves 0x40000001.
  const Case cases[] = {
      {0x00000002, kRenderApiChoiceD3D9, 0x40000002},  {0x00000002, kRenderApiChoiceD3D11, 0x80000002},
      {0xC0000001, kRenderApiChoiceD3D9, 0x40000001},  {0x40000001, kRenderApiChoiceD3D11, 0x80000001},
      {0x3FFFFFFF, kRenderApiChoiceD3D11, 0xBFFFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(zyn::WithRendererBit(c.mask, c.choice), c.expected) << std::hex << c.mask;
}

TEST(RendererLanguageBitsTest, SectionLoaderGetsBothMasksWithTheRendererBit) {
  ::test::TempFolder folder;
  ::test::ScopedEnv config("XDG_CONFIG_HOME", folder.Path().c_str());
  ::test::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  ASSERT_TRUE(platform::InitVideo());
  ::test::UseStandardDesktop();
  zyn::MSFileSystem native;
  zyn::VerodArchiveFileSystem archive(&native);  // keeps its language mask
  zyn::FileSystem* previous = zyn::GetFileSystem();
  zyn::SetFileSystem(&archive);
  for (const bool allowD3D11 : {false, true}) {
    SCOPED_TRACE(allowD3D11);
    int32_t api = 0;
    ASSERT_TRUE(::test::ChooseRenderApiAs(allowD3D11, api));
    // In the pass without Direct3D 11 the text mask must go from 0x80000004 to 0x40000004.
    zyn::SetResolveLanguage(0x80000004u, 0x80000001u);  // french text, english voice, a stale bit
    zyn::GiveSectionLoaderRendererMasks();
    const uint32_t bit = zyn::GetRenderApiChoice() == zyn::kRenderApiChoiceD3D11 ? 0x80000000u : 0x40000000u;
    EXPECT_EQ(archive.GetLanguageMask(), 0x4u | bit);
    EXPECT_EQ(zyn::GetResolveVoiceMask(), 0x1u | bit);
    zyn::StopRenderDeviceManagers();
  }
  zyn::SetFileSystem(previous);
}

}  // namespace
