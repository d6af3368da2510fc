#ifndef TRAVO_BENCH_LOAD_CLIENT_CONNECTION_H
#define TRAVO_BENCH_LOAD_CLIENT_CONNECTION_H

// One TCP connection with its unsecured channel and anonymous session, driven by one
// thread: set up, then Reads kept in flight until a deadline, then closed in order.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "load_client/wire.h"

namespace travo {
namespace load_client {

using Clock = std::chrono::steady_clock;

// What each request of the load asks for.
enum Service_t : uint32_t {
  kServiceRead,         // the value of the node
  kServiceReadThree,    // the value of the node three times in one request
  kServiceBrowse,       // the references of the browse node
  kServiceCall,         // the method on its object, with two UInt32 arguments
  kServiceEcho,         // a Read's bytes to a server that sends them back (travo_echo_server)
};

struct Target_t {
  std::string host;
  uint16_t port = 55000;
  std::string endpointUrl;
  Service_t service = kServiceRead;
  std::vector<uint8_t> nodeId;        // binary form of the node read
  std::vector<uint8_t> browseNodeId;  // ... the node browsed
  std::vector<uint8_t> objectId;      // ... the object and method called
  std::vector<uint8_t> methodId;
  uint32_t timeoutMs = 5000;  // per setup step, and the longest wait for any answer under load
};

// What can be wrong with an answer; counted per kind.
enum Failure_t : uint32_t {
  kFailMessageType,    // not a final MSG chunk (ERR, OPN, an intermediate chunk ...)
  kFailHeader,         // wrong channel or token id, or a sequence number out of step
  kFailMalformed,      // the bytes do not parse
  kFailEncoding,       // not the numeric response encoding id (a ServiceFault counts here)
  kFailServiceResult,  // ServiceResult not Good
  kFailHandle,         // RequestHandle not the one sent with that request id
  kFailResultCount,    // not exactly one result
  kFailResultStatus,   // the result's status (a Read's DataValue's) not Good
  kFailUnknownRequest, // an answer to no request in flight
  kFailClosed,         // the server closed the connection or sent ERR
  kFailStall,          // no answer within the timeout while requests were in flight
  kFailureKinds
};

const char* FailureName(uint32_t kind);

// Whether a connected socket reached itself: with nothing listening on a port of the
// local range, the kernel may pick that very port for the connecting end, and the
// connect then succeeds with no server at all, holding the port a server would take.
// Such a socket is reset, not closed: closed, it would keep the port in TIME_WAIT, where
// a server's bind fails even with SO_REUSEADDR, since this socket did not set it.
bool IsConnectedToItself(int fd);
void Reset(int fd);

struct RunResult_t {
  std::vector<uint32_t> latenciesUs;
  uint64_t sent = 0;
  uint64_t answeredInWindow = 0;  // good answers received before the deadline
  uint64_t failures[kFailureKinds] = {};
  uint32_t longestSilenceUs = 0;  // longest wait for any answer before the deadline
  uint32_t drainUs = 0;           // from the deadline to the last answer
  std::string firstError;
  void Fail(uint32_t kind, const std::string& detail);
};

class Connection_t {
public:
  Connection_t() = default;
  ~Connection_t();
  Connection_t(const Connection_t&) = delete;
  Connection_t& operator=(const Connection_t&) = delete;

  // TCP, Hello, OpenSecureChannel, CreateSession and ActivateSession; false with a reason.
  // For the echo service, TCP only.
  bool Open(const Target_t& target, const std::string& sessionName, std::string& error);
  // TCP and Hello only: true once the server acknowledges, which it does only when it serves.
  bool Probe(const Target_t& target, std::string& error);
  // Keeps inFlight requests outstanding from start until end, or until count requests
  // were sent when count is not 0, then waits for the last answers.
  void Run(Clock::time_point start, Clock::time_point end, uint32_t inFlight, uint64_t count, RunResult_t& result);
  // CloseSession and CloseSecureChannel when the connection is still sound, then the
  // socket; false with a reason when the orderly close failed.
  bool Close(std::string& error);

private:
  struct Message_t {
    char type[4] = {0, 0, 0, 0};  // three letters and the chunk type
    const uint8_t* body = nullptr;  // after the 8-byte header; valid until the next receive
    uint32_t size = 0;
  };
  struct Pending_t {
    uint32_t requestId;
    uint32_t handle;
    Clock::time_point sent;
  };
  enum Fill_t { kFillData, kFillTimeout, kFillClosed, kFillError };

  bool Connect(std::string& error);
  bool Hello(std::string& error);
  bool OpenChannel(std::string& error);
  bool CreateSession(const std::string& sessionName, std::string& policyId, std::string& error);
  bool ActivateSession(const std::string& policyId, std::string& error);
  void BuildRequestTemplate();

  void BeginMessage(Writer_t& out, const char* type, uint32_t encodingId);
  bool SendAll(const uint8_t* data, size_t size, std::string& error);
  // One service request as one chunk, and its answer's body after the sequence header.
  bool Call(Writer_t& request, uint32_t expectedResponseId, std::vector<uint8_t>& answer, std::string& error);
  bool NextMessage(uint32_t timeoutMs, Message_t& message, std::string& error);
  // 1 when a whole message was taken off the inbox, 0 when more bytes are needed, -1 on
  // a size no sound peer sends.
  int Extract(Message_t& message);
  Fill_t Fill(int timeoutMs);
  // Checks one answer of the run; returns false when the connection cannot go on.
  bool HandleAnswer(const Message_t& message, Clock::time_point now, Clock::time_point end,
                    std::vector<Pending_t>& pending, RunResult_t& result, uint32_t& refill);
  void RecordLatency(const Pending_t& request, Clock::time_point now, Clock::time_point end, RunResult_t& result);

  Target_t target_;
  int fd_ = -1;
  bool sound_ = false;
  uint32_t serverReceiveBuffer_ = 0;
  uint32_t channelId_ = 0;
  uint32_t tokenId_ = 0;
  uint32_t sequence_ = 1;
  uint32_t requestId_ = 1;
  uint32_t serverSequence_ = 0;
  std::vector<uint8_t> authenticationToken_;
  std::vector<uint8_t> requestTemplate_;
  size_t requestHandleOffset_ = 0;  // the timestamp stands just before it
  std::vector<uint8_t> inbox_;
  size_t begin_ = 0;
  size_t end_ = 0;
};

}  // namespace load_client
}  // namespace travo

#endif
