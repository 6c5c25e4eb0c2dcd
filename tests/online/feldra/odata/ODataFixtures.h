#pragma once
// JSON texts made into documents as a response body would give them, and the readable
// metadata fixture of the data-service tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/ZErrorContext.h"
#include "online/feldra/core/ZMemoryBufferChain.h"
#include "online/feldra/core/text/ZStringBuilder.h"
#include "online/feldra/net/ZJsonValue.h"
#include "online/feldra/odata/IMetadataLookup.h"
#include "online/feldra/odata/JsonTextWriter.h"
#include "online/feldra/odata/ZServiceMetadata.h"
#include "tests/online/feldra/CountingAllocator.h"
#include "tests/online/feldra/ParsedJson.h"

namespace feldra_test {

/// The thread's error record made before the test counts its blocks, and no error left.
struct ClearThreadError {
  ClearThreadError() {
    MakeThreadErrorRecord();
    Feldra::ZErrorContext::Get().SetLastError(Feldra::kResultOk);
  }
};

/// Counts the library's blocks for the test; every block must be freed by its end.
class ODataTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Feldra::ZErrorContext::Get().SetLastError(Feldra::kResultOk);
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
  }
  ClearThreadError clearError;
  CountingAllocator allocator;
};

/// The text of tests/support/online/metadata.json.
inline std::string MetadataFixtureText() {
  std::ifstream file(VALLORN_ODATA_METADATA_FIXTURE);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

/// The bytes of the text; "<null>" for the null string.
inline std::string Text(const Feldra::ZString& text) {
  return text.IsNull() ? "<null>" : std::string(text.CStr(), static_cast<size_t>(text.Length()));
}

/// The fixture's metadata document, read for the root "https://h/svc/", and installed as
/// the metadata of every service for its lifetime.
struct FixtureMetadata : Feldra::IMetadataLookup {
  FixtureMetadata() : json(MetadataFixtureText()), metadata(json.document, Feldra::ZUrl("https://h/svc/$fl_metadata")) {}
  Feldra::ZServiceMetadata* FindMetadata(const Feldra::ZString&) override { return &metadata; }

  ParsedJson json;
  Feldra::ZServiceMetadata metadata;
  Feldra::ScopedMetadataLookup installed{*this};
};

/// The printed text of the object, as a request body.
inline std::string Printed(const Feldra::ZJsonObject& object, bool* ok = nullptr) {
  Feldra::ZStringBuilder text(64);
  const bool written = Feldra::WriteJsonText(&text, object);
  if (ok) *ok = written;
  return std::string(text.Data() ? text.Data() : "", text.Length());
}

}  // namespace feldra_test
