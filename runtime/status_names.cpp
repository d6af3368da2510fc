/*
 * Turns a numeric status code into the name of its constant, for readable output. A macro builds
 * one row from each listed constant, giving both its value and its spelling, and StatusName
 * searches those rows from the top. The table is private to this source and is never written, so
 * calls need no lock and no set-up.
 */
#include "runtime/status_names.h"

#include "runtime/status_codes.h"

namespace travo {
namespace {

// One row of the table; the member order matters, since the macro fills the rows by position, code
// first and name second.
struct StatusName_t {
  uint32_t code;
  // Points to a string literal, which lives as long as the program, so nobody frees it.
  const char* name;
};

// The name is the constant's own, so the two cannot drift apart.
#define TRAVO_STATUS_NAME(code) {code, #code}

// TRAVO_STATUS_NAME(BadTimeout) becomes {BadTimeout, "BadTimeout"}, that is 0x800A0000 with its
// text, so renaming a constant also changes what StatusName returns. Values and literals are known
// when compiling, so the table is ready before any constructor of a global object runs. The rows
// follow the order of status_codes.h, which makes a forgotten one easy to spot; the search itself
// does not depend on the order.
const StatusName_t kStatusNames[] = {
    TRAVO_STATUS_NAME(Good),
    TRAVO_STATUS_NAME(GoodCompletesAsynchronously),
    TRAVO_STATUS_NAME(GoodCallAgain),
    TRAVO_STATUS_NAME(BadUnexpectedError),
    TRAVO_STATUS_NAME(BadInternalError),
    TRAVO_STATUS_NAME(BadOutOfMemory),
    TRAVO_STATUS_NAME(BadResourceUnavailable),
    TRAVO_STATUS_NAME(BadEncodingError),
    TRAVO_STATUS_NAME(BadDecodingError),
    TRAVO_STATUS_NAME(BadEncodingLimitsExceeded),
    TRAVO_STATUS_NAME(BadTimeout),
    TRAVO_STATUS_NAME(BadServiceUnsupported),
    TRAVO_STATUS_NAME(BadNothingToDo),
    TRAVO_STATUS_NAME(BadTooManyOperations),
    TRAVO_STATUS_NAME(BadSecurityChecksFailed),
    TRAVO_STATUS_NAME(BadCertificateUntrusted),
    TRAVO_STATUS_NAME(BadUserAccessDenied),
    TRAVO_STATUS_NAME(BadIdentityTokenInvalid),
    TRAVO_STATUS_NAME(BadIdentityTokenRejected),
    TRAVO_STATUS_NAME(BadSecureChannelIdInvalid),
    TRAVO_STATUS_NAME(BadSessionIdInvalid),
    TRAVO_STATUS_NAME(BadSessionClosed),
    TRAVO_STATUS_NAME(BadSessionNotActivated),
    TRAVO_STATUS_NAME(BadSubscriptionIdInvalid),
    TRAVO_STATUS_NAME(BadTimestampsToReturnInvalid),
    TRAVO_STATUS_NAME(BadNodeIdInvalid),
    TRAVO_STATUS_NAME(BadNodeIdUnknown),
    TRAVO_STATUS_NAME(BadAttributeIdInvalid),
    TRAVO_STATUS_NAME(BadIndexRangeInvalid),
    TRAVO_STATUS_NAME(BadIndexRangeNoData),
    TRAVO_STATUS_NAME(BadDataEncodingInvalid),
    TRAVO_STATUS_NAME(BadDataEncodingUnsupported),
    TRAVO_STATUS_NAME(BadNotReadable),
    TRAVO_STATUS_NAME(BadNotWritable),
    TRAVO_STATUS_NAME(BadOutOfRange),
    TRAVO_STATUS_NAME(BadNotSupported),
    TRAVO_STATUS_NAME(BadNotFound),
    TRAVO_STATUS_NAME(BadNotImplemented),
    TRAVO_STATUS_NAME(BadMonitoringModeInvalid),
    TRAVO_STATUS_NAME(BadMonitoredItemIdInvalid),
    TRAVO_STATUS_NAME(BadMonitoredItemFilterUnsupported),
    TRAVO_STATUS_NAME(BadFilterNotAllowed),
    TRAVO_STATUS_NAME(BadContinuationPointInvalid),
    TRAVO_STATUS_NAME(BadNoContinuationPoints),
    TRAVO_STATUS_NAME(BadReferenceTypeIdInvalid),
    TRAVO_STATUS_NAME(BadBrowseDirectionInvalid),
    TRAVO_STATUS_NAME(BadRequestTypeInvalid),
    TRAVO_STATUS_NAME(BadSecurityModeRejected),
    TRAVO_STATUS_NAME(BadSecurityPolicyRejected),
    TRAVO_STATUS_NAME(BadTooManySessions),
    TRAVO_STATUS_NAME(BadReferenceNotAllowed),
    TRAVO_STATUS_NAME(BadNodeIdExists),
    TRAVO_STATUS_NAME(BadBrowseNameInvalid),
    TRAVO_STATUS_NAME(BadBrowseNameDuplicated),
    TRAVO_STATUS_NAME(BadViewIdUnknown),
    TRAVO_STATUS_NAME(BadTooManyMatches),
    TRAVO_STATUS_NAME(BadNoMatch),
    TRAVO_STATUS_NAME(BadMaxAgeInvalid),
    TRAVO_STATUS_NAME(BadTypeMismatch),
    TRAVO_STATUS_NAME(BadMethodInvalid),
    TRAVO_STATUS_NAME(BadArgumentsMissing),
    TRAVO_STATUS_NAME(BadTooManySubscriptions),
    TRAVO_STATUS_NAME(BadTooManyPublishRequests),
    TRAVO_STATUS_NAME(BadNoSubscription),
    TRAVO_STATUS_NAME(BadSequenceNumberUnknown),
    TRAVO_STATUS_NAME(BadMessageNotAvailable),
    TRAVO_STATUS_NAME(BadTcpMessageTypeInvalid),
    TRAVO_STATUS_NAME(BadTcpMessageTooLarge),
    TRAVO_STATUS_NAME(BadTcpInternalError),
    TRAVO_STATUS_NAME(BadTcpEndpointUrlInvalid),
    TRAVO_STATUS_NAME(BadSecureChannelTokenUnknown),
    TRAVO_STATUS_NAME(BadSequenceNumberInvalid),
    TRAVO_STATUS_NAME(BadConfigurationError),
    TRAVO_STATUS_NAME(BadDeadbandFilterInvalid),
    TRAVO_STATUS_NAME(BadNoData),
    TRAVO_STATUS_NAME(BadInvalidArgument),
    TRAVO_STATUS_NAME(BadConnectionClosed),
    TRAVO_STATUS_NAME(BadInvalidState),
    TRAVO_STATUS_NAME(BadNoDataAvailable),
    TRAVO_STATUS_NAME(BadWouldBlock),
    TRAVO_STATUS_NAME(BadResponseTooLarge),
    TRAVO_STATUS_NAME(BadIdentityChangeNotSupported),
    TRAVO_STATUS_NAME(BadTooManyMonitoredItems),
    TRAVO_STATUS_NAME(BadTooManyArguments),
    TRAVO_STATUS_NAME(BadNotExecutable),
};

#undef TRAVO_STATUS_NAME

}  // namespace

// Returns the text for exactly this code: 0x80030000 is found in the sixth row and gives
// "BadOutOfMemory". The caller gets a pointer into static storage and may keep it.
const char* StatusName(uint32_t code)
{
  // A linear search, whose cost grows with the table; an unlisted code is compared with every row.
  for (const StatusName_t& entry : kStatusNames) {
    // The whole word must match, low 16 bits included: 0x80030001 is still bad to Status_t::IsBad,
    // but it has no name here.
    if (entry.code == code) return entry.name;
  }
  // Null, not a placeholder text, marks a code without a row, so the caller must test the result
  // before using it as a string and can print the number instead.
  return nullptr;
}

}  // namespace travo
