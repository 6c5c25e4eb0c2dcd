/*
 * Carries a screenshot from request to stored file through nested tasks. RequestScreenshot queues
 * a CaptureAndSaveTask, whose Run captures and encodes once, then calls the save task's Start on
 * each run until that one is done. The naming, listing and saving tasks inside it are started
 * directly rather than queued. The switch, folder, callback and folder listing live in one shared
 * state, so a capture clears the old listing before a new name is picked.
 */
#include "game/shell/screenshots/Screenshots.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/log/Log.h"
#include "game/shell/screenshots/EncodeJpeg.h"
#include "platform/store/ScreenshotFolder.h"

namespace zyn::Screenshots {
namespace {

struct ScreenshotState {
  bool enabled = false;
  platform::ScreenshotFolder* folder = nullptr;
  SavedCallback callback = nullptr;
  uintptr_t callbackUser = 0;
  EnumerationResult enumeration;
};

ScreenshotState& State() {
  static ScreenshotState state;
  return state;
}

// Cuts the text to capacity - 1 characters and terminates it, so 64 bytes hold at most 63
// characters. The capacity must be at least 1, because 0 would wrap in the subtraction.
void CopyText(char* out, size_t capacity, const char* text) {
  const size_t length = strnlen(text, capacity - 1);
  memcpy(out, text, length);
  out[length] = '\0';
}

class NoFrame final : public FrameSource {
 public:
  bool CaptureFrame(const uint32_t** /*pixels*/, uint32_t* /*width*/, uint32_t* /*height*/) override { return false; }
  void ReleaseFrame(const uint32_t* /*pixels*/) override {}
};

// The division drops the remainder: a record of 2055 bytes is told as 2 KiB.
void Report(uint32_t size) {
  ScreenshotState& state = State();
  if (state.callback != nullptr) state.callback(size / 1024, 0, state.callbackUser);
}

}  // namespace

void SetEnabled(bool enabled) { State().enabled = enabled; }
bool IsEnabled() { return State().enabled; }
zyn::ServiceSlot<FrameSource>& FrameSourceSlot() {
  // Declared before the slot that refers to it, so it is built first and destroyed last.
  static NoFrame none;
  static zyn::ServiceSlot<FrameSource> slot(none);
  return slot;
}
void SetFolder(platform::ScreenshotFolder* folder) { State().folder = folder; }

platform::ScreenshotFolder& GetFolder() {
  if (State().folder != nullptr) return *State().folder;
  static platform::ScreenshotFolder userFolder;
  return userFolder;
}

void SetSavedCallback(SavedCallback fn, uintptr_t user) {
  State().callback = fn;
  State().callbackUser = user;
}

EnumerationResult& GetEnumerationResult() { return State().enumeration; }

void RequestScreenshot() {
  if (!IsEnabled()) return;
  GetAsyncTaskManager().AddTask(new CaptureAndSaveTask);
  // StartEnumeration does nothing unless the state is 0, so the reset has to come before the call.
  GetEnumerationResult().state = 0;
  StartEnumeration();
}

void StartEnumeration() {
  if (!IsEnabled() || GetEnumerationResult().state != 0) return;
  GetAsyncTaskManager().AddTask(new FolderEnumerationTask);
}

std::string MakeUniqueName(const std::vector<std::string>& names) {
  char name[kFileNameBytes];
  uint32_t number = 0;
  // With "Screenshot1.jpg" and "screenshot0.jpg" stored, 0 clashes at the second name, 1 clashes
  // at the first after the restart, and 2 passes both.
  snprintf(name, sizeof(name), "Screenshot%u.jpg", number);
  // Restart the walk after every clash, so the order of the names does not matter.
  for (size_t i = 0; i < names.size();) {
    if (strcasecmp(names[i].c_str(), name) == 0) {
      snprintf(name, sizeof(name), "Screenshot%u.jpg", ++number);
      i = 0;
    } else {
      ++i;
    }
  }
  return name;
}

void FolderEnumerationTask::Start() {
  EnumerationResult& result = GetEnumerationResult();
  result.names = GetFolder().ListNames();
  result.capacity = static_cast<uint32_t>(result.names.size());
  Complete(0, static_cast<uint32_t>(result.names.size()));
}

SavingTask::~SavingTask() { FreeData(); }

// The held picture is freed first, so the new pointer must not be one this task already owns.
void SavingTask::SetData(uint8_t* data, uint32_t size, bool owned) {
  FreeData();
  mData = data;
  mDataSize = size;
  mOwnsData = owned;
}

void SavingTask::SetFileName(const char* name) { CopyText(fileName, sizeof(fileName), name); }

void SavingTask::ClearTexts() {
  title[0] = '\0';
  description.clear();
}

void SavingTask::FreeData() {
  if (mOwnsData) free(mData);
  mData = nullptr;
  mDataSize = 0;
  mOwnsData = false;
}

// Counting and writing run the same put calls, so both passes agree on the size. With empty texts
// the lengths take 1 + 2 + 4 = 7 bytes, and a 2048-byte picture makes a record of 2055.
uint32_t SavingTask::WriteRecord(uint8_t* out) const {
  const uint8_t titleLength = static_cast<uint8_t>(strlen(title));
  const uint16_t descriptionLength = static_cast<uint16_t>(description.size());
  const int32_t dataLength = static_cast<int32_t>(mDataSize);
  uint32_t at = 0;
  auto put = [&](const void* bytes, uint32_t size) {
    if (out != nullptr && size > 0) memcpy(out + at, bytes, size);
    at += size;
  };
  put(&titleLength, 1);
  put(title, titleLength);
  put(&descriptionLength, 2);
  put(description.data(), descriptionLength);
  put(&dataLength, 4);
  put(mData, mDataSize);
  return at;
}

void SavingTask::Start() {
  const uint32_t size = WriteRecord(nullptr);
  uint8_t* record = static_cast<uint8_t*>(malloc(size));
  const uint32_t written = record != nullptr ? WriteRecord(record) : 0;
  free(record);
  uint32_t saved = 0;
  // A failed malloc leaves written at 0 and ends here too. The file receives the picture alone,
  // while the callback is told the size of the whole record.
  if (written == 0 || mData == nullptr) {
    Log("Screenshot: nothing to save");
  } else if (!GetFolder().WriteNewFile(fileName, mData, mDataSize)) {
    Log("Screenshot: could not write \"%s\" into %s", fileName, GetFolder().Folder().c_str());
  } else {
    Log("Screenshot: saved \"%s\" (%u bytes)", fileName, mDataSize);
    saved = written;
  }
  Report(saved);
  FreeData();
  state = AsyncTaskManager::kDone;
}

void SavingTask::Complete(uint32_t, uint32_t) {
  FreeData();
  state = AsyncTaskManager::kDone;
}

void GenerateUniqueFilenameTask::Start() {
  mEnumeration.Start();
  Complete(0, 0);
}

void GenerateUniqueFilenameTask::Complete(uint32_t, uint32_t) {
  const EnumerationResult& result = GetEnumerationResult();
  // In any state but 2 the listing is not used and the file name stays as it was.
  if (result.state == 2) CopyText(fileName, sizeof(fileName), MakeUniqueName(result.names).c_str());
  state = AsyncTaskManager::kDone;
}

void SaveAsNewFileTask::Start() {
  if (mPhase == 0) {
    mNaming.Start();
    if (mNaming.state != AsyncTaskManager::kDone) return;
    saving.SetFileName(mNaming.fileName);
    // The call that names and saves returns without being done. The next call finds phase 1 and
    // finishes, so the caller must call Start again.
    mPhase = 1;
    saving.Start();
    return;
  }
  saving.Complete(0, 0);
  state = AsyncTaskManager::kDone;
}

bool CaptureAndSaveTask::Capture() {
  FrameSource& source = FrameSourceSlot().Get();
  const uint32_t* pixels = nullptr;
  uint32_t width = 0, height = 0;
  if (!source.CaptureFrame(&pixels, &width, &height)) {
    Log("Screenshot: no frame to capture");
    return false;
  }
  mSave.saving.ClearTexts();
  uint32_t size = 0;
  uint8_t* jpeg = EncodeJpeg(pixels, width, height, &size, kScreenshotQuality);
  // Given back before the null check, so a failed encode releases the frame as well.
  source.ReleaseFrame(pixels);
  if (jpeg == nullptr) return false;
  mSave.saving.SetData(jpeg, size, true);
  EnumerationResult& result = GetEnumerationResult();
  result.state = 0;
  result.count = 0;
  result.names.clear();
  return true;
}

void CaptureAndSaveTask::Run() {
  if (mCaptured == 0) {
    if (!Capture()) {
      Report(0);
      state = AsyncTaskManager::kDone;
      return;
    }
    mCaptured = 1;
  }
  mSave.Start();
  if (mSave.state == AsyncTaskManager::kDone) state = AsyncTaskManager::kDone;
}

}  // namespace zyn::Screenshots
