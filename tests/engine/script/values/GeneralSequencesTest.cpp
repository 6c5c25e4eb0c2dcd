// The general sequences a script waits on: animation ends, cinematic times, uber-object
// births and bindable instance references, polled over instances that come and go.
#include <limits>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/values/GeneralSequences.h"
#include "engine/script/values/ScriptSequenceWorld.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace {

using zyn::ScriptSequenceWorld;

// Polls script waits against a faked cinematic and animation world and against real instances that
// the tests add and remove. The fixture puts the fake into the service slot for the length of a
// test, and Make roots each new sequence so that a collection cannot free it between polls.
// Instance waits are asked directly through IsPending, while the cinematic waits are stepped with
// Update first, so a change to the fake shows there only after the next Update.
class FakeSequenceWorld final : public ScriptSequenceWorld {
 public:
  bool AnimationLayerEnded(const zyn::Instance&) override { return animationEnded; }
  // Works out ofOwner afresh on each call, so the stored value is ignored and a test changes
  // ownership through cinematicOwner alone. The check of exists matters because a null owner would
  // otherwise equal the null default of cinematicOwner.
  Cinematic CurrentCinematic(const void* owner) override {
    Cinematic seen = cinematic;
    seen.ofOwner = seen.exists && owner == cinematicOwner;
    return seen;
  }

  bool animationEnded = false;
  Cinematic cinematic;
  const void* cinematicOwner = nullptr;
};

class GeneralSequencesTest : public ScriptTypeTest {
 protected:
  // held_ has eight slots and count_ is not checked against them, so a test makes at most eight
  // sequences unless it resets count_.
  template <class T, class... Args>
  T* Make(Args... args) {
    T* sequence = new T(args...);
    held_[count_++] = zyn::GCObjectRef(sequence);
    return sequence;
  }
  // Both steps are needed: the waits below find instances by handle or by id, and after this
  // neither lookup may reach the removed one.
  void Remove(zyn::Instance& instance) {
    zyn::EraseUniqueId(instance);
    zyn::FreeInstanceSlot(instance.handle.slotIndex);
  }

  InstanceWorld world_;
  FakeSequenceWorld fake_;
  // Declared after fake_, because members are destroyed in reverse order and this scope must end
  // while the fake it refers to still exists.
  zyn::ScopedService<ScriptSequenceWorld> use_{zyn::ScriptSequenceWorldSlot(), fake_};
  zyn::GCObjectRef held_[8];
  uint32_t count_ = 0;
};

TEST_F(GeneralSequencesTest, AnAnimationWaitEndsWithTheAnimationItsStopOrItsInstance) {
  zyn::Instance& deer = world_.Add(500);
  auto* wait = Make<zyn::NtAnimatedSequence>(deer.handle);
  EXPECT_TRUE(wait->IsPending());
  fake_.animationEnded = true;
  EXPECT_FALSE(wait->IsPending());

  fake_.animationEnded = false;
  auto* stopped = Make<zyn::NtAnimatedSequence>(deer.handle);
  stopped->Stop();
  EXPECT_FALSE(stopped->IsPending());

  auto* gone = Make<zyn::NtAnimatedSequence>(deer.handle);
  // animationEnded is false again at this point, so only the loss of the instance can end this
  // wait.
  Remove(deer);
  EXPECT_FALSE(gone->IsPending()) << "a removed instance reads as none";
  EXPECT_FALSE(Make<zyn::NtAnimatedSequence>(zyn::InstanceHandle{0, 0})->IsPending());
  EXPECT_STREQ(gone->GetTypeName(), "NtAnimatedSequence");
}

struct CineCase {
  // Printed when a case fails, since the numbers alone do not say which rule broke.
  const char* what;
  // Zero means the start, a negative value counts back from the end, and the largest float means
  // the end itself.
  float target;
  bool activeAtStart;  // the owner's cinematic plays when the wait begins
  float later;         // playback time at the next poll
  bool pendingAfterStart;
  bool pendingLater;
};

TEST_F(GeneralSequencesTest, ACinematicWaitEndsAtItsTargetTime) {
  const float kEnd = std::numeric_limits<float>::max();
  const CineCase cases[] = {
      {"the start, already playing", 0.0f, true, 1.0f, false, false},
      {"a time not reached", 5.0f, true, 4.0f, true, true},
      {"a time reached", 5.0f, true, 5.0f, true, false},
      {"two units before the end of ten", -2.0f, true, 8.0f, true, false},
      {"two units before the end, not yet", -2.0f, true, 7.5f, true, true},
      {"the end of ten", kEnd, true, 9.9f, true, true},
  };
  // Only the address of owner is used, as an identity to compare.
  int owner = 0;
  fake_.cinematicOwner = &owner;
  for (const CineCase& c : cases) {
    // The second field is ofOwner, which CurrentCinematic overwrites. The length of 10 turns the
    // target -2 into time 8, so that wait is pending at 7.5 and over at 8.
    fake_.cinematic = {true, false, c.activeAtStart, 0.0f, 10};
    auto* wait = Make<zyn::NtCineSequence>(static_cast<const void*>(&owner), c.target);
    // This first step lets the wait start at time 0; a target of 0 is reached at once.
    wait->Update(0.0f);
    EXPECT_EQ(wait->IsPending(), c.pendingAfterStart) << c.what;
    fake_.cinematic.now = c.later;
    wait->Update(0.1f);
    EXPECT_EQ(wait->IsPending(), c.pendingLater) << c.what;
    // The next Make reuses slot 0 and drops the previous wait, so the number of cases is not bound
    // by the size of held_.
    count_ = 0;
  }
}

TEST_F(GeneralSequencesTest, ACinematicWaitStartsOnlyWithItsOwnCinematicAndEndsWhenItStops) {
  int owner = 0;
  int other = 0;
  auto* wait = Make<zyn::NtCineSequence>(static_cast<const void*>(&owner), std::numeric_limits<float>::max());
  wait->Update(0.0f);
  EXPECT_TRUE(wait->IsPending()) << "no handler before the start: still waiting";
  fake_.cinematicOwner = &other;
  fake_.cinematic = {true, false, true, 1.0f, 10};
  wait->Update(0.1f);
  EXPECT_TRUE(wait->IsPending()) << "another cinematic does not start it";
  fake_.cinematicOwner = &owner;
  // This step is what starts the wait. Without it the stop below would prove nothing, as a wait
  // that has not started stays pending when no cinematic plays.
  wait->Update(0.1f);
  EXPECT_TRUE(wait->IsPending());
  fake_.cinematic.active = false;  // the cinematic ended
  wait->Update(0.1f);
  EXPECT_FALSE(wait->IsPending());
  EXPECT_STREQ(wait->GetTypeName(), "NtCineSequence");
}

// The waits learn what an instance is by querying it, so these callbacks say yes to one question
// and 0 to the rest.
uintptr_t AnswersAsComposite(zyn::Instance*, uint32_t query) { return query == zyn::kQueryIsUberComposite ? 1 : 0; }
uintptr_t AnswersAsSection(zyn::Instance*, uint32_t query) { return query == zyn::kQueryIsUberSection ? 1 : 0; }

TEST_F(GeneralSequencesTest, ABirthWaitFollowsTheUberObjectOfItsIntro) {
  EXPECT_FALSE(Make<zyn::WaitForAllSectionsBirthSequence>(0u)->IsPending());
  EXPECT_FALSE(Make<zyn::WaitForAllSectionsBirthSequence>(77u)->IsPending()) << "no instance of that intro";
  world_.Add(77);
  auto* plain = Make<zyn::WaitForAllSectionsBirthSequence>(77u);
  EXPECT_TRUE(plain->IsPending()) << "not an uber object: waits until stopped";
  plain->Stop();
  EXPECT_FALSE(plain->IsPending());

  zyn::Instance& tower = world_.Add(78, nullptr, &AnswersAsComposite);
  auto* composite = new zyn::UberObjectComposite(tower, true);  // the tower's user data owns it
  zyn::Instance& wing = world_.Add(79, nullptr, &AnswersAsSection);
  // The parent link is how the section's wait gets from the wing to the composite.
  wing.parent = &tower;
  auto* byComposite = Make<zyn::WaitForAllSectionsBirthSequence>(78u);
  auto* bySection = Make<zyn::WaitForAllSectionsBirthSequence>(79u);
  EXPECT_TRUE(byComposite->IsPending() && bySection->IsPending()) << "sections not born yet";
  // Set on the composite alone, yet it must end both waits.
  composite->sectionsBuilt = true;
  EXPECT_FALSE(byComposite->IsPending()) << "the composite's sections are born";
  EXPECT_FALSE(bySection->IsPending()) << "a section follows its composite";
  wing.parent = nullptr;

  // Answers as a composite, but no UberObjectComposite is made for it, unlike the tower.
  world_.Add(80, nullptr, &AnswersAsComposite);
  EXPECT_TRUE(Make<zyn::WaitForAllSectionsBirthSequence>(80u)->IsPending()) << "a composite that holds none waits";
}

TEST_F(GeneralSequencesTest, AnInstanceReferenceWaitEndsWhenItsInstanceLives) {
  // The id is looked up again at each poll, so removing the instance makes the wait pending again.
  // The animation wait differs: it ends with its instance.
  auto* wait = Make<zyn::ScriptInstanceRefIsUnBindableSequence>(90u);
  EXPECT_TRUE(wait->IsPending());
  zyn::Instance& crate = world_.Add(90);
  EXPECT_FALSE(wait->IsPending());
  Remove(crate);
  EXPECT_TRUE(wait->IsPending());
  wait->Stop();
  EXPECT_FALSE(wait->IsPending());
  EXPECT_TRUE(Make<zyn::ScriptInstanceRefIsUnBindableSequence>(0u)->IsPending()) << "an empty reference never binds";
}

}  // namespace
}  // namespace test
