/*
 * Names the 32-bit OPC UA status values as compile-time integers, which Status_t takes by implicit
 * conversion and compares with == and !=. The top bit marks a failure, so Status_t::IsBad needs no
 * list of codes; the sub-code sits below it in the upper half, and the low 16 bits are zero in
 * every constant. The standard fixes the values, hence the gaps between them, and a new constant
 * must take its standard value, not the next free one. It also needs a row in
 * runtime/status_names.cpp, or StatusName finds no text for it.
 */
#ifndef TRAVO_RUNTIME_STATUS_CODES_H
#define TRAVO_RUNTIME_STATUS_CODES_H

#include <cstdint>

namespace travo {

// Every status code the server produces or tests.
constexpr uint32_t Good = 0x00000000u;
// Bit 31 is clear, so IsGood holds here just as for plain Good; a caller that must tell the two
// apart has to compare the code itself.
constexpr uint32_t GoodCompletesAsynchronously = 0x002E0000u;
// Good yet not zero: a test of Value() against 0 would take this for a failure.
constexpr uint32_t GoodCallAgain = 0x00A90000u;
constexpr uint32_t BadUnexpectedError = 0x80010000u;
constexpr uint32_t BadInternalError = 0x80020000u;
// Status_t::IsOutOfMemory spells this value as a literal, because status.h includes this header
// only after the class; the two must stay equal.
constexpr uint32_t BadOutOfMemory = 0x80030000u;
constexpr uint32_t BadResourceUnavailable = 0x80040000u;
constexpr uint32_t BadEncodingError = 0x80060000u;
constexpr uint32_t BadDecodingError = 0x80070000u;
constexpr uint32_t BadEncodingLimitsExceeded = 0x80080000u;
constexpr uint32_t BadTimeout = 0x800A0000u;
constexpr uint32_t BadServiceUnsupported = 0x800B0000u;
constexpr uint32_t BadNothingToDo = 0x800F0000u;
constexpr uint32_t BadTooManyOperations = 0x80100000u;
constexpr uint32_t BadSecurityChecksFailed = 0x80130000u;
constexpr uint32_t BadCertificateUntrusted = 0x801A0000u;
constexpr uint32_t BadUserAccessDenied = 0x801F0000u;
constexpr uint32_t BadIdentityTokenInvalid = 0x80200000u;
constexpr uint32_t BadIdentityTokenRejected = 0x80210000u;
constexpr uint32_t BadSecureChannelIdInvalid = 0x80220000u;
constexpr uint32_t BadSessionIdInvalid = 0x80250000u;
constexpr uint32_t BadSessionClosed = 0x80260000u;
constexpr uint32_t BadSessionNotActivated = 0x80270000u;
constexpr uint32_t BadSubscriptionIdInvalid = 0x80280000u;
constexpr uint32_t BadTimestampsToReturnInvalid = 0x802B0000u;
constexpr uint32_t BadNodeIdInvalid = 0x80330000u;
// For an id that is well formed but names no node; BadNodeIdInvalid is for an id that is itself
// malformed.
constexpr uint32_t BadNodeIdUnknown = 0x80340000u;
constexpr uint32_t BadAttributeIdInvalid = 0x80350000u;
constexpr uint32_t BadIndexRangeInvalid = 0x80360000u;
constexpr uint32_t BadIndexRangeNoData = 0x80370000u;
constexpr uint32_t BadDataEncodingInvalid = 0x80380000u;
constexpr uint32_t BadDataEncodingUnsupported = 0x80390000u;
constexpr uint32_t BadNotReadable = 0x803A0000u;
constexpr uint32_t BadNotWritable = 0x803B0000u;
// Also the answer of a full SafeIntrusiveQueue_t, so it does not always speak of a value in a
// request.
constexpr uint32_t BadOutOfRange = 0x803C0000u;
constexpr uint32_t BadNotSupported = 0x803D0000u;
constexpr uint32_t BadNotFound = 0x803E0000u;
constexpr uint32_t BadNotImplemented = 0x80400000u;
constexpr uint32_t BadMonitoringModeInvalid = 0x80410000u;
constexpr uint32_t BadMonitoredItemIdInvalid = 0x80420000u;
constexpr uint32_t BadMonitoredItemFilterUnsupported = 0x80440000u;
constexpr uint32_t BadFilterNotAllowed = 0x80450000u;
constexpr uint32_t BadContinuationPointInvalid = 0x804A0000u;
constexpr uint32_t BadNoContinuationPoints = 0x804B0000u;
constexpr uint32_t BadReferenceTypeIdInvalid = 0x804C0000u;
constexpr uint32_t BadBrowseDirectionInvalid = 0x804D0000u;
constexpr uint32_t BadRequestTypeInvalid = 0x80530000u;
constexpr uint32_t BadSecurityModeRejected = 0x80540000u;
constexpr uint32_t BadSecurityPolicyRejected = 0x80550000u;
constexpr uint32_t BadTooManySessions = 0x80560000u;
constexpr uint32_t BadReferenceNotAllowed = 0x805C0000u;
constexpr uint32_t BadNodeIdExists = 0x805E0000u;
constexpr uint32_t BadBrowseNameInvalid = 0x80600000u;
constexpr uint32_t BadBrowseNameDuplicated = 0x80610000u;
constexpr uint32_t BadViewIdUnknown = 0x806B0000u;
constexpr uint32_t BadTooManyMatches = 0x806D0000u;
constexpr uint32_t BadNoMatch = 0x806F0000u;
constexpr uint32_t BadMaxAgeInvalid = 0x80700000u;
constexpr uint32_t BadTypeMismatch = 0x80740000u;
constexpr uint32_t BadMethodInvalid = 0x80750000u;
constexpr uint32_t BadArgumentsMissing = 0x80760000u;
constexpr uint32_t BadTooManySubscriptions = 0x80770000u;
constexpr uint32_t BadTooManyPublishRequests = 0x80780000u;
constexpr uint32_t BadNoSubscription = 0x80790000u;
// About the number of a notification message that a client acknowledges or asks for again;
// BadSequenceNumberInvalid is about the numbering on a secure channel.
constexpr uint32_t BadSequenceNumberUnknown = 0x807A0000u;
constexpr uint32_t BadMessageNotAvailable = 0x807B0000u;
constexpr uint32_t BadTcpMessageTypeInvalid = 0x807E0000u;
constexpr uint32_t BadTcpMessageTooLarge = 0x80800000u;
constexpr uint32_t BadTcpInternalError = 0x80820000u;
constexpr uint32_t BadTcpEndpointUrlInvalid = 0x80830000u;
constexpr uint32_t BadSecureChannelTokenUnknown = 0x80870000u;
constexpr uint32_t BadSequenceNumberInvalid = 0x80880000u;
constexpr uint32_t BadConfigurationError = 0x80890000u;
constexpr uint32_t BadDeadbandFilterInvalid = 0x808E0000u;
constexpr uint32_t BadNoData = 0x809B0000u;
constexpr uint32_t BadInvalidArgument = 0x80AB0000u;
constexpr uint32_t BadConnectionClosed = 0x80AE0000u;
constexpr uint32_t BadInvalidState = 0x80AF0000u;
constexpr uint32_t BadNoDataAvailable = 0x80B10000u;
constexpr uint32_t BadWouldBlock = 0x80B50000u;
constexpr uint32_t BadResponseTooLarge = 0x80B90000u;
constexpr uint32_t BadIdentityChangeNotSupported = 0x80C60000u;
constexpr uint32_t BadTooManyMonitoredItems = 0x80DB0000u;
constexpr uint32_t BadTooManyArguments = 0x80E50000u;
// The sub-code here is 0x111, wider than eight bits: a mask of 0x00FF0000 would leave 0x11, so
// code that extracts sub-codes must keep bits 16 to 27.
constexpr uint32_t BadNotExecutable = 0x81110000u;

}  // namespace travo

#endif
