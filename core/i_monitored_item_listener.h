#ifndef TRAVO_CORE_I_MONITORED_ITEM_LISTENER_H
#define TRAVO_CORE_I_MONITORED_ITEM_LISTENER_H

#include <cstdint>

#include "runtime/ref_count.h"

namespace travo {

class INode_t;
class MonitoringMode_t;
class TimestampsToReturn_t;

// An application hook told when monitored items come, change and go, on the worker of
// their subscription. Nothing is done with what it returns.
class IMonitoredItemListener_t : public IRefCount_t {
public:
  ~IMonitoredItemListener_t() override {}
  virtual void MonitoredItemCreated(const INode_t& node, uint32_t monitoredItemId, uint64_t samplingInterval,
                                    const TimestampsToReturn_t& timestamps, const MonitoringMode_t& mode) = 0;
  virtual void MonitoringModeChanged(const INode_t& node, uint32_t monitoredItemId, const MonitoringMode_t& mode) = 0;
  virtual void MonitoredItemModified(const INode_t& node, uint32_t monitoredItemId, uint64_t samplingInterval,
                                     const TimestampsToReturn_t& timestamps, const MonitoringMode_t& mode) = 0;
  virtual void MonitoredItemDeleted(const INode_t& node, uint32_t monitoredItemId) = 0;
};

}  // namespace travo

#endif
