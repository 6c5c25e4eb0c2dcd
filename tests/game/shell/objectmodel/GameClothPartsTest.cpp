// An object's cloth from its source to its instance: the packer writes the skinned model's cloth
// entry (pieces, extra matrices, bone table) and the object's cloth data, the object loader
// takes the section, and the game's cloth parts give the instance a cloth that poses, steps on
// the job chain and writes its particles into the extra matrices. A cloth entry or cloth data
// with one word changed is refused with its reason in the log, and the object stays usable.
#include "game/shell/objectmodel/GameClothParts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log/Log.h"
#include "engine/instance/componentcore/ComponentBlockParts.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/physics/cloth/ClothParts.h"
#include "game/shell/objectmodel/GameComponentParts.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/TempFolder.h"
#include "tools/packer/objects/ObjectSources.h"

namespace zyn {
namespace {

constexpr uint32_t kBanner = 1;
constexpr uint32_t kPostTop = 1;   // the bone the sheet hangs from
constexpr uint32_t kFirstCloth = 2;  // the first extra matrix: the sheet's first particle
constexpr float kSpacing = 0.5f;
constexpr float kPostHeight = 4.0f;
const Vector3 kPlace{10.0f, 0.0f, 0.0f, 1.0f};
// The edges' stretch tolerances (5% and 10%) with what two position iterations leave over.
constexpr float kMostStretch = 0.15f;

// A post with a 3 x 3 sheet hanging from its top, the top row held.
constexpr char kBannerSource[] =
    "id 1\n"
    "bone -1 0 0 0\n"
    "bone 0 0 0 4\n"
    "model\n"
    "cloth-sheet 1 3 3 0.5 1 0 0 0\n"
    "cloth-params 0 gravity 0.031 damping 0.05\n"
    "cloth-configuration 0\n"
    "cloth-distances 40 200\n";

class GameClothPartsTest : public test::ObjectTest {
 protected:
  GameClothPartsTest() {
    AddObjectList("1\n1,banner\n");
    ReadObjectList();
    ConstructTables();
    ConstructClothComponentArray();
    InstallGameClothParts();
    packer::ObjectContents banner;
    std::string error;
    EXPECT_TRUE(packer::ParseObjectSource(kBannerSource, "banner.object.txt", &banner, &error)) << error;
    AddObject("banner", banner);
    LoadObject(kBanner);
    Pump();
  }
  ~GameClothPartsTest() override {
    WaitForClothJobs();
    ClothComponentArray().RemoveAll();
    ShutdownClothJobChain();
    ClothPartsSlot().Install(previousParts_);
    ReleaseObject(kBanner);
    ConstructTables();  // no slot left taken for the next test's instances
  }

  static void ConstructTables() {
    MeshComponentTable().Construct("MeshComponentArray");
    HierarchyComponentTable().Construct("HierarchyComponentArray");
    TransformComponentTable().Construct("TransformComponentArray");
  }

  // A new instance of the banner with its model's matrices in their rest pose.
  Instance& Born(uint32_t uniqueId) {
    Instance& instance = world_.Add(uniqueId);
    instance.objectData = &FindObjectRecord(kBanner)->facts;
    instance.position = instance.previousPosition = kPlace;
    HierarchyComponent::Create(instance);
    TransformComponent::Create(instance);
    MeshComponent::Create(instance)->SetModel(0);
    return instance;
  }
  static ObjectModel& Model() { return *GetLoadedObjectData(kBanner)->models[0].Get(); }
  static ModelClothEntry& Entry() { return const_cast<ModelClothEntry&>(*Model().cloth.Get()); }
  static ClothData& Data() {
    const ObjectDescription& description = *GetLoadedObjectData(kBanner)->description.Get();
    const void* definition =
        FindEntryByNameHash(description.componentEntries.Get(), description.componentEntryCount, "ClothComponent");
    // The definition's first word says there is cloth data; the data follows it.
    return *const_cast<ClothData*>(reinterpret_cast<const ClothData*>(static_cast<const uint8_t*>(definition) + 4));
  }
  static Vector3 At(const Instance& instance, uint32_t bone) {
    return TransformComponent::Of(&instance)->current[bone].GetTranslation();
  }

  ClothParts& previousParts_ = ClothPartsSlot().Get();
  ::test::InstanceWorld world_;
};

TEST_F(GameClothPartsTest, ABannerWrittenFromItsSourceLoadsAndHangsItsClothOnTheModel) {
  ASSERT_NE(GetLoadedObjectData(kBanner), nullptr) << "the loader took the section with its cloth entry";
  EXPECT_EQ(Model().extraMatrixCount, 9u) << "one extra matrix per particle";
  ASSERT_NE(Model().cloth.Get(), nullptr);
  ASSERT_EQ(Entry().definition.pieceCount, 1u);
  EXPECT_EQ(Entry().definition.pieces.Get()[0].rootBone, static_cast<int32_t>(kPostTop));

  // Birth creates the cloth from the component block's definition, as the game's parts do.
  Instance& banner = Born(7);
  ComponentBlockParts& previousBlockParts = ComponentBlockPartsSlot().Get();
  InstallGameComponentParts();
  ComponentBlockPartsSlot().Get().Create(ComponentWord::kCloth, banner, &Data());
  ComponentBlockPartsSlot().Install(previousBlockParts);
  ClothComponent* cloth = FindClothComponent(&banner);
  ASSERT_NE(cloth, nullptr);
  EXPECT_EQ(cloth->configuration, 0) << "the first configuration is the default";
  EXPECT_EQ(TransformComponent::Of(&banner)->matrixCount, 2u + 9u);

  // The bone table: a cloth bone hangs from the post's top; a skeleton bone drives itself.
  ClothParts& parts = ClothPartsSlot().Get();
  Vector3 bind;
  uint32_t driver = 0;
  ASSERT_TRUE(parts.BindPosition(banner, kFirstCloth + 5, &bind, &driver));  // column 2, row 1
  EXPECT_EQ(driver, kPostTop);
  EXPECT_FLOAT_EQ(bind.x, 2 * kSpacing);
  EXPECT_FLOAT_EQ(bind.z, -kSpacing);
  ASSERT_TRUE(parts.BindPosition(banner, kPostTop, &bind, &driver));
  EXPECT_EQ(driver, kPostTop);
  EXPECT_FALSE(parts.BindPosition(banner, kFirstCloth + 9, &bind, &driver)) << "past the table";
  EXPECT_EQ(parts.BaseBoneCount(banner), 2u);

  // The first update poses the cloth and steps it once on the job chain; the write-back puts
  // every particle into its extra matrix: the held row where it was laid out, the free rows
  // under it, sagging a little under the forced step's fifteen frames of gravity.
  UpdateAllCloth(1.0f);
  WaitForClothJobs();
  WriteBackAllCloth();
  for (uint32_t row = 0; row < 3; ++row) {
    for (uint32_t column = 0; column < 3; ++column) {
      const Vector3 p = At(banner, kFirstCloth + 3 * row + column);
      const float x = kPlace.x + kSpacing * static_cast<float>(column);
      const float z = kPostHeight - kSpacing * static_cast<float>(row);
      SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
      EXPECT_NEAR(p.x, x, 0.05f);
      EXPECT_NEAR(p.y, 0.0f, 0.05f);
      if (row == 0) {
        EXPECT_FLOAT_EQ(p.z, z);
      } else {
        EXPECT_LE(p.z, z);
        EXPECT_GT(p.z, z - kMostStretch * kSpacing * static_cast<float>(row)) << "the edges hold it up";
      }
    }
  }
  DestroyBlockComponents(banner);
  EXPECT_EQ(FindClothComponent(&banner), nullptr);
  EXPECT_TRUE(ClothSchedule().empty());
}

TEST_F(GameClothPartsTest, AClothEntryOrDataWithOneWordChangedIsRefusedWithItsReason) {
  ::test::TempFolder folder;
  ::test::ScopedEnv state("XDG_STATE_HOME", folder.Path().c_str());
  ASSERT_TRUE(OpenLog());
  char logPath[512] = {};
  ASSERT_TRUE(GetLogFilePath(logPath, sizeof logPath));
  struct Case {
    const char* what;
    std::function<void()> change;  // one word of the loaded section
    const char* reason;
  };
  const ClothPieceDef& piece = Entry().definition.pieces.Get()[0];
  const Case cases[] = {
      {"the piece count", [] { Entry().definition.pieceCount = 0xFFFF; }, "cloth: pieces outside the section"},
      {"an edge's end", [&] { const_cast<ClothEdgeDef&>(piece.edges.Get()[0]).a = 200; },
       "cloth: edge end outside the piece"},
      {"a driving bone", [] { const_cast<ClothBoneBind&>(Entry().bones.Get()[kFirstCloth + 4]).drivingBone = 99; },
       "cloth: driving bone outside the bone table"},
      {"a held particle's weight count", [&] { const_cast<ClothParticleDef&>(piece.particles.Get()[0]).weightCount = 4000; },
       "cloth: bone weights outside the section"},
      {"the configuration count", [] { Data().configurationCount = 1u << 20; },
       "cloth: configurations outside the section"},
      {"a set's velocity iterations", [] { const_cast<ClothParams&>(Data().paramSets.Get()[0]).velocityIterations = 1000; },
       "cloth: iterations or substeps above the cap"},
  };
  const ObjectRecord& record = *FindObjectRecord(kBanner);
  const auto* section = reinterpret_cast<const uint8_t*>(record.data);
  const std::vector<uint8_t> intact(section, section + record.dataSize);
  uint32_t uniqueId = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    Instance& banner = Born(uniqueId++);
    CreateInstanceCloth(banner, &Data());
    EXPECT_EQ(FindClothComponent(&banner), nullptr);
    std::memcpy(record.data, intact.data(), intact.size());
  }
  // Mended, the same object gives its cloth again: nothing was lost.
  Instance& banner = Born(uniqueId);
  CreateInstanceCloth(banner, &Data());
  EXPECT_NE(FindClothComponent(&banner), nullptr);
  CloseLog();
  const std::string log = ::test::ReadFile(logPath);
  for (const Case& c : cases) {
    EXPECT_NE(log.find(std::string("(banner): its cloth is refused (") + c.reason + ")"), std::string::npos)
        << c.what << "\n" << log;
  }
}

}  // namespace
}  // namespace zyn
