// The fired-object and checkpoint statements of object sources: the records read back as the
// families read them, and malformed statements are refused.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/physics/families/thrown/ThrownObjectFamilyData.h"
#include "tools/packer/archives/ObjectFileWriter.h"
#include "tools/packer/objects/ObjectSources.h"

namespace packer::projectile_object_sources_test {

// ASSERT is used where later lines depend on the result, since it ends the test at once; EXPECT
// lets the remaining checks run.
TEST(ProjectileObjectSourcesTest, FiredObjectAndCheckpointRecordsReadAsTheFamiliesReadThem) {
  ObjectContents arrow, checkpoint;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 44\nprojectile-object 48 kind 3 world-kind 4 lifetime 150 gravity 3 flags 0x410\n",
                                "arrow.object.txt", &arrow, &error))
      << error;
  zyn::ThrownObjectFamilyData data;
  const char* why = nullptr;
  // Decoding with the engine's own reader, not comparing raw bytes, makes this fail if the
  // packer's layout and the reader's drift apart.
  ASSERT_TRUE(zyn::ReadThrownObjectFamilyData(std::as_bytes(std::span(arrow.record)), &data, &why)) << why;
  EXPECT_EQ(zyn::FamilyOfRecord(arrow.record.data()), 48u);
  EXPECT_EQ(data.kind, 3);
  EXPECT_EQ(data.worldKind, 4);
  EXPECT_EQ(data.lifetimeWord, 150);
  EXPECT_EQ(data.defaultGravity, 3);
  EXPECT_EQ(data.projectileFlags, 0x410u);
  // The source names no animation, so the record must decode to the explicit "none" marker.
  EXPECT_EQ(data.flyAnim, zyn::ThrownObjectFamilyData::kNoAnimation);

  ASSERT_TRUE(ParseObjectSource("id 45\ncheckpoint 1 2 255\n", "checkpoint.object.txt", &checkpoint, &error)) << error;
  // The checkpoint statement gives no family number; the parser supplies 5.
  EXPECT_EQ(zyn::FamilyOfRecord(checkpoint.record.data()), 5u);
  // Index 10 is the highest read below, so 11 bytes must exist first.
  ASSERT_GE(checkpoint.record.size(), 11u);
  EXPECT_EQ(checkpoint.record[8], 1);
  EXPECT_EQ(checkpoint.record[9], 2);
  EXPECT_EQ(checkpoint.record[10], 255);

  // In order: family 22, kind 8, a negative lifetime, the unknown word speed, a missing third
  // value, 256 (one past the accepted 255), and a repeated statement.
  for (const char* bad : {"id 44\nprojectile-object 22\n", "id 44\nprojectile-object 21 kind 8\n",
                          "id 44\nprojectile-object 21 lifetime -2\n", "id 44\nprojectile-object 21 speed 3\n",
                          "id 45\ncheckpoint 1 2\n", "id 45\ncheckpoint 1 2 256\n", "id 45\ncheckpoint 1 2 3\ncheckpoint 1 2 3\n"}) {
    ObjectContents refused;
    EXPECT_FALSE(ParseObjectSource(bad, "bad.object.txt", &refused, &error)) << bad;
  }
}

}  // namespace packer::projectile_object_sources_test
