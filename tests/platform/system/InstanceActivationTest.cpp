/*
 * Tests how a second start asks the running instance to raise its window over a Unix socket in the
 * runtime folder. The asking side blocks until it is answered or times out, while the listener
 * acts only inside Serve, so a full exchange needs two threads. The callback's return value
 * travels back as the answer. The fixture points XDG_RUNTIME_DIR at a temp folder to keep the
 * socket private to the test.
 */
#include "platform/system/InstanceActivation.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <fstream>
#include <future>

#include "tests/support/TempFolder.h"

namespace {

// Serves the listener until the asking thread has its answer.
bool AskWhileServing(platform::ActivationListener& listener, bool (*activate)(void*), void* context) {
  // The async policy is required: a deferred task would never report ready, and the loop below
  // would spin forever. The 5000 ms limit ends the loop even when no answer comes.
  std::future<bool> answer = std::async(std::launch::async, [] { return platform::ActivateRunningInstance(5000); });
  while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) listener.Serve(activate, context);
  return answer.get();
}

// Counts its calls through the context pointer, so tests can tell one activation from none or
// several.
bool Raise(void* count) {
  ++*static_cast<int*>(count);
  return true;
}

// Stands for an instance that was reached but could not raise a window, so the asker gets false
// although the exchange worked.
bool NoWindow(void* count) {
  ++*static_cast<int*>(count);
  return false;
}

class InstanceActivationTest : public testing::Test {
 protected:
  ::test::TempFolder folder;
  ::test::ScopedEnv runtime{"XDG_RUNTIME_DIR", folder.Path().c_str()};
};

TEST_F(InstanceActivationTest, RunningInstanceAnswersWhetherItRaisedItsWindow) {
  platform::ActivationListener listener;
  ASSERT_TRUE(listener.Listen());
  // Masks the mode down to the bits for other users, which must all be clear; owner and group bits
  // are not checked.
  EXPECT_EQ(std::filesystem::status(folder.Path() + "/vallorn.activate").permissions() &
                std::filesystem::perms::others_all,
            std::filesystem::perms::none);
  int raised = 0;
  EXPECT_TRUE(AskWhileServing(listener, &Raise, &raised));
  EXPECT_EQ(raised, 1);
  int refused = 0;
  EXPECT_FALSE(AskWhileServing(listener, &NoWindow, &refused));
  EXPECT_EQ(refused, 1);
  listener.Serve(&Raise, &raised);  // nobody waiting: returns at once
  EXPECT_EQ(raised, 1);
}

TEST_F(InstanceActivationTest, NobodyListeningMeansNoAnswer) {
  EXPECT_FALSE(platform::ActivateRunningInstance(100));
  // A socket an ended instance left behind answers nobody, and the next holder replaces it.
  std::ofstream(folder.Path() + "/vallorn.activate") << "stale";
  // The path now exists but is an ordinary file, so connecting to it fails.
  EXPECT_FALSE(platform::ActivateRunningInstance(100));
  platform::ActivationListener listener;
  // Listen must clear the leftover first, as a socket cannot be bound to a path that exists.
  ASSERT_TRUE(listener.Listen());
  int raised = 0;
  EXPECT_TRUE(AskWhileServing(listener, &Raise, &raised));
  listener.Close();
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/vallorn.activate"));
  EXPECT_FALSE(platform::ActivateRunningInstance(100));
}

TEST_F(InstanceActivationTest, AnUnansweredRequestTimesOut) {
  platform::ActivationListener listener;
  ASSERT_TRUE(listener.Listen());  // listening, but never served: a running instance that is busy
  // The system accepts the connection into the listener's backlog without Serve, so connecting
  // succeeds and only the time limit ends the wait.
  EXPECT_FALSE(platform::ActivateRunningInstance(200));
}

TEST_F(InstanceActivationTest, AConnectionWithoutARequestIsDroppedWithoutActivating) {
  platform::ActivationListener listener;
  ASSERT_TRUE(listener.Listen());
  const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = folder.Path() + "/vallorn.activate";
  // Copies the terminator too; the whole path has to fit the fixed sun_path array.
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  // Sent before Serve runs, so the listener finds a waiting connection whose only byte is not a
  // request.
  ASSERT_EQ(write(client, "X", 1), 1);
  int raised = 0;
  listener.Serve(&Raise, &raised);
  EXPECT_EQ(raised, 0);
  close(client);
}

}  // namespace
