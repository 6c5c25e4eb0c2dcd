/*
 * Names the codes passed to SignalErrorCode, so that a caller can tell refusals apart by value;
 * the names mark the 0xE values as errors and the 0xA value as a warning.
 */
#pragma once
// The codes the duplicated-object layer records as the thread's last error.

#include <cstdint>

namespace Corvane {

constexpr uint32_t kErrorNoObjectId = 0xE000000Cu;
// Shared by several refusals, such as a null object and a pending operation in
// MigrationContext::Begin, so the code alone does not tell which one happened.
constexpr uint32_t kErrorInvalidHandleOrState = 0xE000000Eu;
constexpr uint32_t kErrorUnknownDataSet = 0xE0000016u;
constexpr uint32_t kErrorRefusedByCore = 0xE000001Bu;
constexpr uint32_t kErrorNeedsMaster = 0xE0030000u;
constexpr uint32_t kErrorNeedsDuplica = 0xE0030001u;
constexpr uint32_t kErrorMigrationToLocalStation = 0xE0030006u;
constexpr uint32_t kErrorNotCreatedThroughClass = 0xE0030007u;
constexpr uint32_t kErrorAlreadyPublished = 0xE0030008u;
constexpr uint32_t kErrorWrongClass = 0xE003000Cu;
constexpr uint32_t kErrorWellKnownAlreadyCreated = 0xE003000Du;
constexpr uint32_t kErrorNoSession = 0xE0030015u;
constexpr uint32_t kWarningEmptyReference = 0xA0030004u;

}  // namespace Corvane
