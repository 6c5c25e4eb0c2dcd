#pragma once
// JSON texts made into documents as a response body would give them, and the readable
// metadata fixture of the data-service tests.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "online/feldra/core/ZMemoryBufferChain.h"
#include "online/feldra/core/ZStringBuilder.h"
#include "online/feldra/net/ZJsonValue.h"
#include "online/feldra/odata/JsonTextWriter.h"

namespace feldra_test {

/// A document read from the text, as a response body would give it.
struct ParsedJson {
  explicit ParsedJson(const std::string& text) : body(false) {
    body.AppendBuffer(Feldra::ZMemoryBuffer::Create(static_cast<uint32_t>(text.size()), text.data(),
                                                    static_cast<uint32_t>(text.size())));
    Feldra::ZJsonReader(document).ParseStream(body);
    body.Rewind();
  }
  Feldra::ZMemoryBufferChain body;
  Feldra::ZJsonDocument document;
};

/// The text of tests/support/online/metadata.json.
inline std::string MetadataFixtureText() {
  std::ifstream file(VALLORN_ODATA_METADATA_FIXTURE);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

/// The printed text of the object, as a request body.
inline std::string Printed(const Feldra::ZJsonObject& object, bool* ok = nullptr) {
  Feldra::ZStringBuilder text(64);
  const bool written = Feldra::WriteJsonText(&text, object);
  if (ok) *ok = written;
  return std::string(text.Data() ? text.Data() : "", text.Length());
}

}  // namespace feldra_test
