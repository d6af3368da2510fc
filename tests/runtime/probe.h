/*
 * Provides a counted object whose destructor raises a counter supplied by the test.
 */
#ifndef TRAVO_TESTS_RUNTIME_PROBE_H
#define TRAVO_TESTS_RUNTIME_PROBE_H

#include <atomic>

#include "runtime/allocatable.h"
#include "runtime/ref_count.h"
#include "runtime/safe_ref_count.h"

// A counted object that records its destruction.
class Probe_t : public travo::IRefCount_t, public travo::Allocatable_t {
public:
  explicit Probe_t(std::atomic<int>* destroyed = nullptr) : destroyed_(destroyed) {}
  ~Probe_t() override
  {
    if (destroyed_ != nullptr) ++*destroyed_;
  }
  void Watch(std::atomic<int>* destroyed) { destroyed_ = destroyed; }
  int value = 0;

private:
  // Not owned: the counter must outlive the probe. Null turns the recording off.
  std::atomic<int>* destroyed_;
};

// The probe is returned with a count of zero, so the caller must put it in a holder, count it or
// delete it.
inline Probe_t* NewProbe(std::atomic<int>* destroyed)
{
  Probe_t* probe = new travo::SafeRefCount_t<Probe_t>();
  probe->Watch(destroyed);
  return probe;
}

#endif
