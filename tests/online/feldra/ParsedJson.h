#pragma once
// A JSON document read from a text, as a response body would give it.

#include <cstdint>
#include <string>

#include "online/feldra/core/ZMemoryBufferChain.h"
#include "online/feldra/net/ZJsonValue.h"

namespace feldra_test {

struct ParsedJson {
  explicit ParsedJson(const std::string& text) : body(false) {
    body.AppendBuffer(Feldra::ZMemoryBuffer::Create(static_cast<uint32_t>(text.size()), text.data(),
                                                    static_cast<uint32_t>(text.size())));
    document.ok = Feldra::ZJsonReader(document).ParseStream(body);
    body.Rewind();
  }
  Feldra::ZMemoryBufferChain body;
  Feldra::ZJsonDocument document;
};

}  // namespace feldra_test
