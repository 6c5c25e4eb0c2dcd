// A service slot always holds a service; a scoped replacement puts back what it replaced,
// however replacements nest.

#include "engine/core/statics/Service.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

class Greeter {
 public:
  virtual ~Greeter() = default;
  virtual const char* Name() const = 0;
};

// Keeps the pointer and not a copy, so the name must outlive the greeter; the tests pass string
// literals.
class NamedGreeter final : public Greeter {
 public:
  explicit NamedGreeter(const char* name) : name_(name) {}
  const char* Name() const override { return name_; }

 private:
  const char* name_;
};

TEST(ServiceTest, TheLeastServesUntilOneIsInstalledForGood) {
  NamedGreeter least("least");
  NamedGreeter real("real");
  // Greeter is abstract, so the slot can only refer to a service, not store one. The greeters are
  // declared first and therefore outlive the slot.
  ServiceSlot<Greeter> slot(least);
  EXPECT_STREQ(slot.Get().Name(), "least");
  slot.Install(real);
  EXPECT_STREQ(slot.Get().Name(), "real");
}

TEST(ServiceTest, ScopedReplacementsRestoreWhatEachReplacedInReverseOrder) {
  NamedGreeter least("least");
  NamedGreeter outer("outer");
  NamedGreeter inner("inner");
  ServiceSlot<Greeter> slot(least);
  {
    ScopedService<Greeter> useOuter(slot, outer);
    EXPECT_STREQ(slot.Get().Name(), "outer");
    {
      // Remembers the outer service, not the least one, so leaving this block must bring back
      // "outer". Block scope guarantees that the inner replacement ends first.
      ScopedService<Greeter> useInner(slot, inner);
      EXPECT_STREQ(slot.Get().Name(), "inner");
    }
    EXPECT_STREQ(slot.Get().Name(), "outer");
  }
  EXPECT_STREQ(slot.Get().Name(), "least");
}

TEST(ServiceTest, AScopedReplacementOverAnInstalledServiceGivesItBack) {
  NamedGreeter least("least");
  NamedGreeter real("real");
  NamedGreeter fake("fake");
  ServiceSlot<Greeter> slot(least);
  slot.Install(real);
  {
    // What comes back is the service in place at this moment, "real", and not the one the slot was
    // built with.
    ScopedService<Greeter> useFake(slot, fake);
    EXPECT_STREQ(slot.Get().Name(), "fake");
  }
  EXPECT_STREQ(slot.Get().Name(), "real");
}

}  // namespace
}  // namespace zyn
