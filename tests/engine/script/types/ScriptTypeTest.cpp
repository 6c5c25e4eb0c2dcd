// Script types read in place: packages, the descriptors they link to, link order, code
// prepared at linking, look-ups by name, state handlers, names of types without a record,
// and unloading with the types that loaded types still reference.
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/script/types/NativeBuiltIn.h"
#include "engine/script/types/Package.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptType.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"

namespace test {
namespace {

using zyn::GetScriptRegistry;
using zyn::MethodRecord;
using zyn::ScriptType;
using zyn::TypeRecord;

// A package appears with the first type that names it and goes with the last, so it is looked up
// both while the batch lives and after it is gone.
TEST_F(ScriptTypeTest, TypesJoinTheirPackagesWhichGoWithTheirLastType) {
  const std::string source = R"(
type stActor 7001
  package stPackA "test/a"
end
type stHero 7002
  package stPackA "test/a"
  base 7001
end
type stOther 7003
  package stPackB "test/b"
end
)";
  {
    // The inner scope ends the batch, and so its types, before the last two look-ups.
    LoadedScriptTypes types(Assemble(source));
    zyn::Package* a = GetScriptRegistry().FindPackage(Id("stPackA"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Count(), 2u) << "the second type found the package the first made";
    EXPECT_EQ(GetScriptRegistry().FindType(Id("stPackA"), Id("stHero")), types.Find(7002));
    EXPECT_EQ(GetScriptRegistry().FindType(Id("stPackB"), Id("stHero")), nullptr);
    EXPECT_EQ(GetScriptRegistry().FindType(Id("stNoPackage"), Id("stHero")), nullptr);

    ScriptType* hero = types.Find(7002);
    EXPECT_EQ(hero->BaseType(), types.Find(7001));
    // IsA follows the base chain upwards only: stHero is an stActor through base 7001, but stActor
    // is no stHero. When a package is given too, it must match as well.
    EXPECT_TRUE(hero->IsA(Id("stActor")));
    EXPECT_TRUE(hero->IsA(Id("stPackA"), Id("stActor")));
    EXPECT_FALSE(hero->IsA(Id("stPackB"), Id("stActor")));
    EXPECT_FALSE(types.Find(7001)->IsA(Id("stHero")));
    // A base's section id counts as well as the type's own: 7001 is the base of stHero, while 7003
    // is unrelated to it.
    EXPECT_TRUE(hero->IsFromSection(7001));
    EXPECT_FALSE(hero->IsFromSection(7003));
    for (uint32_t id : {7001u, 7002u, 7003u}) EXPECT_TRUE(types.Find(id)->IsLinked()) << id;
  }
  EXPECT_EQ(GetScriptRegistry().FindPackage(Id("stPackA")), nullptr);
  EXPECT_EQ(GetScriptRegistry().FindPackage(Id("stPackB")), nullptr);
}

// Each of the four types gets its descriptor in a different way: by its own registered name, from
// its base, from the script default, or from the native default because it is a `nativevalue`.
TEST_F(ScriptTypeTest, TypesTakeTheirOwnTheirBasesOrADefaultDescriptor) {
  // Declared before the types, so it is destroyed after them and the descriptor stays registered
  // until they are released.
  ScopedNative actor(new RecordingNative("test/native", "stnactor", false, 0, &log));
  const std::string source = R"(
type stnactor 7011
  package stPackN "test/native"
  method Touch native
  endmethod
end
type stnhero 7012
  package stPackN "test/native"
  base 7011
  method Touch native
  endmethod
end
type stnplain 7013
  package stPackN "test/native"
end
type stnvalue 7014
  package stPackN "test/native"
  nativevalue
end
)";
  LoadedScriptTypes types(Assemble(source));
  EXPECT_EQ(types.Find(7011)->NativeType(), actor.Get());
  EXPECT_EQ(types.Find(7012)->NativeType(), actor.Get()) << "a class without one inherits its base's";
  EXPECT_EQ(types.Find(7013)->NativeType(), &GetScriptRegistry().DefaultScript());
  EXPECT_EQ(types.Find(7014)->NativeType(), &GetScriptRegistry().DefaultNative());
  // RecordingNative binds its thunk at position 0 only. stnhero declares its own Touch there, so
  // finding the thunk in both types shows that the shared descriptor was bound to each of them.
  for (uint32_t id : {7011u, 7012u}) {
    const MethodRecord& touch = types.Find(id)->View().methods[0];
    EXPECT_EQ(touch.Thunk(), &RecordingNative::Thunk) << "the natives are bound by position in " << id;
  }
  EXPECT_EQ(GetScriptRegistry().CreateObject(Id("stPackN"), Id("stnvalue")), nullptr) << "values are not objects";
  EXPECT_EQ(GetScriptRegistry().CreateObject(Id("stPackN"), Id("stnmissing")), nullptr);
}

// Binds a thunk at each listed position and keeps whether the type took it.
class CheckedBindings final : public zyn::NativeScriptType {
 public:
  explicit CheckedBindings(std::vector<uint32_t> positions)
      : NativeScriptType("test/checked", "stnchecked", false, false, 0, 0), positions_(std::move(positions)) {}
  bool Bind(ScriptType* type) override {
    NativeScriptType::Bind(type);
    // Positions are tried in the order given, so taken[i] is the answer for positions_[i].
    for (uint32_t position : positions_) taken.push_back(BindNative(position, &RecordingNative::Thunk));
    return true;
  }
  std::vector<bool> taken;

 private:
  std::vector<uint32_t> positions_;
};

TEST_F(ScriptTypeTest, NativesBindOnlyAtNativeMethodsOfTheType) {
  // The plain pointer is kept so that the test can read `taken` after linking has run Bind. Of the
  // three methods below, positions 0 and 2 are native ones.
  auto* checked = new CheckedBindings({0, 1, 2, 40});
  ScopedNative registered(checked);
  LoadedScriptTypes types(Assemble(R"(
type stnchecked 7015
  package stPackC "test/checked"
  method Native native
  endmethod
  method Scripted
    ret
  endmethod
  method Unbound native
  endmethod
end
)"));
  ASSERT_TRUE(types.Find(7015)->IsLinked());
  EXPECT_EQ(checked->taken, (std::vector<bool>{true, false, true, false}))
      << "a script method (1) and a position past the methods (40) take no thunk";
  // The thunk word must still be zero, which shows that the refused binding wrote nothing into the
  // method.
  EXPECT_EQ(types.Find(7015)->View().methods[1].thunk, 0u) << "the script method keeps its code";
}

TEST_F(ScriptTypeTest, RegisteringAgainReplacesAndReleasesTheFirstDescriptor) {
  auto* first = new RecordingNative("test/again", "stagain", false, 0, &log);
  // This extra reference keeps the first descriptor alive once the registry drops it, so its count
  // can still be read: 2 while registered (the test's and the registry's), then 1.
  first->AddRef();  // watched here
  ScopedNative registered(first);
  EXPECT_EQ(first->GetRefCount(), 2);
  // Both ScopedNatives carry the same names. `second` is destroyed first and unregisters them, so
  // nothing is left under those names when `registered` does the same.
  ScopedNative second(new RecordingNative("test/again", "stagain", false, 0, &log));
  EXPECT_EQ(first->GetRefCount(), 1) << "the registry let go of the first";
  EXPECT_EQ(GetScriptRegistry().FindNativeType("test/again", "stagain"), second.Get());
  EXPECT_EQ(GetScriptRegistry().FindNativeType(nullptr, "stagain"), nullptr);
  EXPECT_EQ(GetScriptRegistry().FindNativeType("test/again", "StAgain"), nullptr) << "case-sensitive";
  // Gives back the test's own reference, so `first` must not be used after this.
  first->Release();
}

// RecordingNative logs each Bind, which runs when a type is linked, so the log shows the link
// order.
TEST_F(ScriptTypeTest, TypesLinkInAscendingLinkOrderKeepingLoadOrderForTies) {
  const char* names[] = {"stla", "stlb", "stlc", "stld"};
  // ScopedNative can't be copied or moved, so the vector holds pointers to it. Each type needs a
  // descriptor of its own, or the log couldn't tell the types apart.
  std::vector<std::unique_ptr<ScopedNative>> natives;
  for (const char* name : names) natives.push_back(std::make_unique<ScopedNative>(new RecordingNative("test/order", name, false, 0, &log)));
  const std::string source = R"(
type stla 7021
  package stPackO "test/order"
  linkorder 2
end
type stlb 7022
  package stPackO "test/order"
  linkorder 0
end
type stlc 7023
  package stPackO "test/order"
  linkorder 1
end
type stld 7024
  package stPackO "test/order"
  linkorder 0
end
)";
  LoadedScriptTypes types(Assemble(source));
  // The orders are stla 2, stlb 0, stlc 1 and stld 0. The two zeros come first, stlb before stld
  // as they were loaded, then 1 and 2.
  EXPECT_EQ(log, (std::vector<std::string>{"bind stlb", "bind stld", "bind stlc", "bind stla"}));
}

TEST_F(ScriptTypeTest, LinkingPreparesCodeAndAttachListsAndSkipsExtraWords) {
  ScopedNative vector(new RecordingNative("test/code", "stcvector", true, 4, &log));
  const std::string source = R"(
type stcvector 7031
  package stPackC "test/code"
  nativevalue
end
type stcuser 7032
  package stPackC "test/code"
  membersize 12
  member native@7031:stcvector position 4
  member array<int> list 8
  attach 7031 4
  method Run locals 8
    local native@7031:stcvector copy 4
    local.addr 4
    member.addr 4
    store.native @7031
    lit 0x34000000
    word 7031
    self
    member.w 8
    native array.Push
    ret
  endmethod
end
)";
  LoadedScriptTypes types(Assemble(source));
  const TypeRecord& user = types.Find(7032)->View();
  const zyn::CountedArray<uint32_t>& code = user.methods[0].code;
  // Word by word: the two address instructions are 0 and 1, store.native is 2 with its type in 3,
  // lit is 4 with its value in 5, the raw word is 6, self is 7, member.w is 8, native is 9 with
  // its method in 10, and ret is 11.
  ASSERT_EQ(code.Count(), 12u);
  EXPECT_EQ(code[3], zyn::Ptr32<zyn::NativeScriptType>(vector.Get()).Word()) << "the type became its descriptor";
  // Read as an instruction, 0x34000000 would take the next word as a type. If linking didn't step
  // over literal values, it would turn the 7031 in code[6] into a descriptor pointer.
  EXPECT_EQ(code[5], 0x34000000u) << "a literal is not an instruction";
  EXPECT_EQ(code[6], 7031u) << "the word after a literal is left alone";
  // array.Push is method 4 of built-in kind 7. Resolve gives the record whose address linking puts
  // into the code, and Identify maps that record back to the same pair.
  const MethodRecord* push = zyn::NativeBuiltIn::Get().Resolve(zyn::BuiltInMethodWord(7, 4));
  EXPECT_EQ(code[10], zyn::Ptr32<const MethodRecord>(push).Word());
  uint32_t kind = 0;
  uint32_t index = 0;
  ASSERT_TRUE(zyn::NativeBuiltIn::Get().Identify(push, &kind, &index));
  EXPECT_EQ(kind, 7u);
  EXPECT_EQ(index, 4u);
  // The source names the attached type by section id 7031; after linking the entry leads straight
  // to the descriptor.
  EXPECT_EQ(user.attach[0].descriptor.Get(), vector.Get());
}

TEST_F(ScriptTypeTest, MethodsAndMembersAreFoundThroughTheBaseChain) {
  const std::string source = R"(
type stfbase 7041
  package stPackF "test/find"
  member int score 4
  member int shared 8
  method Go
  endmethod
  method BaseOnly
  endmethod
end
type stfderived 7042
  package stPackF "test/find"
  base 7041
  member float shared 8
  member string label 12
  method Go
  endmethod
end
)";
  LoadedScriptTypes types(Assemble(source));
  ScriptType* base = types.Find(7041);
  ScriptType* derived = types.Find(7042);
  // Both classes define Go and the derived one is found first, while BaseOnly is reached by going
  // on to the base.
  EXPECT_EQ(derived->FindMethod(Id("Go")), &derived->View().methods[0]);
  EXPECT_EQ(derived->FindMethod(Id("BaseOnly")), &base->View().methods[1]);
  EXPECT_EQ(derived->FindMethod(Id("Nothing")), nullptr);
  // The two look-ups return different things: by symbol an entry of the member index, by name the
  // member record itself.
  EXPECT_EQ(derived->FindMemberBySymbol(Id("score")), &base->View().memberIndex[0]);
  EXPECT_EQ(derived->FindMemberByName("SCORE"), &base->View().members[0]) << "names match in any case";
  EXPECT_EQ(derived->FindMemberByName("shared"), &derived->View().members[0]);
  EXPECT_EQ(derived->FindMemberByName("nothing"), nullptr);

  std::vector<uint16_t> offsets;
  // The walk takes the type's own members first, 8 then 12, and then the base's, where only
  // `score` at 4 is left to report.
  derived->ForEachMember([&](const zyn::MemberDescriptor& member) { offsets.push_back(member.offset); });
  EXPECT_EQ(offsets, (std::vector<uint16_t>{8, 12, 4})) << "the base's member at 8 is shadowed";
}

TEST_F(ScriptTypeTest, StateHandlersFallBackToTheirStateZeroMethod) {
  const std::string source = R"(
type sthandlers 7051
  package stPackH "test/handlers"
  state idle
  state walking
  state running entry Run
  handler Hit HitWalking
  method Hit
  endmethod
  method HitWalking
  endmethod
  method Run
  endmethod
end
)";
  LoadedScriptTypes types(Assemble(source));
  ScriptType* type = types.Find(7051);
  ASSERT_NE(type, nullptr);
  const TypeRecord& record = type->View();
  EXPECT_EQ(record.stateCount, 3);
  // Methods keep their source order: Hit is 0, HitWalking 1 and Run 2. Only `running`, state 2,
  // names an entry method, so the entry of state 0 is null.
  EXPECT_EQ(record.stateEntries[2].Get(), &record.methods[2]);
  EXPECT_EQ(record.stateEntries[0].Get(), nullptr);
  // The arguments are the state, then the row. Row 0 lists two methods, for states 0 and 1, so
  // state 2 gets Hit.
  EXPECT_EQ(type->StateHandler(0, 0), &record.methods[0]);
  EXPECT_EQ(type->StateHandler(1, 0), &record.methods[1]);
  EXPECT_EQ(type->StateHandler(2, 0), &record.methods[0]) << "past the row: the state-0 method";
  EXPECT_EQ(type->StateHandler(0, 1), nullptr) << "no such row";
}

TEST_F(ScriptTypeTest, NamesOfTypesWithoutARecordSayWhereTheTypeIs) {
  std::vector<packer::SectionFileSection> sections = Assemble("type stnamed 7061\n  package stPackX \"x\"\n  name stnamed stsecond\nend\n");
  // The reference holds only until `sections` grows again, so the section must be filled in before
  // another is added.
  packer::SectionFileSection& cut = sections.emplace_back();  // version 4, then nothing
  cut.type = 8;
  cut.id = 7062;
  // Eight bytes are too few for a type record, so the type is created but refused.
  cut.data = {4, 0, 0, 0, 0, 0, 0, 0};
  LoadedScriptTypes types(sections);
  const zyn::SymbolPair named = types.Find(7061)->GetName();
  EXPECT_EQ(named.first.Id(), Id("stnamed"));
  EXPECT_EQ(named.second.Id(), Id("stsecond"));

  // Any is needed here, because Find gives null for a refused type.
  ScriptType* refused = types.Any(7062);
  ASSERT_EQ(types.Find(7062), nullptr);
  char expected[32];
  // The name contains the type's address, so it can only be built at run time. At most 12 + 8 + 1
  // characters and the terminator make 22, which fits in 32.
  snprintf(expected, sizeof expected, "NotLoaded(0x%x)", static_cast<uint32_t>(reinterpret_cast<uintptr_t>(refused)));
  const zyn::SymbolPair unloaded = refused->GetName();
  EXPECT_STREQ(zyn::GetSymbolManager().Name(unloaded.first.Id()), expected);
}

TEST_F(ScriptTypeTest, ATypeStaysWhileALoadedTypeReferencesIt) {
  const std::string source = R"(
type stubase 7071
  package stPackU "test/unload"
end
type studerived 7072
  package stPackU "test/unload"
  base 7071
end
)";
  LoadedScriptTypes types(Assemble(source));
  ScriptType* base = types.Find(7071);
  ScriptType* derived = types.Find(7072);
  ASSERT_EQ(base->Dependants().Count(), 1u);
  // Drops the batch's reference, which takes the count to 0. The type still isn't unloaded,
  // because the derived type is on its list of dependants.
  types.Release(7071);
  EXPECT_TRUE(ScriptType::IsLive(base)) << "the derived type still references it";
  EXPECT_EQ(base->GetRefCount(), 0);
  EXPECT_EQ(derived->BaseType(), base);
  types.Release(7072);
  // IsLive is static and is given just the address, so it can be asked about a type that is gone.
  // Nothing may be read through `derived` or `base` from here on.
  EXPECT_FALSE(ScriptType::IsLive(derived));
  EXPECT_FALSE(ScriptType::IsLive(base)) << "it went with the last type that referenced it";
  EXPECT_EQ(GetScriptRegistry().FindPackage(Id("stPackU")), nullptr);
}

}  // namespace
}  // namespace test
