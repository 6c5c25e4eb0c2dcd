// The world's cinematic streams over the sound layer's: a cinstream the world creates is a
// cinematic stream of the cinematic folder, starts when played, is ready while its data
// flows, and is closed by the world once it has played out.
#include "game/shell/timing/SoundCinstreams.h"

#include <string>

#include "engine/sound/voice/SoundListener.h"
#include "engine/world/streaming/CinstreamSlots.h"
#include "tests/engine/sound/StreamFixture.h"

namespace zyn::test::sound_cinstreams {

class SoundCinstreamsTest : public StreamPlayTest {
 protected:
  SoundCinstreamsTest() {
    previous_ = &CinstreamServicesSlot().Get();
    InstallSoundCinstreams();
    services_ = &CinstreamServicesSlot().Get();
    SetCinematicStreamFolder("cinstream\\");
    ResetCinstreams();
  }
  ~SoundCinstreamsTest() override {
    ResetCinstreams();
    CinstreamServicesSlot().Install(*previous_);
  }
  CinstreamServices* previous_ = nullptr;
  CinstreamServices* services_ = nullptr;
};

TEST_F(SoundCinstreamsTest, ACinstreamPlaysTheCinematicStreamOfItsNameAndGoesOnceItHasPlayedOut) {
  packer::MulSource source = StreamToneSource(1, 11025);
  memory.Add("cinstream\\harbourcut.mul", packer::WriteMulFile(source));
  const uint32_t id = CreateCinstream("harbourcut", 0);
  ASSERT_NE(id, 0u);
  Cinstream* cinstream = FindCinstream(id);
  ASSERT_NE(cinstream, nullptr);
  EXPECT_FALSE(cinstream->IsReady());
  EXPECT_EQ(services_->CurrentListener(), reinterpret_cast<uintptr_t>(GetActiveSoundListener()));
  ASSERT_TRUE(FramesUntil([&] { return cinstream->IsReady(); }));
  ASSERT_NE(FirstSoundStream(), nullptr);
  EXPECT_EQ(FirstSoundStream()->Priority(), kCinematicStreamPriority);
  PlayCinstream(id);
  EXPECT_TRUE(IsCurrentCinstreamReady());
  ASSERT_TRUE(FramesUntil([&] { return FirstSoundStream()->State() == kStreamPlaying; }));
  ASSERT_TRUE(FramesUntil([&] {
    UpdateCinstreams();
    return FindCinstream(id) == nullptr;
  }));
  EXPECT_EQ(CurrentCinstreamId(), 0u);
}

TEST_F(SoundCinstreamsTest, AStreamThatCannotOpenGivesNoCinstream) {
  EXPECT_EQ(services_->Open("missing"), nullptr);
}

}  // namespace zyn::test::sound_cinstreams
