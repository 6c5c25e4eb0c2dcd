// Composites mirrored on the network: only the sections the replicated composite holds are
// built (each handed over for replication), a handle naming nothing or another class builds
// none and signals its error, and a removed section is told to the replicated composite by
// its master. A composite without a replicated object never asks.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceNetObjects.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberReplicas.h"
#include "tests/engine/instance/uber/UberCompositeFixture.h"

namespace zyn {
namespace {

using namespace uber_fixture;
using ReplicaLog = std::vector<std::string>;

constexpr uint32_t kMasteredComposite = 40;
constexpr uint32_t kWrongClass = 41;
constexpr uint32_t kRemoteComposite = 42;
constexpr uint32_t kNothing = 99;

// Handles 40 and 42 name replicated composites holding every section but 1; 41 an object of
// another class. Calls are logged.
class FakeReplicas final : public UberReplicas {
 public:
  UberReplicaLookup FindComposite(uint32_t handle) override {
    if (handle == kMasteredComposite || handle == kRemoteComposite) return UberReplicaLookup::kFound;
    return handle == kWrongClass ? UberReplicaLookup::kWrongClass : UberReplicaLookup::kMissing;
  }
  bool SectionExists(uint32_t, uint32_t index) override { return index != 1; }
  void SectionRemoved(uint32_t handle, uint32_t index) override {
    log.push_back("removed " + std::to_string(handle) + " " + std::to_string(index));
  }
  void ReplicateSection(Instance& section) override { log.push_back("replicate " + std::to_string(section.uniqueId)); }
  void SignalError(uint32_t code) override { errors.push_back(code); }
  ReplicaLog log;
  std::vector<uint32_t> errors;
};

// This station masters handle 40 only.
class MasterOf40 final : public InstanceNetObjects {
 public:
  NetInstance* Find(uint32_t handle) override {
    return handle == kMasteredComposite || handle == kRemoteComposite ? reinterpret_cast<NetInstance*>(&word_)
                                                                       : nullptr;
  }
  bool IsMasterCopy(uint32_t handle) override { return handle == kMasteredComposite; }
  void LetGo(uint32_t, Instance&) override {}
  bool FindPlayerNetActive(Instance&, uint32_t, bool&) override { return false; }
  bool FindNpcNetActive(Instance&, bool&) override { return false; }
  bool IsBodyActive(Instance&) override { return false; }

 private:
  uint32_t word_ = 0;
};

class UberReplicasTest : public UberObjectCompositeTest {
 protected:
  UberObjectComposite& Mirrored(uint32_t netHandle) {
    Instance& instance = NewComposite();
    instance.netHandle = netHandle;
    return *new UberObjectComposite(instance, false);
  }

  FakeReplicas replicas_;
  ScopedService<UberReplicas> useReplicas_{UberReplicasSlot(), replicas_};
  MasterOf40 netObjects_;
  ScopedService<InstanceNetObjects> useNetObjects_{InstanceNetObjectsSlot(), netObjects_};
};

TEST_F(UberReplicasTest, AMirroredCompositeBuildsOnlyTheSectionsItsReplicaHolds) {
  UberObjectComposite& composite = Mirrored(kMasteredComposite);
  EXPECT_EQ(SectionIds(composite), (std::vector<uint32_t>{700, 0, 702}));
  EXPECT_EQ(replicas_.log, (ReplicaLog{"replicate 702", "replicate 700"})) << "the priority section first";
  EXPECT_TRUE(replicas_.errors.empty());
}

TEST_F(UberReplicasTest, ACompositeWithoutAReplicaNeverAsks) {
  UberObjectComposite& composite = Mirrored(0);
  EXPECT_EQ(SectionIds(composite), (std::vector<uint32_t>{700, 701, 702}));
  RemoveInstance(*composite.GetSectionInstance(0), RemovalKind::kGone, true);
  EXPECT_TRUE(replicas_.log.empty());
  EXPECT_TRUE(replicas_.errors.empty());
}

TEST_F(UberReplicasTest, AHandleNamingNothingOrAnotherClassBuildsNoSectionAndSignals) {
  const struct {
    uint32_t handle;
    uint32_t error;
  } cases[] = {{kWrongClass, kNetErrorWrongClass}, {kNothing, kNetErrorMissingObject}};
  for (const auto& c : cases) {
    replicas_.errors.clear();
    UberObjectComposite& composite = Mirrored(c.handle);
    EXPECT_EQ(SectionIds(composite), (std::vector<uint32_t>{0, 0, 0})) << c.handle;
    // One for each section tried: the priority section is tried again in the full pass.
    EXPECT_EQ(replicas_.errors, (std::vector<uint32_t>(kSections + 1, c.error)));
  }
  EXPECT_TRUE(replicas_.log.empty());
}

TEST_F(UberReplicasTest, ARemovedSectionIsToldToTheReplicaByItsMasterOnly) {
  UberObjectComposite& mastered = Mirrored(kMasteredComposite);
  replicas_.log.clear();
  RemoveInstance(*mastered.GetSectionInstance(2), RemovalKind::kGone, true);
  EXPECT_EQ(replicas_.log, (ReplicaLog{"removed 40 2"}));

  UberObjectComposite& remote = Mirrored(kRemoteComposite);
  replicas_.log.clear();
  RemoveInstance(*remote.GetSectionInstance(0), RemovalKind::kGone, true);
  EXPECT_TRUE(replicas_.log.empty()) << "a station that is not the master tells nothing";

  // The replicated object went away meanwhile: the removal signals it missing.
  mastered.owner->netHandle = kNothing;
  RemoveInstance(*mastered.GetSectionInstance(0), RemovalKind::kGone, true);
  EXPECT_EQ(replicas_.errors, (std::vector<uint32_t>{kNetErrorMissingObject}));
  EXPECT_NE(mastered.owner->flags & Instance::kQueuedForRemoval, 0) << "its last section gone, the composite goes";
}

}  // namespace
}  // namespace zyn
