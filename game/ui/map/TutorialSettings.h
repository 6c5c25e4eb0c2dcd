#pragma once
// What a tutorial's record holds for the tutorial nodes, read from its extra record (the 40
// bytes at +144 of a 184-byte tutorial record, present while its flag byte +90 is set): how it
// is shown, the input action that completes it, how often it may show, its prompt's texts and
// its second page. A tutorial without the extra record shows as a plain prompt, completed by
// no action, without a limit and with one page. Fields are read only within the record.
//
//   TutorialSettings settings(tutorial.Data());
//   if (settings.DisplayType() == TutorialSettings::kTrainingPrompt) ...
//
// Layout of the extra record (little-endian):
//   +0 display type   +4 input action   +8 largest showings (negative: no limit)
//   +12 prompt number +16 label key (16-bit) +18 training text key (16-bit)
//   +20 allow back button  +21 second page  +22 a completion ends a pause of the node
//   +24 second page action  +28, +30, +32 second page name, description and label keys
//   +34 second page hold

#include <cstdint>
#include <cstring>

#include "game/ui/map/ObjectiveData.h"

namespace zyn {

class TutorialSettings {
 public:
  enum DisplayType : uint32_t { kPlainPrompt = 0, kSystemicMessage = 1, kPrompt = 2, kTrainingPrompt = 3 };
  static constexpr int32_t kNoShowingLimit = -1;
  static constexpr uint32_t kBytes = ObjectiveData::kTutorialBytes - ObjectiveData::kExtraRecordAt;
  static_assert(kBytes == 40);
  static constexpr uint32_t kDisplayTypeAt = 0, kActionAt = 4, kLargestShowingsAt = 8, kPromptNumberAt = 12,
                            kLabelAt = 16, kTrainingTextAt = 18, kAllowBackAt = 20, kSecondPageAt = 21,
                            kEndsPauseAt = 22, kSecondActionAt = 24, kSecondNameAt = 28,
                            kSecondDescriptionAt = 30, kSecondLabelAt = 32, kSecondHoldAt = 34;

  explicit TutorialSettings(const ObjectiveData& data) : bytes_(data.ExtraRecord()) {}

  uint32_t DisplayType() const { return Word(kDisplayTypeAt, kPlainPrompt); }
  uint32_t Action() const { return Word(kActionAt, 0); }
  int32_t LargestShowings() const { return static_cast<int32_t>(Word(kLargestShowingsAt, static_cast<uint32_t>(kNoShowingLimit))); }
  int32_t PromptNumber() const { return static_cast<int32_t>(Word(kPromptNumberAt, 0)); }
  uint16_t LabelKey() const { return Half(kLabelAt); }
  uint16_t TrainingTextKey() const { return Half(kTrainingTextAt); }
  bool AllowsBackButton() const { return Byte(kAllowBackAt) != 0; }
  bool HasSecondPage() const { return Byte(kSecondPageAt) != 0; }
  bool EndsPause() const { return Byte(kEndsPauseAt) != 0; }
  uint32_t SecondAction() const { return Word(kSecondActionAt, 0); }
  uint16_t SecondNameKey() const { return Half(kSecondNameAt); }
  uint16_t SecondDescriptionKey() const { return Half(kSecondDescriptionAt); }
  uint16_t SecondLabelKey() const { return Half(kSecondLabelAt); }
  bool SecondPageHolds() const { return Byte(kSecondHoldAt) != 0; }

 private:
  uint32_t Word(uint32_t at, uint32_t missing) const {
    if (bytes_ == nullptr) return missing;
    uint32_t word;
    memcpy(&word, bytes_ + at, sizeof word);
    return word;
  }
  uint16_t Half(uint32_t at) const {
    if (bytes_ == nullptr) return 0;
    uint16_t half;
    memcpy(&half, bytes_ + at, sizeof half);
    return half;
  }
  uint8_t Byte(uint32_t at) const { return bytes_ != nullptr ? bytes_[at] : 0; }

  const uint8_t* bytes_;
};

}  // namespace zyn
