/*
 * Parses one soft-accessory statement into a record and appends it to the object, up to the record
 * limit.
 */
#include "tools/packer/objects/SoftAccessoryObjectSources.h"

#include "engine/instance/objects/SoftAccessoryRecords.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace {

constexpr long long kMostFurtherWord = 0xFFFFFFFFLL;
constexpr const char kSoftAccessoryUsage[] = "expected soft-accessory [pinned] [further WORD]";

}  // namespace

bool ReadSoftAccessoryObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object,
                                 bool* handled, std::string* problem) {
  *handled = keyword == "soft-accessory";
  // This false leaves `problem` untouched, so callers must check `handled` before treating it as
  // an error.
  if (!*handled) return false;
  if (object->softAccessories.size() >= zyn::kMaxSoftAccessoryRecords)
    return Fail(problem, "an object lists at most 255 soft accessories");
  SoftAccessorySource record;
  std::string option;
  // Options may come in either order; a bad number after "further" and an unknown word end in the
  // same usage error.
  while (in >> option) {
    if (option == "pinned") {
      record.pinned = true;
    } else if (option != "further" || !Read(in, &record.further, 0, kMostFurtherWord)) {
      return Fail(problem, kSoftAccessoryUsage);
    }
  }
  object->softAccessories.push_back(record);
  return true;
}

}  // namespace packer
