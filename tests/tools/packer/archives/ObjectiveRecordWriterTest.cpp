// A tutorial's settings written into its extra record read back as the tutorial nodes read them,
// and a tutorial without them reading as a plain prompt without a limit; the saved-progress
// mark of a primary, one of its sub-objectives and a tutorial.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/ui/map/ObjectiveData.h"
#include "game/ui/map/TutorialSettings.h"
#include "tools/packer/archives/ObjectiveRecordWriter.h"

namespace {

using zyn::ObjectiveData;
using zyn::TutorialSettings;

TEST(ObjectiveRecordWriterTest, TutorialSettingsReadBackFromTheExtraRecord) {
  std::vector<uint8_t> tutorial = packer::TutorialRecord(4, 7, 8);
  {
    // The settings are read before any were written, so this shows what a bare tutorial record
    // means to the game.
    const TutorialSettings plain(ObjectiveData(tutorial.data(), static_cast<uint32_t>(tutorial.size())));
    EXPECT_EQ(plain.DisplayType(), TutorialSettings::kPlainPrompt);
    EXPECT_EQ(plain.LargestShowings(), TutorialSettings::kNoShowingLimit);
  }
  packer::TutorialSettingsSource source;
  source.displayType = TutorialSettings::kTrainingPrompt;
  source.action = 17;
  source.largestShowings = 3;
  // A negative number checks that the sign survives the trip through the record.
  source.promptNumber = -2;
  source.labelKey = 0x1234;
  source.trainingTextKey = 0x2345;
  // The flags for back, second page and hold are set while the one for ending the pause is left
  // alone; EndsPause() below must then be false, which shows that setting the others does not
  // touch it.
  source.allowsBack = true;
  source.secondPage = true;
  source.secondAction = 19;
  source.secondNameKey = 0x10;
  source.secondDescriptionKey = 0x11;
  source.secondLabelKey = 0x12;
  source.secondHolds = true;
  ASSERT_TRUE(packer::SetTutorialSettings(tutorial, source));
  // A new reader is built after the write, so the values checked come from the changed bytes.
  const TutorialSettings settings(ObjectiveData(tutorial.data(), static_cast<uint32_t>(tutorial.size())));
  EXPECT_EQ(settings.DisplayType(), TutorialSettings::kTrainingPrompt);
  EXPECT_EQ(settings.Action(), 17u);
  EXPECT_EQ(settings.LargestShowings(), 3);
  EXPECT_EQ(settings.PromptNumber(), -2);
  EXPECT_EQ(settings.LabelKey(), 0x1234);
  EXPECT_EQ(settings.TrainingTextKey(), 0x2345);
  EXPECT_TRUE(settings.AllowsBackButton());
  EXPECT_TRUE(settings.HasSecondPage());
  EXPECT_FALSE(settings.EndsPause());
  EXPECT_EQ(settings.SecondAction(), 19u);
  EXPECT_EQ(settings.SecondNameKey(), 0x10);
  EXPECT_EQ(settings.SecondDescriptionKey(), 0x11);
  EXPECT_EQ(settings.SecondLabelKey(), 0x12);
  EXPECT_TRUE(settings.SecondPageHolds());
  uint32_t id = 0;
  // The id is copied straight from its place in the record, past the settings reader, to show that
  // SetTutorialSettings leaves the fields outside the settings as they were.
  std::memcpy(&id, tutorial.data() + ObjectiveData::kIdAt, sizeof id);
  EXPECT_EQ(id, 4u) << "the record's own fields stay";

  // One byte less than a full tutorial record must be refused before the first write; the
  // comparison with a zero-filled copy would show a half-written record.
  std::vector<uint8_t> shortRecord(ObjectiveData::kTutorialBytes - 1, 0);
  EXPECT_FALSE(packer::SetTutorialSettings(shortRecord, source));
  EXPECT_EQ(shortRecord, std::vector<uint8_t>(ObjectiveData::kTutorialBytes - 1, 0)) << "nothing written";
}

TEST(ObjectiveRecordWriterTest, TheSavedProgressMarkFindsItsRecordByIdAndKeepsItListed) {
  std::vector<uint8_t> primary = packer::PrimaryObjectiveRecord(100, 1, 2, 3);
  // Sub-objectives are appended to the same byte vector, which may move its storage as it grows.
  // Readers over primary.data() are therefore made only after the last one is added.
  ASSERT_TRUE(packer::AddSubObjectiveRecord(primary, 101, 4, 2, false));
  ASSERT_TRUE(packer::AddSubObjectiveRecord(primary, 102, 5, 2, false));
  std::vector<uint8_t> tutorial = packer::TutorialRecord(4, 7, 8);
  // The search goes past the record's head into its sub-objectives: 100 is the primary itself, and
  // 102 is the second entry behind it.
  EXPECT_TRUE(packer::MarkObjectiveSavesProgress(primary, 102));
  EXPECT_TRUE(packer::MarkObjectiveSavesProgress(tutorial, 4));
  EXPECT_FALSE(packer::MarkObjectiveSavesProgress(primary, 4)) << "an id the record does not hold";
  const ObjectiveData data(primary.data(), static_cast<uint32_t>(primary.size()));
  const auto sub = [&primary](uint32_t index) {
    // Sub-objectives lie one after another behind the primary's head, so index 1 is found one
    // kSubObjectiveBytes past the end of the head and is objective 102. The lambda holds primary
    // by reference and asks for data() on each call.
    return ObjectiveData(primary.data() + ObjectiveData::kPrimaryHeadBytes + index * ObjectiveData::kSubObjectiveBytes,
                         ObjectiveData::kSubObjectiveBytes);
  };
  // Marking a sub-objective must leave the primary and the other sub-objective unmarked.
  EXPECT_FALSE(data.SavesProgress());
  EXPECT_TRUE(data.Listed());
  EXPECT_FALSE(sub(0).SavesProgress());
  EXPECT_TRUE(sub(1).SavesProgress());
  EXPECT_TRUE(sub(1).Listed()) << "the mark shares the listed byte and leaves it";
  EXPECT_TRUE(ObjectiveData(tutorial.data(), static_cast<uint32_t>(tutorial.size())).SavesProgress());
  // The primary is marked last, since the checks above need its mark still clear.
  EXPECT_TRUE(packer::MarkObjectiveSavesProgress(primary, 100));
  EXPECT_TRUE(ObjectiveData(primary.data(), static_cast<uint32_t>(primary.size())).SavesProgress());
}

}  // namespace
