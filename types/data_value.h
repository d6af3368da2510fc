#ifndef TRAVO_TYPES_DATA_VALUE_H
#define TRAVO_TYPES_DATA_VALUE_H

#include <cstdint>

#include "runtime/intrusive_ptr.h"
#include "types/date_time.h"
#include "types/numbers.h"
#include "types/status_code.h"
#include "types/value.h"

namespace travo {

// A value with its status, timestamps and their picoseconds, every one of them
// optional (an empty holder). The value keeps its class across copies: a data value
// that holds an Int32 takes only Int32 values. Copies never share field objects with
// their source; the non-const accessors hand out the holders themselves.
class DataValue_t : public Value_t<DataValue_t, BaseDataType_t> {
public:
  typedef Value_t<DataValue_t, BaseDataType_t> ValueBase_t;
  TRAVO_VALUE_OPERATIONS(ValueBase_t)

  static constexpr uint32_t kTypeId = 23;
  static constexpr const char* kCopyFromName = "travo::DataValue_t::CopyFrom";

  DataValue_t() {}
  ~DataValue_t() override {}

  IntrusivePtr_t<BaseDataType_t>& Value() { return value_; }
  IntrusivePtr_t<const BaseDataType_t> Value() const { return IntrusivePtr_t<const BaseDataType_t>(value_); }
  IntrusivePtr_t<StatusCode_t>& StatusCode() { return statusCode_; }
  IntrusivePtr_t<const StatusCode_t> StatusCode() const { return IntrusivePtr_t<const StatusCode_t>(statusCode_); }
  IntrusivePtr_t<DateTime_t>& SourceTimestamp() { return sourceTimestamp_; }
  IntrusivePtr_t<const DateTime_t> SourceTimestamp() const
  {
    return IntrusivePtr_t<const DateTime_t>(sourceTimestamp_);
  }
  IntrusivePtr_t<DateTime_t>& ServerTimestamp() { return serverTimestamp_; }
  IntrusivePtr_t<const DateTime_t> ServerTimestamp() const
  {
    return IntrusivePtr_t<const DateTime_t>(serverTimestamp_);
  }
  IntrusivePtr_t<UInt16_t>& SourcePicoseconds() { return sourcePicoseconds_; }
  IntrusivePtr_t<const UInt16_t> SourcePicoseconds() const
  {
    return IntrusivePtr_t<const UInt16_t>(sourcePicoseconds_);
  }
  IntrusivePtr_t<UInt16_t>& ServerPicoseconds() { return serverPicoseconds_; }
  IntrusivePtr_t<const UInt16_t> ServerPicoseconds() const
  {
    return IntrusivePtr_t<const UInt16_t>(serverPicoseconds_);
  }

  // The fields without a count, for a look while the data value lives (the encoder's).
  const BaseDataType_t* LentValue() const { return value_.get(); }
  const StatusCode_t* LentStatusCode() const { return statusCode_.get(); }
  const DateTime_t* LentSourceTimestamp() const { return sourceTimestamp_.get(); }
  const DateTime_t* LentServerTimestamp() const { return serverTimestamp_.get(); }
  const UInt16_t* LentSourcePicoseconds() const { return sourcePicoseconds_.get(); }
  const UInt16_t* LentServerPicoseconds() const { return serverPicoseconds_.get(); }

  bool operator==(const DataValue_t& other) const;
  // Every field present on one side is present on the other and greater there: a
  // test, not an order.
  bool operator>(const DataValue_t& other) const;

  // All fields or none: a failure leaves this data value as it was. A value of
  // another class than the one held is BadTypeMismatch.
  Status_t CopyFrom(const DataValue_t& source);
  // The same, except the timestamps that a Read of the value sets itself: the source
  // timestamp comes only when asked for (otherwise there is none), and the server
  // timestamp stays this data value's own. Nothing is copied only to be dropped.
  Status_t CopyForRead(const DataValue_t& source, bool withSourceTimestamp);

  // The range applies to the value alone; status and timestamps travel whole.
  Status_t WriteSubsetTo(const Array_t<IndexRange_t>& indexRange,
                         IntrusivePtr_t<BaseDataType_t>& destination) const override;
  // Writes the selected part of the source's value into the held value. A data value
  // without a value has no part to write into (BadIndexRangeNoData). All fields or
  // none, as for CopyFrom.
  Status_t WriteSubsetFrom(const Array_t<IndexRange_t>& indexRange, const BaseDataType_t& source) override;

private:
  // Copies of the five fields besides the value, made before any of them is replaced.
  struct Fields_t {
    IntrusivePtr_t<StatusCode_t> statusCode;
    IntrusivePtr_t<DateTime_t> sourceTimestamp;
    IntrusivePtr_t<DateTime_t> serverTimestamp;
    IntrusivePtr_t<UInt16_t> sourcePicoseconds;
    IntrusivePtr_t<UInt16_t> serverPicoseconds;
  };
  // Without a timestamp its copy stays empty.
  Status_t CopyFieldsOut(Fields_t& fields, const char* functionName, bool withSourceTimestamp = true,
                         bool withServerTimestamp = true) const;
  // The copy of the source's value that replaces the held one, of the held one's class.
  Status_t CopyValueOf(const DataValue_t& source, IntrusivePtr_t<BaseDataType_t>& value) const;
  void TakeFields(Fields_t& fields);

  IntrusivePtr_t<BaseDataType_t> value_;
  IntrusivePtr_t<StatusCode_t> statusCode_;
  IntrusivePtr_t<DateTime_t> sourceTimestamp_;
  IntrusivePtr_t<DateTime_t> serverTimestamp_;
  IntrusivePtr_t<UInt16_t> sourcePicoseconds_;
  IntrusivePtr_t<UInt16_t> serverPicoseconds_;
};

}  // namespace travo

#endif
