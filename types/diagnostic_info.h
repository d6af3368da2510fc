#ifndef TRAVO_TYPES_DIAGNOSTIC_INFO_H
#define TRAVO_TYPES_DIAGNOSTIC_INFO_H

#include <cstdint>

#include "runtime/intrusive_ptr.h"
#include "types/numbers.h"
#include "types/status_code.h"
#include "types/string.h"
#include "types/value.h"

namespace travo {

// Diagnostics of one operation, the head of a chain of inner diagnostics. The four
// Int32 fields index the response's string table; every field is optional. Chains are
// walked in loops, not by recursion, so a long chain cannot exhaust the stack when it
// is compared, copied or destroyed.
class DiagnosticInfo_t : public Value_t<DiagnosticInfo_t, BaseDataType_t> {
public:
  typedef Value_t<DiagnosticInfo_t, BaseDataType_t> ValueBase_t;
  TRAVO_VALUE_OPERATIONS(ValueBase_t)

  static constexpr uint32_t kTypeId = 25;
  static constexpr const char* kCopyFromName = "travo::DiagnosticInfo_t::CopyFrom";

  DiagnosticInfo_t() {}
  ~DiagnosticInfo_t() override;

  IntrusivePtr_t<Int32_t>& SymbolicId() { return symbolicId_; }
  IntrusivePtr_t<const Int32_t> SymbolicId() const { return IntrusivePtr_t<const Int32_t>(symbolicId_); }
  IntrusivePtr_t<Int32_t>& NamespaceUri() { return namespaceUri_; }
  IntrusivePtr_t<const Int32_t> NamespaceUri() const { return IntrusivePtr_t<const Int32_t>(namespaceUri_); }
  IntrusivePtr_t<Int32_t>& LocalizedText() { return localizedText_; }
  IntrusivePtr_t<const Int32_t> LocalizedText() const { return IntrusivePtr_t<const Int32_t>(localizedText_); }
  IntrusivePtr_t<Int32_t>& Locale() { return locale_; }
  IntrusivePtr_t<const Int32_t> Locale() const { return IntrusivePtr_t<const Int32_t>(locale_); }
  IntrusivePtr_t<String_t>& AdditionalInfo() { return additionalInfo_; }
  IntrusivePtr_t<const String_t> AdditionalInfo() const { return IntrusivePtr_t<const String_t>(additionalInfo_); }
  IntrusivePtr_t<StatusCode_t>& InnerStatusCode() { return innerStatusCode_; }
  IntrusivePtr_t<const StatusCode_t> InnerStatusCode() const
  {
    return IntrusivePtr_t<const StatusCode_t>(innerStatusCode_);
  }
  IntrusivePtr_t<DiagnosticInfo_t>& InnerDiagnosticInfo() { return innerDiagnosticInfo_; }
  IntrusivePtr_t<const DiagnosticInfo_t> InnerDiagnosticInfo() const
  {
    return IntrusivePtr_t<const DiagnosticInfo_t>(innerDiagnosticInfo_);
  }

  // Equal chains have the same length and equal fields at every level.
  bool operator==(const DiagnosticInfo_t& other) const;
  // Every level has the same fields present and each is greater: a test, not an order.
  bool operator>(const DiagnosticInfo_t& other) const;

  // A deep copy of the whole chain. All or nothing: a failure leaves this diagnostic
  // info as it was, and the source may be this one or share parts of its chain.
  Status_t CopyFrom(const DiagnosticInfo_t& source);

private:
  bool LevelEqual(const DiagnosticInfo_t& other) const;
  bool LevelGreater(const DiagnosticInfo_t& other) const;
  // The six fields of one level, into a level that does not yet hold any.
  Status_t CopyLevelFrom(const DiagnosticInfo_t& source);
  void TakeLevel(DiagnosticInfo_t& level);

  IntrusivePtr_t<Int32_t> symbolicId_;
  IntrusivePtr_t<Int32_t> namespaceUri_;
  IntrusivePtr_t<Int32_t> localizedText_;
  IntrusivePtr_t<Int32_t> locale_;
  IntrusivePtr_t<String_t> additionalInfo_;
  IntrusivePtr_t<StatusCode_t> innerStatusCode_;
  IntrusivePtr_t<DiagnosticInfo_t> innerDiagnosticInfo_;
};

}  // namespace travo

#endif
