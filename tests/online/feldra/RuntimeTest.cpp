#include "online/feldra/core/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/IServiceRegistry.h"
#include "online/feldra/core/IServiceWork.h"
#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/SingletonRegistry.h"
#include "online/feldra/core/ZClient.h"
#include "online/feldra/core/ZGameHooks.h"
#include "online/feldra/core/ZServiceThread.h"
#include "platform/threads/Event.h"
#include "platform/threads/Thread.h"
#include "tests/online/feldra/CountingAllocator.h"

namespace {

constexpr uint32_t kShortPeriodMicroseconds = 2000;
constexpr uint32_t kWaitMs = 5000;

/// Starts the library for a test and always shuts it down, leaving no block behind.
class RuntimeTest : public testing::Test {
 protected:
  void SetUp() override {
    feldra_test::MakeErrorContextForTheProcess();
    ASSERT_TRUE(Feldra::SetServiceDomain("services.test"));
  }
  void TearDown() override {
    Feldra::Shutdown();
    EXPECT_EQ(allocator_.LiveBlocks(), 0u);
    Feldra::SetServiceDomain("");
    Feldra::SetGameHooks({});
  }
  int32_t Start(int32_t mode = Feldra::kTransportSecure) {
    const int32_t result = Feldra::Initialize(&allocator_, "kolv", mode);
    if (Feldra::GetServiceThread()) Feldra::GetServiceThread()->SetPeriod(kShortPeriodMicroseconds);
    return result;
  }

  feldra_test::CountingAllocator allocator_;
};

TEST_F(RuntimeTest, TheRootUrlFollowsTheModeAndTheDomain) {
  struct Case {
    const char* domain;
    int32_t mode;
    const char* rootUrl;
  };
  const Case cases[] = {
      {"services.test", Feldra::kTransportSecure, "https://kolv.services.test"},
      {"services.test", Feldra::kTransportPlain, "http://kolv.services.test:8080"},
      {"services.test", 7, "https://kolv.services.test"},
      {"services.test:8443", Feldra::kTransportSecure, "https://kolv.services.test:8443"},
      {"services.test:9000", Feldra::kTransportPlain, "http://kolv.services.test:9000"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Feldra::SetServiceDomain(c.domain));
    EXPECT_EQ(Start(c.mode), 0) << c.domain;
    ASSERT_NE(Feldra::GetRootUrl(), nullptr);
    EXPECT_STREQ(Feldra::GetRootUrl(), c.rootUrl);
    EXPECT_NE(Feldra::GetServiceThread(), nullptr);
    EXPECT_TRUE(Feldra::GetGameInterface()->IsNetworkReady());
    Feldra::Shutdown();
    EXPECT_EQ(Feldra::GetClient(), nullptr);
    EXPECT_EQ(Feldra::GetRootUrl(), nullptr);
    EXPECT_EQ(Feldra::GetServiceThread(), nullptr);
  }
}

TEST_F(RuntimeTest, WithoutADomainTheGameInterfaceIsNotReadyAndNothingStarts) {
  Feldra::SetServiceDomain("");
  EXPECT_EQ(Start(), Feldra::kResultNotInitialized);
  ASSERT_NE(Feldra::GetClient(), nullptr);  // Shutdown still frees it
  EXPECT_FALSE(Feldra::GetGameInterface()->IsNetworkReady());
  EXPECT_EQ(Feldra::GetServiceThread(), nullptr);
  EXPECT_EQ(Feldra::Update(), 0);
}

TEST_F(RuntimeTest, ADomainLongerThanKeptIsRefused) {
  const std::string longest(Feldra::kMaxServiceDomainLength, 'd');
  EXPECT_TRUE(Feldra::SetServiceDomain(longest.c_str()));
  EXPECT_FALSE(Feldra::SetServiceDomain((longest + "d").c_str()));
}

class RecordingRegistry : public Feldra::IServiceRegistry {
 public:
  Feldra::ZDataService* GetDataService(const Feldra::ZString& url, const Feldra::ZDataServiceHandler&) override {
    urls.emplace_back(url.CStr());
    return nullptr;
  }
  void ReleaseDataService(Feldra::ZDataService*) override {}
  Feldra::ZDataService* FindDataService(const Feldra::ZString&) override { return nullptr; }
  void DestroyAll() override { ++destroyAllCalls; }

  std::vector<std::string> urls;
  int destroyAllCalls = 0;
};

TEST_F(RuntimeTest, DataServiceTextsBecomeUrlsUnderTheRoot) {
  RecordingRegistry registry;
  Feldra::ScopedServiceRegistry scoped(registry);
  ASSERT_EQ(Start(), 0);
  Feldra::ZClient* client = Feldra::GetClient();
  client->GetDataService("kolv", {});
  client->GetDataService("/kolv/svc", {});
  client->GetDataService("https://other.test/kolv", {});
  client->GetDataService("httpish", {});  // "http" starts it, so it is taken as it is
  EXPECT_EQ(registry.urls, (std::vector<std::string>{"https://kolv.services.test/kolv", "https://kolv.services.test/kolv/svc",
                                                     "https://other.test/kolv", "httpish"}));
  Feldra::Shutdown();
  EXPECT_EQ(registry.destroyAllCalls, 1);
}

/// Records the steps of each tick; can queue notices from the service thread and hold a
/// tick until the thread is asked to stop.
class RecordingWork : public Feldra::IServiceWork {
 public:
  void ProcessRequests() override {
    Record("requests");
    if (queueNotices) {
      for (int i = 0; i < 3; ++i) Feldra::GetServiceThread()->GetNoticeQueue().Enqueue(Feldra::New<OrderNotice>(this, i));
      queueNotices = false;
    }
    if (holdUntilStopping) {
      inTick.Signal();
      // One read of the thread a turn: shutting down clears the global before it joins this
      // thread, so a second read could find it gone while the first still named it.
      for (Feldra::ZServiceThread* thread = Feldra::GetServiceThread();
           thread != nullptr && thread->GetState() == Feldra::ZServiceThread::kRunning;
           thread = Feldra::GetServiceThread()) {
        platform::SleepMs(1);
      }
    }
  }
  void UpkeepConnections() override { Record("connections"); }
  void RefreshTicket() override { Record("ticket"); }
  void FlushMetrics() override { Record("metrics"); }
  void TrackUsage() override {
    Record("usage");
    ticked.Signal();
  }
  void FinalFlush() override { Record("final"); }

  struct OrderNotice : Feldra::ZNotice {
    OrderNotice(RecordingWork* owner, int index) : owner(owner), index(index) {}
    void Run() override {
      std::lock_guard<std::mutex> guard(owner->lock);
      owner->delivered.push_back(index);
      owner->deliveryThreads.push_back(platform::GetCurrentThreadId());
    }
    RecordingWork* owner;
    int index;
  };

  std::vector<std::string> Steps() {
    std::lock_guard<std::mutex> guard(lock);
    return steps;
  }
  void Record(const char* step) {
    std::lock_guard<std::mutex> guard(lock);
    steps.emplace_back(step);
    serviceThreadId = platform::GetCurrentThreadId();
  }

  std::mutex lock;
  std::vector<std::string> steps;
  std::vector<int> delivered;
  std::vector<uint32_t> deliveryThreads;
  uint32_t serviceThreadId = 0;
  std::atomic<bool> queueNotices{false};
  std::atomic<bool> holdUntilStopping{false};
  platform::Event ticked{platform::EventReset::Auto};
  platform::Event inTick{platform::EventReset::Auto};
};

TEST_F(RuntimeTest, EachTickRunsTheStepsInOrderOnTheServiceThreadAndShutdownFlushesLast) {
  RecordingWork work;
  Feldra::ScopedServiceWork scoped(work);
  ASSERT_EQ(Start(), 0);
  ASSERT_TRUE(work.ticked.Wait(kWaitMs));
  Feldra::Shutdown();
  const std::vector<std::string> steps = work.Steps();
  const std::vector<std::string> tick = {"requests", "connections", "ticket", "metrics", "usage"};
  ASSERT_GE(steps.size(), tick.size() + 1);
  EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 5), tick);
  EXPECT_EQ(steps.back(), "final");
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "final"), 1);
  EXPECT_NE(work.serviceThreadId, platform::GetCurrentThreadId());
}

TEST_F(RuntimeTest, ShutdownDuringATickSkipsItsRemainingSteps) {
  RecordingWork work;
  work.holdUntilStopping = true;
  Feldra::ScopedServiceWork scoped(work);
  // A long period: only the stop may end the wait, not the next tick.
  ASSERT_EQ(Feldra::Initialize(&allocator_, "kolv", Feldra::kTransportSecure), 0);
  Feldra::GetServiceThread()->Wake();
  ASSERT_TRUE(work.inTick.Wait(kWaitMs));
  Feldra::Shutdown();
  EXPECT_EQ(work.Steps(), (std::vector<std::string>{"requests", "final"}));
}

TEST_F(RuntimeTest, NoticesQueuedOnTheServiceThreadRunInOrderInUpdateOnTheGameThread) {
  RecordingWork work;
  work.queueNotices = true;
  Feldra::ScopedServiceWork scoped(work);
  ASSERT_EQ(Start(), 0);
  ASSERT_TRUE(work.ticked.Wait(kWaitMs));
  EXPECT_TRUE(work.delivered.empty());  // nothing runs before the game asks
  Feldra::Update();
  EXPECT_EQ(work.delivered, (std::vector<int>{0, 1, 2}));
  for (uint32_t thread : work.deliveryThreads) EXPECT_EQ(thread, platform::GetCurrentThreadId());
  Feldra::Update();
  EXPECT_EQ(work.delivered.size(), 3u);  // each notice runs once
}

TEST_F(RuntimeTest, NoticesMayBeDeliveredOnTheServiceThreadInstead) {
  RecordingWork work;
  Feldra::ScopedServiceWork scoped(work);
  ASSERT_EQ(Start(), 0);
  Feldra::GetServiceThread()->SetDeliverOnServiceThread(true);
  work.queueNotices = true;
  for (int tick = 0; tick < 3; ++tick) ASSERT_TRUE(work.ticked.Wait(kWaitMs));
  Feldra::Shutdown();
  ASSERT_EQ(work.delivered, (std::vector<int>{0, 1, 2}));
  for (uint32_t thread : work.deliveryThreads) EXPECT_NE(thread, platform::GetCurrentThreadId());
}

std::atomic<uint32_t> gameClock{0};
uint32_t GameClock() { return gameClock.load(); }

TEST_F(RuntimeTest, UpdateCopiesTheGameClock) {
  Feldra::SetGameHooks({.gameTime = &GameClock});
  ASSERT_EQ(Start(), 0);
  gameClock = 1234;
  Feldra::Update();
  EXPECT_EQ(Feldra::GetServiceThread()->GetGameTime(), 1234u);
  EXPECT_EQ(Feldra::GetGameInterface()->GetGameTime(), 1234u);
}

/// Notes its destruction in a shared order.
class NotingSingleton : public Feldra::ZObject {
 public:
  NotingSingleton(std::vector<int>* order, int index) : order_(order), index_(index) {}
  ~NotingSingleton() override { order_->push_back(index_); }

 private:
  std::vector<int>* order_;
  int index_;
};

TEST_F(RuntimeTest, TheServiceThreadDestroysTheSingletonsInRegistrationOrderAsItEnds) {
  std::vector<int> order;
  ASSERT_EQ(Start(), 0);
  const int before = Feldra::CountSingletons();  // the library's own
  for (int i = 0; i < 3; ++i) Feldra::RegisterSingleton(Feldra::New<NotingSingleton>(&order, i));
  EXPECT_EQ(Feldra::CountSingletons(), before + 3);
  Feldra::Shutdown();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Feldra::CountSingletons(), 0);
}

class CountingNotice : public Feldra::ZNotice {
 public:
  CountingNotice(Feldra::ZNoticeQueue* queue, std::vector<int>* runs, int index, bool queueAnother)
      : queue_(queue), runs_(runs), index_(index), queueAnother_(queueAnother) {}
  void Run() override {
    runs_->push_back(index_);
    if (queueAnother_) queue_->Enqueue(Feldra::New<CountingNotice>(queue_, runs_, index_ + 10, false));
  }

 private:
  Feldra::ZNoticeQueue* queue_;
  std::vector<int>* runs_;
  int index_;
  bool queueAnother_;
};

TEST(ZNoticeQueue, ANoticeQueuedWhileDeliveringRunsAtTheNextDeliveryAndUndeliveredOnesAreFreed) {
  feldra_test::CountingAllocator allocator;
  std::vector<int> runs;
  {
    Feldra::ZNoticeQueue queue;
    queue.Enqueue(Feldra::New<CountingNotice>(&queue, &runs, 1, true));
    queue.Enqueue(Feldra::New<CountingNotice>(&queue, &runs, 2, false));
    queue.Enqueue(nullptr);
    queue.Deliver();
    EXPECT_EQ(runs, (std::vector<int>{1, 2}));
    EXPECT_FALSE(queue.IsEmpty());
    queue.Deliver();
    EXPECT_EQ(runs, (std::vector<int>{1, 2, 11}));
    EXPECT_TRUE(queue.IsEmpty());
    queue.Enqueue(Feldra::New<CountingNotice>(&queue, &runs, 3, false));
  }
  EXPECT_EQ(runs.size(), 3u);  // the last was destroyed, never run
  EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST(ZNoticeQueue, NoticesFromManyThreadsAreEachDeliveredOnce) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  feldra_test::CountingAllocator allocator;
  std::vector<int> runs;
  Feldra::ZNoticeQueue queue;
  std::atomic<bool> done{false};
  std::vector<platform::Thread> producers(kThreads);
  struct Producer {
    Feldra::ZNoticeQueue* queue;
    std::vector<int>* runs;
  } producer{&queue, &runs};
  for (platform::Thread& thread : producers) {
    thread.Start("producer", [](void* context) -> uint32_t {
      auto* p = static_cast<Producer*>(context);
      for (int i = 0; i < kPerThread; ++i) p->queue->Enqueue(Feldra::New<CountingNotice>(p->queue, p->runs, i, false));
      return 0;
    }, &producer);
  }
  while (!done) {
    queue.Deliver();
    done = runs.size() == static_cast<size_t>(kThreads * kPerThread);
    if (!done) platform::YieldThread();
  }
  for (platform::Thread& thread : producers) thread.Join();
  queue.Deliver();
  EXPECT_EQ(runs.size(), static_cast<size_t>(kThreads * kPerThread));
}

struct Counter {
  void Add(int amount) { total += amount; }
  int total = 0;
};
int freeTotal = 0;
void AddToFree(int amount) { freeTotal += amount; }

TEST(ZCallback, CallsFreeFunctionsAndMembersAndTheEmptyOneDoesNothing) {
  freeTotal = 0;
  Counter counter;
  const auto member = Feldra::ZCallback<int>::Of<&Counter::Add>(&counter);
  const auto plain = Feldra::ZCallback<int>::Of<&AddToFree>();
  member(3);
  plain(4);
  Feldra::ZCallback<int>{}(5);
  EXPECT_EQ(counter.total, 3);
  EXPECT_EQ(freeTotal, 4);
  EXPECT_TRUE(Feldra::ZCallback<int>{}.IsEmpty());
  EXPECT_FALSE(member == plain);
}

TEST(ZCriticalSection, NestsOnOneThreadAndKnowsWhenHeld) {
  Feldra::ZCriticalSection section;
  EXPECT_FALSE(section.IsLocked());
  section.Lock();
  section.Lock();
  EXPECT_TRUE(section.IsLocked());
  section.Unlock();
  EXPECT_TRUE(section.IsLocked());
  section.Unlock();
  EXPECT_FALSE(section.IsLocked());
}

}  // namespace
