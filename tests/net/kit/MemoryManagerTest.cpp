/*
 * Checks the kit's allocator through hooks that record each requested size and which release hook
 * got each block back. A block has a 16-byte header in front of the caller's bytes, and a counted
 * block has 16 more bytes holding its byte count. The header ties a block to the way it was
 * allocated, so it can be freed correctly after the hooks change. The hooks are shared by the
 * process, so the fixture saves them before each test and puts them back after.
 */
#include "net/kit/memory/MemoryManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "net/kit/memory/RefCountedObject.h"

namespace {

using Corvane::MemoryManager;

// A game-like allocator that records what it is asked and which hook freed what.
struct HookRecord {
  std::vector<size_t> requests;
  std::vector<void*> freedByFirst;
  std::vector<void*> freedBySecond;
  // Stays set until a test clears it, so it fails each request made meanwhile, not just one.
  bool failNext = false;
};
// The hooks are plain function pointers and carry no state of their own, so the record has to be
// global. SetUp clears it for each test.
HookRecord gRecord;

void* RecordingAllocate(size_t bytes) {
  // Recorded before the failure check, so a refused request is listed too.
  gRecord.requests.push_back(bytes);
  if (gRecord.failNext) return nullptr;
  // aligned_alloc expects a size that is a multiple of the alignment; the manager's padding to 16
  // provides that.
  return std::aligned_alloc(16, bytes);
}
void FirstRelease(void* block) {
  gRecord.freedByFirst.push_back(block);
  std::free(block);
}
void SecondRelease(void* block) {
  gRecord.freedBySecond.push_back(block);
  std::free(block);
}

class MemoryManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gRecord = {};
    savedAllocate_ = MemoryManager::GetAllocationHook();
    savedRelease_ = MemoryManager::GetReleaseHook();
  }
  void TearDown() override {
    MemoryManager::SetAllocationHook(savedAllocate_);
    MemoryManager::SetReleaseHook(savedRelease_);
  }
  void InstallHooks(MemoryManager::ReleaseHook release) {
    MemoryManager::SetAllocationHook(&RecordingAllocate);
    MemoryManager::SetReleaseHook(release);
  }

  MemoryManager::AllocationHook savedAllocate_ = nullptr;
  MemoryManager::ReleaseHook savedRelease_ = nullptr;
};

TEST_F(MemoryManagerTest, HookRequestsPadTheBlockToSixteenAndAddTheHeader) {
  InstallHooks(&FirstRelease);
  struct Case {
    size_t user;
    size_t requested;
  };
  // The size is rounded up to 16, then 16 is added for the header: 17 becomes 32 + 16 = 48 and 100
  // becomes 112 + 16 = 128. A size of 0 still gets a block, made of the header alone.
  for (Case c : {Case{1, 32}, Case{16, 32}, Case{0, 16}, Case{17, 48}, Case{100, 128}}) {
    gRecord.requests.clear();
    void* p = MemoryManager::Allocate(MemoryManager::GetDefault(), c.user);
    ASSERT_NE(p, nullptr) << c.user;
    ASSERT_EQ(gRecord.requests.size(), 1u);
    EXPECT_EQ(gRecord.requests[0], c.requested) << c.user;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    MemoryManager::Free(MemoryManager::GetDefault(), p);
    ASSERT_FALSE(gRecord.freedByFirst.empty());
    // The release hook gets the header's address, 16 bytes before the user bytes.
    EXPECT_EQ(gRecord.freedByFirst.back(), static_cast<unsigned char*>(p) - MemoryManager::kHeaderSize);
  }
}

TEST_F(MemoryManagerTest, EachBlockIsFreedThroughTheReleaseHookOfItsOwnAllocation) {
  InstallHooks(&FirstRelease);
  void* early = MemoryManager::Allocate(nullptr, 40);
  // The hook changes while early is still held; early must go back through FirstRelease all the
  // same.
  MemoryManager::SetReleaseHook(&SecondRelease);
  void* late = MemoryManager::Allocate(nullptr, 40);
  MemoryManager::SetAllocationHook(nullptr);
  // SecondRelease is still installed here, but this block did not come from the allocation hook,
  // so it must not be given to it.
  void* fromMalloc = MemoryManager::Allocate(nullptr, 40);
  ASSERT_NE(fromMalloc, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(fromMalloc) % 16, 0u);
  std::memset(fromMalloc, 0xAB, 40);

  MemoryManager::Free(nullptr, early);
  MemoryManager::Free(nullptr, late);
  MemoryManager::Free(nullptr, fromMalloc);  // the C library's free, no hook
  ASSERT_EQ(gRecord.freedByFirst.size(), 1u);
  ASSERT_EQ(gRecord.freedBySecond.size(), 1u);
  EXPECT_EQ(gRecord.freedByFirst[0], static_cast<unsigned char*>(early) - 16);
  EXPECT_EQ(gRecord.freedBySecond[0], static_cast<unsigned char*>(late) - 16);
  EXPECT_EQ(MemoryManager::Free(nullptr, nullptr), 0);
}

TEST_F(MemoryManagerTest, FailuresAndSizesBeyondAnyBlockYieldNull) {
  InstallHooks(&FirstRelease);
  gRecord.failNext = true;
  EXPECT_EQ(MemoryManager::Allocate(MemoryManager::GetDefault(), 8), nullptr);
  gRecord.failNext = false;
  gRecord.requests.clear();
  // Sizes whose padding and header would wrap around to a small request.
  constexpr size_t kMax = std::numeric_limits<size_t>::max();
  // kMax - 15 is already a multiple of 16, and adding the header takes it to exactly 0. kMax - 40
  // does not wrap: it pads to kMax - 31 and comes to kMax - 15 with the header, and it too is
  // refused before the hook is called.
  for (size_t n : {kMax, kMax - 1, kMax - 15, kMax - 16, kMax - 40}) {
    EXPECT_EQ(MemoryManager::Allocate(MemoryManager::GetDefault(), n), nullptr) << n;
  }
  EXPECT_TRUE(gRecord.requests.empty()) << "a wrapped size reached the hook";
  MemoryManager::SetAllocationHook(nullptr);
  EXPECT_EQ(MemoryManager::Allocate(nullptr, kMax - 20), nullptr);
}

TEST_F(MemoryManagerTest, TheDefaultManagerIsOneNamedObject) {
  MemoryManager* manager = MemoryManager::GetDefault();
  EXPECT_EQ(manager, MemoryManager::GetDefault());
  EXPECT_EQ(std::u16string(manager->GetName()), u"Default memory manager");
  void* p = MemoryManager::AllocateDebug(24, __FILE__, __LINE__, 0);
  ASSERT_NE(p, nullptr);
  MemoryManager::Free(manager, p);
}

TEST_F(MemoryManagerTest, CountedBlocksAreZeroedAndKeepTheirByteCount) {
  InstallHooks(&FirstRelease);
  auto* p = static_cast<unsigned char*>(Corvane::CountedCalloc(7, 3));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(gRecord.requests.back(), 64u);  // 21 + 16 counted bytes padded to 48, and the header
  uint32_t count = 0;
  // The count lies 16 bytes before the caller's bytes and the block's header another 16 before
  // that, so the release hook below sees p - 32.
  std::memcpy(&count, p - 16, sizeof(count));
  EXPECT_EQ(count, 21u);
  // aligned_alloc does not clear memory, so the zeros must come from CountedCalloc itself.
  for (int i = 0; i < 21; ++i) EXPECT_EQ(p[i], 0) << i;
  Corvane::CountedFree(p);
  EXPECT_EQ(gRecord.freedByFirst.back(), p - 32);
  Corvane::CountedFree(nullptr);
}

TEST_F(MemoryManagerTest, CountedBlocksRefuseZeroAndTotalsBeyondTheirCountWord) {
  InstallHooks(&FirstRelease);
  struct Case {
    uint32_t count, size;
  };
  // 65536 x 65536 and 0x80000000 x 2 are both 2^32, which is 0 in 32 bits. The cases with a 1 fit
  // as products but not once the 16 counted bytes are added: 0xFFFFFFF0 + 16 is again 2^32.
  for (Case c : {Case{0, 8}, Case{8, 0}, Case{65536, 65536}, Case{0xFFFFFFFFu, 1}, Case{0x80000000u, 2},
                 Case{1, 0xFFFFFFF0u}}) {
    EXPECT_EQ(Corvane::CountedCalloc(c.count, c.size), nullptr) << c.count << " x " << c.size;
  }
  EXPECT_TRUE(gRecord.requests.empty());
}

struct Counted : Corvane::RefCountedObject {
  explicit Counted(int* deletions) : deletions_(deletions) {}
  ~Counted() override { ++*deletions_; }
  // Points at the test's own counter, which can still be read after the object is gone.
  int* deletions_;
};

TEST_F(MemoryManagerTest, KitObjectsLiveInKitBlocksUntilTheirLastRelease) {
  InstallHooks(&FirstRelease);
  int deletions = 0;
  // The plain new expression reaches the recording hook, so the class allocates from the kit. The
  // object starts with one reference, held by its creator.
  auto* object = new Counted(&deletions);
  ASSERT_FALSE(gRecord.requests.empty());
  EXPECT_EQ(object->GetRefCount(), 1);
  EXPECT_EQ(object->AddRef(), object);
  EXPECT_EQ(object->Release(), 1u);
  EXPECT_EQ(deletions, 0);
  // Release returns the references left; at 0 the object has been deleted and must not be used
  // again.
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(gRecord.freedByFirst.size(), 1u);
}

}  // namespace
