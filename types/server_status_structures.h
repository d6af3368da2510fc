#ifndef TRAVO_TYPES_SERVER_STATUS_STRUCTURES_H
#define TRAVO_TYPES_SERVER_STATUS_STRUCTURES_H

#include <cstdint>
#include <tuple>

#include "types/boolean.h"
#include "types/date_time.h"
#include "types/field_descriptors.h"
#include "types/localized_text.h"
#include "types/numbers.h"
#include "types/server_state.h"
#include "types/string.h"
#include "types/structure_of.h"

namespace travo {

// What the server is and where it comes from, filled by the application.
class BuildInfo_t : public StructureOf_t<BuildInfo_t> {
public:
  static constexpr uint32_t kTypeId = 338;
  static constexpr uint32_t kEncodingId = 340;
  TRAVO_STRUCTURE_NAMES(BuildInfo_t)

  String_t& ProductUri() { return productUri_; }
  const String_t& ProductUri() const { return productUri_; }
  String_t& ManufacturerName() { return manufacturerName_; }
  const String_t& ManufacturerName() const { return manufacturerName_; }
  String_t& ProductName() { return productName_; }
  const String_t& ProductName() const { return productName_; }
  String_t& SoftwareVersion() { return softwareVersion_; }
  const String_t& SoftwareVersion() const { return softwareVersion_; }
  String_t& BuildNumber() { return buildNumber_; }
  const String_t& BuildNumber() const { return buildNumber_; }
  DateTime_t& BuildDate() { return buildDate_; }
  const DateTime_t& BuildDate() const { return buildDate_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&BuildInfo_t::productUri_), Field(&BuildInfo_t::manufacturerName_),
                           Field(&BuildInfo_t::productName_), Field(&BuildInfo_t::softwareVersion_),
                           Field(&BuildInfo_t::buildNumber_), Field(&BuildInfo_t::buildDate_));
  }

private:
  String_t productUri_;
  String_t manufacturerName_;
  String_t productName_;
  String_t softwareVersion_;
  String_t buildNumber_;
  DateTime_t buildDate_;
};

// The server's state as its status variable shows it; the build info travels inside
// it as a body of its own, without framing.
class ServerStatus_t : public StructureOf_t<ServerStatus_t> {
public:
  static constexpr uint32_t kTypeId = 862;
  static constexpr uint32_t kEncodingId = 864;
  TRAVO_STRUCTURE_NAMES(ServerStatus_t)

  DateTime_t& StartTime() { return startTime_; }
  const DateTime_t& StartTime() const { return startTime_; }
  DateTime_t& CurrentTime() { return currentTime_; }
  const DateTime_t& CurrentTime() const { return currentTime_; }
  ServerState_t& State() { return state_; }
  const ServerState_t& State() const { return state_; }
  BuildInfo_t& BuildInfo() { return buildInfo_; }
  const BuildInfo_t& BuildInfo() const { return buildInfo_; }
  UInt32_t& SecondsTillShutdown() { return secondsTillShutdown_; }
  const UInt32_t& SecondsTillShutdown() const { return secondsTillShutdown_; }
  LocalizedText_t& ShutdownReason() { return shutdownReason_; }
  const LocalizedText_t& ShutdownReason() const { return shutdownReason_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&ServerStatus_t::startTime_), Field(&ServerStatus_t::currentTime_),
                           Field(&ServerStatus_t::state_), Field(&ServerStatus_t::buildInfo_),
                           Field(&ServerStatus_t::secondsTillShutdown_), Field(&ServerStatus_t::shutdownReason_));
  }

private:
  DateTime_t startTime_;
  DateTime_t currentTime_;
  ServerState_t state_;
  BuildInfo_t buildInfo_;
  UInt32_t secondsTillShutdown_;
  LocalizedText_t shutdownReason_;
};

class ServiceCounterDataType_t : public StructureOf_t<ServiceCounterDataType_t> {
public:
  static constexpr uint32_t kTypeId = 871;
  static constexpr uint32_t kEncodingId = 873;
  TRAVO_STRUCTURE_NAMES(ServiceCounterDataType_t)

  ServiceCounterDataType_t() {}
  ServiceCounterDataType_t(uint32_t totalCount, uint32_t errorCount) : totalCount_(totalCount), errorCount_(errorCount)
  {
  }

  UInt32_t& TotalCount() { return totalCount_; }
  const UInt32_t& TotalCount() const { return totalCount_; }
  UInt32_t& ErrorCount() { return errorCount_; }
  const UInt32_t& ErrorCount() const { return errorCount_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&ServiceCounterDataType_t::totalCount_),
                           Field(&ServiceCounterDataType_t::errorCount_));
  }

private:
  UInt32_t totalCount_;
  UInt32_t errorCount_;
};

class TimeZoneDataType_t : public StructureOf_t<TimeZoneDataType_t> {
public:
  static constexpr uint32_t kTypeId = 8912;
  static constexpr uint32_t kEncodingId = 8917;
  TRAVO_STRUCTURE_NAMES(TimeZoneDataType_t)

  TimeZoneDataType_t() {}
  TimeZoneDataType_t(int16_t offset, bool daylightSavingInOffset)
      : offset_(offset), daylightSavingInOffset_(daylightSavingInOffset)
  {
  }
  TimeZoneDataType_t(const TimeZoneDataType_t& other) : StructureOf_t<TimeZoneDataType_t>() { *this = other; }
  TimeZoneDataType_t& operator=(const TimeZoneDataType_t& other)
  {
    offset_ = other.offset_.Value();
    daylightSavingInOffset_ = other.daylightSavingInOffset_;
    return *this;
  }

  Int16_t& Offset() { return offset_; }
  const Int16_t& Offset() const { return offset_; }
  Boolean_t& DaylightSavingInOffset() { return daylightSavingInOffset_; }
  const Boolean_t& DaylightSavingInOffset() const { return daylightSavingInOffset_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&TimeZoneDataType_t::offset_), Field(&TimeZoneDataType_t::daylightSavingInOffset_));
  }

private:
  Int16_t offset_;
  Boolean_t daylightSavingInOffset_;
};

}  // namespace travo

#endif
