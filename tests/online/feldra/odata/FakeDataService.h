#pragma once
// A data service for the registry's and readers' tests: records what it was asked, keeps
// its listeners by path, and answers a metadata document the test gives it.

#include <string>
#include <vector>

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/odata/IDataService.h"

namespace feldra_test {

class FakeDataService : public Feldra::IDataService {
 public:
  explicit FakeDataService(const Feldra::ZUrl& root) : root_(root) {}

  bool Open(const Feldra::ZPathListener& listener) override {
    ++opens;
    openers.push_back(listener);
    return false;
  }
  int32_t GetState() const override { return state; }
  void SetState(int32_t value) override { state = value; }
  const Feldra::ZUrl& GetRootUrl() const override { return root_; }
  void AddPathListener(const Feldra::ZString& path, const Feldra::ZPathListener&) override {
    listenerPaths.emplace_back(path.CStr());
  }
  void NotifyPathListeners(const Feldra::ZRequestStatus& status) override { notified.push_back(status); }
  Feldra::ZServiceMetadata* GetMetadata() override { return metadata; }

  int32_t state = kOpening;
  int32_t opens = 0;
  std::vector<Feldra::ZPathListener> openers;
  std::vector<std::string> listenerPaths;
  std::vector<Feldra::ZRequestStatus> notified;
  Feldra::ZServiceMetadata* metadata = nullptr;

 private:
  Feldra::ZUrl root_;
};

/// Makes fake services and remembers them (the registry owns and deletes them).
class FakeServiceFactory : public Feldra::IDataServiceFactory {
 public:
  Feldra::IDataService* CreateDataService(const Feldra::ZUrl& root) override {
    auto* service = Feldra::New<FakeDataService>(root);
    made.push_back(service);
    if (metadataForNew) service->metadata = metadataForNew;
    return service;
  }

  std::vector<FakeDataService*> made;
  Feldra::ZServiceMetadata* metadataForNew = nullptr;
};

}  // namespace feldra_test
