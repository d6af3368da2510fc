/*
 * Holds what the example server tests share: makers for reference-counted objects, completions
 * that keep what they are handed, and a way to capture stream output as text. A test passes a
 * completion to a call that begins a read, write or method call and looks afterwards at what it
 * kept. The value completion locks its lists because a worker thread may deliver to it. The method
 * completion has no lock, so it suits calls that complete on the test's own thread.
 */
#ifndef TRAVO_TESTS_EXAMPLES_SERVER_EXAMPLE_TEST_SUPPORT_H
#define TRAVO_TESTS_EXAMPLES_SERVER_EXAMPLE_TEST_SUPPORT_H

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "addressspace/i_address_space.h"
#include "addressspace/i_callback_call_method_completed.h"
#include "addressspace/i_callback_node_value_attribute_access_completed.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "types/data_value.h"
#include "types/method_structures.h"
#include "types/node_id.h"

namespace example_test {

// Without memory the pointer comes back unset, since nothrow new yields null where plain new would
// throw.
template <typename T>
travo::IntrusivePtr_t<T> Make()
{
  return travo::IntrusivePtr_t<T>(new (std::nothrow) travo::SafeRefCount_t<T>(), true);
}

// The caller names T and the compiler deduces V from the argument, as in
// MakeNumber<travo::UInt32_t>(2u).
template <typename T, typename V>
travo::IntrusivePtr_t<T> MakeNumber(V value)
{
  travo::IntrusivePtr_t<T> number = Make<T>();
  number->Value(value);
  return number;
}

// Keeps every completion a reader/writer delivers, with the thread it came on.
class ValueCompletion_t : public travo::ICallbackNodeValueAttributeAccessCompleted_t, public travo::Allocatable_t {
public:
  // The thread id lets a test tell a value delivered on its own thread from one that a worker
  // delivered.
  struct Read_t {
    travo::IntrusivePtr_t<travo::DataValue_t> value;
    std::thread::id thread;
  };
  struct Write_t {
    travo::Status_t status;
    std::thread::id thread;
  };

  // Drops the diagnostics and forwards, so a read is kept once whichever overload delivers it.
  travo::Status_t ReadValueAttributeCompleted(const travo::IntrusivePtr_t<travo::DataValue_t>& value,
                                              const travo::IntrusivePtr_t<travo::DiagnosticInfo_t>&) override
  {
    return ReadValueAttributeCompleted(value);
  }
  travo::Status_t ReadValueAttributeCompleted(const travo::IntrusivePtr_t<travo::DataValue_t>& value) override
  {
    // Locked only here and not in the forwarding overload, because std::mutex must not be locked
    // twice by one thread.
    std::lock_guard<std::mutex> guard(mutex_);
    reads_.push_back({value, std::this_thread::get_id()});
    return travo::Status_t();
  }
  travo::Status_t WriteValueAttributeCompleted(travo::Status_t status,
                                               const travo::IntrusivePtr_t<travo::DiagnosticInfo_t>&) override
  {
    return WriteValueAttributeCompleted(status);
  }
  travo::Status_t WriteValueAttributeCompleted(travo::Status_t status) override
  {
    std::lock_guard<std::mutex> guard(mutex_);
    writes_.push_back({status, std::this_thread::get_id()});
    return travo::Status_t();
  }

  // Returns a copy made under the lock, so a test can walk it while further completions arrive.
  std::vector<Read_t> Reads() const
  {
    std::lock_guard<std::mutex> guard(mutex_);
    return reads_;
  }
  std::vector<Write_t> Writes() const
  {
    std::lock_guard<std::mutex> guard(mutex_);
    return writes_;
  }

private:
  // Mutable so that the const getters can lock it.
  mutable std::mutex mutex_;
  std::vector<Read_t> reads_;
  std::vector<Write_t> writes_;
};

// Keeps each completed call's result and answers with a chosen status.
class MethodCompletion_t : public travo::ICallbackCallMethodCompleted_t, public travo::Allocatable_t {
public:
  travo::Status_t CallMethodCompleted(const travo::IntrusivePtr_t<travo::CallMethodResult_t>& result,
                                      const travo::IntrusivePtr_t<travo::DiagnosticInfo_t>&) override
  {
    return CallMethodCompleted(result);
  }
  travo::Status_t CallMethodCompleted(const travo::IntrusivePtr_t<travo::CallMethodResult_t>& result) override
  {
    results.push_back(result);
    return answer;
  }

  std::vector<travo::IntrusivePtr_t<travo::CallMethodResult_t>> results;
  // Returned to whoever completes the call. A test sets it to see whether its status travels back
  // to the caller.
  travo::Status_t answer;
};

// An empty address space of the example's size.
travo::IntrusivePtr_t<travo::IAddressSpace_t> NewAddressSpace();
// One filled from the standard nodes file.
travo::IntrusivePtr_t<travo::IAddressSpace_t> StandardAddressSpace();
travo::IntrusivePtr_t<const travo::NodeId_t> NumericNodeId(uint16_t namespaceIndex, uint32_t identifier);
// Gives an unset pointer if the text cannot be copied or the NodeId cannot be generated.
travo::IntrusivePtr_t<const travo::NodeId_t> StringNodeId(uint16_t namespaceIndex, const char* identifier);
std::string Text(const travo::String_t& text);

// What write puts into a stdio stream, as text: the console output of the example.
template <typename Write>
std::string WrittenToFile(Write write)
{
  std::FILE* out = std::tmpfile();
  if (out == nullptr) return "<no temporary file>";
  write(out);
  std::string text;
  // C requires a repositioning or flush between writing to a stream and reading from it; this also
  // goes back to the start.
  std::rewind(out);
  // The variable is an int so that EOF stays distinct from a byte of value 255.
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) text.push_back(char(c));
  std::fclose(out);
  return text;
}

// A file in a fresh temporary folder that goes with the object.
class TemporaryFile_t {
public:
  explicit TemporaryFile_t(const std::string& content);
  ~TemporaryFile_t();
  // A copy would remove the same file and folder a second time when it is destroyed.
  TemporaryFile_t(const TemporaryFile_t&) = delete;
  TemporaryFile_t& operator=(const TemporaryFile_t&) = delete;
  const char* Path() const { return path_.c_str(); }

private:
  std::string folder_;
  std::string path_;
};

}  // namespace example_test

#endif
