#ifndef TRAVO_TESTS_HOST_HOST_FAKES_H
#define TRAVO_TESTS_HOST_HOST_FAKES_H

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/i_server_core.h"
#include "runtime/safe_ref_count.h"

namespace travo_test {

// The object is made on the heap through SafeRefCount_t<T>, which supplies the counting, and
// leaves here already owned by a smart pointer.
template <typename T>
travo::IntrusivePtr_t<T> Make()
{
  return travo::IntrusivePtr_t<T>(new travo::SafeRefCount_t<T>(), true);
}

// A core that records what the host asks of it and completes every operation later,
// from a thread of its own: a host that did not wait would return the immediate answer
// instead of the completion's.
class FakeCore_t : public travo::IServerCore_t {
public:
  // Destroying a std::thread that is still joinable ends the process, so the last completer is
  // joined first.
  ~FakeCore_t() override { JoinCompleter(); }

  travo::Status_t Initialise(travo::IntrusivePtr_t<travo::IServerConfiguration_t> configuration,
                             travo::IntrusivePtr_t<travo::IThreadPool_t> threadPool,
                             travo::IntrusivePtr_t<travo::ITimerProvider_t> timerProvider,
                             travo::IntrusivePtr_t<travo::IOperationCompleteListener_t> listener) override
  {
    // The pool, timers and configuration are stored before the answer is chosen, so a test can
    // inspect them even when immediateAnswer is a failure.
    Record("Initialise");
    pool = threadPool;
    timers = timerProvider;
    configuration_ = configuration;
    return Answer(listener);
  }
  travo::Status_t Start(travo::IntrusivePtr_t<travo::IOperationCompleteListener_t> listener) override
  {
    Record("Start");
    return Answer(listener);
  }
  travo::Status_t Stop(travo::IntrusivePtr_t<travo::IOperationCompleteListener_t> listener) override
  {
    Record("Stop");
    return Answer(listener);
  }
  travo::Status_t Terminate() override
  {
    Record("Terminate");
    // The hook runs inside Terminate, so it captures the pool's state at that moment rather than
    // after the host has finished. Without a hook the flag is false.
    poolStoppedAtTerminate = poolStopped ? poolStopped() : false;
    return terminateAnswer;
  }
  travo::IntrusivePtr_t<travo::IServerConfiguration_t> GetConfiguration(travo::Status_t& result) override
  {
    std::lock_guard<std::mutex> guard(mutex_);
    result = configuration_.is_set() ? travo::Good : travo::BadConfigurationError;
    return configuration_;
  }
  uint32_t ReservedOperation1(uint32_t) override { return 0; }
  uint32_t ReservedOperation2(uint32_t) override { return 0; }
  uint32_t ReservedOperation3(uint32_t, uint32_t) override { return 0; }
  void ReservedOperation4(uint32_t) override {}
  travo::Status_t SecurityValidateApplicationInstanceCertificate(travo::IntrusivePtr_t<travo::IRefCount_t>) override
  {
    Record("Validate");
    return validateAnswer;
  }
  travo::Status_t SecurityCreateSelfSignedApplicationInstanceCertificate(
      travo::IntrusivePtr_t<travo::IRefCount_t> request,
      travo::IntrusivePtr_t<travo::IOperationCompleteListener_t> listener) override
  {
    Record("CreateSelfSigned");
    lastRequest = request;
    return Answer(listener);
  }
  travo::Status_t SecurityRefreshCertificateDirectoryStores(
      uint32_t storeKind, travo::IntrusivePtr_t<travo::IOperationCompleteListener_t> listener) override
  {
    // The store kind becomes part of the logged name, for example "Refresh 1", so the call log
    // also proves which argument the host passed.
    Record("Refresh " + std::to_string(storeKind));
    return Answer(listener);
  }
  travo::Status_t SecurityCreateCertificateDirectoryStores(
      travo::IntrusivePtr_t<travo::IOperationCompleteListener_t> listener) override
  {
    Record("CreateStores");
    return Answer(listener);
  }
  travo::Status_t TCPNewConnectionReceived(travo::IntrusivePtr_t<travo::ITcpConnectionPlatform_t> connection) override
  {
    Record("Connection");
    if (closeConnections) connection->Close();
    connections.fetch_add(1);
    return travo::Status_t();
  }

  // Returns a copy taken under the lock, so the caller can compare it while other threads go on
  // recording.
  std::vector<std::string> Calls()
  {
    std::lock_guard<std::mutex> guard(mutex_);
    return calls_;
  }

  uint32_t immediateAnswer = travo::Good;    // what each operation returns
  uint32_t completionAnswer = travo::Good;   // what the completion later carries
  uint32_t validateAnswer = travo::BadNotSupported;
  uint32_t terminateAnswer = travo::Good;
  bool closeConnections = true;
  std::atomic<int> connections{0};
  // Optional; set it before Terminate, which calls it and keeps the result in
  // poolStoppedAtTerminate.
  std::function<bool()> poolStopped;
  bool poolStoppedAtTerminate = false;
  travo::IntrusivePtr_t<travo::IThreadPool_t> pool;
  travo::IntrusivePtr_t<travo::ITimerProvider_t> timers;
  travo::IntrusivePtr_t<travo::IRefCount_t> lastRequest;

private:
  void Record(const std::string& call)
  {
    std::lock_guard<std::mutex> guard(mutex_);
    calls_.push_back(call);
  }
  travo::Status_t Answer(travo::IntrusivePtr_t<travo::IOperationCompleteListener_t> listener)
  {
    // On an immediate failure no thread starts and the listener is never completed. A host that
    // waited anyway would hang, which is how the tests notice it.
    if (immediateAnswer != travo::Good) return immediateAnswer;
    // Assigning to a std::thread that is still joinable ends the process, so the previous
    // completer is joined before completer_ is replaced.
    JoinCompleter();
    // The value is copied here so that the thread does not read the public field, which the test
    // may change for the next operation. The listener is captured by value too, and so stays alive
    // until the thread is done.
    uint32_t completion = completionAnswer;
    completer_ = std::thread([listener, completion] {
      if (listener.is_set()) listener->OperationComplete(completion);
    });
    return travo::Status_t();
  }
  void JoinCompleter()
  {
    // joinable is false before the first operation and after an earlier join, so repeated calls do
    // nothing.
    if (completer_.joinable()) completer_.join();
  }

  std::mutex mutex_;
  std::vector<std::string> calls_;
  travo::IntrusivePtr_t<travo::IServerConfiguration_t> configuration_;
  std::thread completer_;
};

}  // namespace travo_test

#endif
