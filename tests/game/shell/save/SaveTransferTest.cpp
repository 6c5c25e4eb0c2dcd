#include "game/shell/save/SaveTransfer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/store/RemoteStorage.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace zyn;

// Reads a file through a transfer and answers why it failed ("" when it did not).
std::string ReadFailure(platform::RemoteStorage* storage, const char* name) {
  SaveTransfer transfer;
  transfer.Begin(kSaveTransferRead, name, 1, nullptr, kGameFileBytes);
  EXPECT_TRUE(transfer.Start(storage));
  transfer.WaitAndFinish();
  const std::string reason = transfer.FailureReason() != nullptr ? transfer.FailureReason() : "";
  transfer.Release();
  return reason;
}

// A player looking at the log must tell a save that is gone from one that was cut to
// nothing (a full disk, a broken copy).
TEST(SaveTransferTest, AnEmptySaveIsNotReportedAsMissing) {
  ::test::TempFolder folder;
  platform::RemoteStorage storage(folder.Path());
  ASSERT_TRUE(storage.WriteWholeFile("save1.dat", "", 0));
  EXPECT_EQ(ReadFailure(&storage, "save1.dat"), "the file is empty");
  EXPECT_EQ(ReadFailure(&storage, "save2.dat"), "the file does not exist");
}

}  // namespace
