#pragma once
// Screenshots: a chain of tasks on the task queue captures the frame, encodes it as a
// JPEG, picks a file name no stored screenshot has, and saves the picture.
//
//   zyn::Screenshots::FrameSourceSlot().Install(renderer);   // the render side supplies frames
//   zyn::Screenshots::SetEnabled(true);            // the switch starts off
//   zyn::Screenshots::RequestScreenshot();         // e.g. from a script native
//   zyn::GetAsyncTaskManager().Step();             // every frame
//
// The pictures go to "$XDG_DATA_HOME/vallorn/screenshots/" as "Screenshot<n>.jpg" with
// the lowest n not yet used. Failures (no frame, encoding, writing) are logged and
// reported to the completion callback with a size of 0.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/shell/tasks/AsyncTaskManager.h"

namespace platform {
class ScreenshotFolder;
}

namespace zyn::Screenshots {

/// Where the frame comes from: the render side implements it. Until it installs its own
/// there is no frame to capture.
class FrameSource {
 public:
  virtual ~FrameSource() = default;
  /// Renders a frame and reads the back buffer: pixels 0x00RRGGBB, rows packed; false
  /// when there is no frame to read.
  virtual bool CaptureFrame(const uint32_t** pixels, uint32_t* width, uint32_t* height) = 0;
  /// Gives back the pixels of CaptureFrame.
  virtual void ReleaseFrame(const uint32_t* pixels) = 0;
};

/// Told when a screenshot is saved: its size in KiB (0 when it failed) and a user word.
using SavedCallback = void (*)(uint32_t sizeKiB, uint32_t zero, uintptr_t user);

/// The one enumeration result that the screenshot tasks share.
struct EnumerationResult : AsyncTaskManager::EnumerationResult {
  std::vector<std::string> names;
};

/// Room in the title and the file name, terminator included.
constexpr uint32_t kTitleBytes = 128;
constexpr uint32_t kFileNameBytes = 64;

void SetEnabled(bool enabled);
bool IsEnabled();
/// The frame source in force.
zyn::ServiceSlot<FrameSource>& FrameSourceSlot();
/// The folder pictures go to (null: the user's screenshot folder).
void SetFolder(platform::ScreenshotFolder* folder);
platform::ScreenshotFolder& GetFolder();
void SetSavedCallback(SavedCallback fn, uintptr_t user);
EnumerationResult& GetEnumerationResult();

/// With the switch on: queues a capture and starts an enumeration.
void RequestScreenshot();
/// With the switch on and no enumeration yet: queues one over the shared result.
void StartEnumeration();
/// The name "Screenshot<n>.jpg" with the lowest n that none of the names has
/// (letter case ignored).
std::string MakeUniqueName(const std::vector<std::string>& names);

/// Lists the stored screenshots into the shared result.
class FolderEnumerationTask : public AsyncTaskManager::EnumerationTask {
 public:
  FolderEnumerationTask() : EnumerationTask(&GetEnumerationResult()) {}
  void Start() override;
};

/// Serialises and saves one picture under its file name.
class SavingTask : public AsyncTaskManager::Task {
 public:
  ~SavingTask() override;
  void Start() override;
  void Complete(uint32_t argument, uint32_t value) override;
  const char* GetName() const override { return "Screenshots::SavingTask"; }

  /// Takes the picture (malloc'ed) when owned.
  void SetData(uint8_t* data, uint32_t size, bool owned);
  void SetFileName(const char* name);
  void ClearTexts();
  /// Writes the save record {uint8 title length, title, uint16 description length,
  /// description, int32 data length, data} into out (null: only counts); answers its size.
  uint32_t WriteRecord(uint8_t* out) const;

  char fileName[kFileNameBytes] = {};
  char title[kTitleBytes] = {};
  std::string description;

 private:
  void FreeData();
  uint8_t* mData = nullptr;
  uint32_t mDataSize = 0;
  bool mOwnsData = false;
};

/// Picks the file name once the enumeration is done.
class GenerateUniqueFilenameTask : public AsyncTaskManager::Task {
 public:
  void Start() override;
  void Complete(uint32_t argument, uint32_t value) override;
  const char* GetName() const override { return "Screenshots::GenerateUniqueFilenameTask"; }

  char fileName[kFileNameBytes] = {};

 private:
  FolderEnumerationTask mEnumeration;
};

/// Names the picture, then saves it.
class SaveAsNewFileTask : public AsyncTaskManager::Task {
 public:
  void Start() override;
  const char* GetName() const override { return "Screenshots::SaveAsNewFileTask"; }

  SavingTask saving;

 private:
  uint32_t mPhase = 0;  // 0 naming, 1 saving
  GenerateUniqueFilenameTask mNaming;
};

/// Captures the frame, encodes it and saves it as a new file.
class CaptureAndSaveTask : public AsyncTaskManager::Task {
 public:
  void Start() override { Run(); }
  void Step() override { Run(); }
  const char* GetName() const override { return "Screenshots::CaptureAndSaveTask"; }

 private:
  void Run();
  bool Capture();
  uint32_t mCaptured = 0;
  SaveAsNewFileTask mSave;
};

}  // namespace zyn::Screenshots
