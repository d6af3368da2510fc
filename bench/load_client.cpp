// Drives the example server with Read, Browse or Call requests over raw UA TCP (no
// security), with C connections keeping K requests each in flight for D seconds (or for
// N requests in all), and prints the rate and the latency spread of each configuration.
// Given the server's process id, it also prints the server's CPU time and sleeps
// (voluntary context switches of all its threads) per request and its resident memory
// in the middle of the run, all from /proc. The echo service sends
// a Read's bytes to travo_echo_server, which sends them back unread: what a round trip
// costs on this machine with no server work at all.
//   travo_load_client [--host H] [--port P] [--connections C] [--in-flight K]
//                     [--seconds D | --count N] [--service read|read3|browse|call|echo]
//                     [--node NODEID] [--server-pid PID] [--timeout-ms T] [--sweep]
//   travo_load_client --probe        (exits 0 once the server answers a Hello)
//   travo_load_client --wait-listen  (prints the realtime clock in ns once a TCP connect
//                                     succeeds; exits 1 after the timeout)

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <memory>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

#include "load_client/connection.h"
#include "load_client/wire.h"

using travo::load_client::Clock;
using travo::load_client::Connection_t;
using travo::load_client::RunResult_t;
using travo::load_client::Target_t;

namespace {

constexpr const char* kDefaultNode = "ns=1;s=Objects/MyFolder/MyStoredVariable";
// The example's folder (browsed: its variables and method) and its method.
constexpr const char* kBrowseNode = "ns=1;s=/ObjectsFolder/MyFolder";
constexpr const char* kMethodNode = "ns=1;s=Objects/MyFolder/MyMethod";
const char* const kServiceNames[] = {"read", "read3", "browse", "call", "echo"};
constexpr uint32_t kMaxConnections = 256;
constexpr uint32_t kMaxInFlight = 4096;
constexpr uint32_t kMaxSeconds = 600;
// All connections start together, once every one of them is set up.
constexpr auto kStartDelay = std::chrono::milliseconds(20);
// Lets the server retire the previous configuration's connections and sessions.
constexpr auto kPauseBetweenRuns = std::chrono::milliseconds(500);

struct Shape_t {
  uint32_t connections;
  uint32_t inFlight;
};

const Shape_t kSweep[] = {{1, 1}, {1, 16}, {1, 64}, {4, 16}, {8, 64}};

struct Options_t {
  Target_t target;
  std::string nodeText = kDefaultNode;
  Shape_t shape = {1, 1};
  uint32_t seconds = 3;
  uint32_t count = 0;      // requests in all; 0: run for seconds
  uint32_t serverPid = 0;  // 0: no server figures
  bool sweep = false;
  bool probe = false;
  bool waitListen = false;
};

void Usage(FILE* to)
{
  std::fprintf(to,
               "usage: travo_load_client [--host H] [--port P] [--connections C] [--in-flight K]\n"
               "                         [--seconds D | --count N] [--service read|read3|browse|call|echo]\n"
               "                         [--node NODEID] [--server-pid PID] [--timeout-ms T]\n"
               "                         [--sweep | --probe | --wait-listen]\n"
               "defaults: --host 127.0.0.1 --port 55000 -C 1 -K 1 -D 3 --service read --node %s --timeout-ms 5000\n",
               kDefaultNode);
}

bool ParseNumber(const char* text, uint32_t min, uint32_t max, uint32_t& value)
{
  char* endPointer = nullptr;
  errno = 0;
  unsigned long long parsed = std::strtoull(text, &endPointer, 10);
  if (errno != 0 || endPointer == text || *endPointer != '\0' || text[0] == '-' || parsed < min || parsed > max) {
    return false;
  }
  value = static_cast<uint32_t>(parsed);
  return true;
}

bool ParseOptions(int argc, char** argv, Options_t& o)
{
  o.target.host = "127.0.0.1";
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    if (name == "--sweep") {
      o.sweep = true;
      continue;
    }
    if (name == "--probe") {
      o.probe = true;
      continue;
    }
    if (name == "--wait-listen") {
      o.waitListen = true;
      continue;
    }
    if (name == "--help" || name == "-h") {
      Usage(stdout);
      std::exit(0);
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "%s needs a value\n", name.c_str());
      return false;
    }
    const char* value = argv[++i];
    uint32_t number = 0;
    bool ok = true;
    if (name == "--host") {
      o.target.host = value;
    } else if (name == "--node") {
      o.nodeText = value;
    } else if (name == "--port") {
      ok = ParseNumber(value, 1, 65535, number);
      o.target.port = static_cast<uint16_t>(number);
    } else if (name == "--connections" || name == "-C") {
      ok = ParseNumber(value, 1, kMaxConnections, o.shape.connections);
    } else if (name == "--in-flight" || name == "-K") {
      ok = ParseNumber(value, 1, kMaxInFlight, o.shape.inFlight);
    } else if (name == "--seconds" || name == "-D") {
      ok = ParseNumber(value, 1, kMaxSeconds, o.seconds);
    } else if (name == "--count" || name == "-N") {
      ok = ParseNumber(value, 1, 100000000, o.count);
    } else if (name == "--server-pid") {
      ok = ParseNumber(value, 1, 0x7FFFFFFF, o.serverPid);
    } else if (name == "--service") {
      ok = false;
      for (uint32_t k = 0; k < sizeof kServiceNames / sizeof kServiceNames[0]; ++k) {
        if (std::strcmp(value, kServiceNames[k]) == 0) {
          o.target.service = static_cast<travo::load_client::Service_t>(k);
          ok = true;
        }
      }
    } else if (name == "--timeout-ms") {
      ok = ParseNumber(value, 100, 600000, o.target.timeoutMs);
    } else {
      std::fprintf(stderr, "unknown option %s\n", name.c_str());
      return false;
    }
    if (!ok) {
      std::fprintf(stderr, "bad value '%s' for %s\n", value, name.c_str());
      return false;
    }
  }
  std::string error;
  if (!travo::load_client::EncodeNodeIdText(o.nodeText, o.target.nodeId, error) ||
      !travo::load_client::EncodeNodeIdText(kBrowseNode, o.target.browseNodeId, error) ||
      !travo::load_client::EncodeNodeIdText(kBrowseNode, o.target.objectId, error) ||
      !travo::load_client::EncodeNodeIdText(kMethodNode, o.target.methodId, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  o.target.endpointUrl = "opc.tcp://" + o.target.host + ":" + std::to_string(o.target.port);
  return true;
}

std::string LoadAverage()
{
  FILE* f = std::fopen("/proc/loadavg", "r");
  if (f == nullptr) return "?";
  char text[128] = {0};
  if (std::fgets(text, sizeof text, f) == nullptr) text[0] = '\0';
  std::fclose(f);
  std::string line(text);
  // The three averages only.
  size_t cut = 0;
  for (int fields = 0; fields < 3 && cut != std::string::npos; ++fields) cut = line.find(' ', cut + 1);
  return cut == std::string::npos ? line : line.substr(0, cut);
}

// One figure summed over the server's threads, each read from the thread's own file.
uint64_t SumOverThreads(uint32_t pid, const char* file, uint64_t (*read)(FILE*))
{
  std::string path = "/proc/" + std::to_string(pid) + "/task";
  DIR* tasks = opendir(path.c_str());
  if (tasks == nullptr) return 0;
  uint64_t total = 0;
  for (dirent* entry = readdir(tasks); entry != nullptr; entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    FILE* f = std::fopen((path + "/" + entry->d_name + "/" + file).c_str(), "r");
    if (f == nullptr) continue;
    total += read(f);
    std::fclose(f);
  }
  closedir(tasks);
  return total;
}

// Nanoseconds the thread has run, from its scheduler figures.
uint64_t RanNanoseconds(FILE* schedstat)
{
  unsigned long long ran = 0;
  return std::fscanf(schedstat, "%llu", &ran) == 1 ? ran : 0;
}

// Times the thread went to sleep of its own accord (waiting for work, a lock or the
// network), from its status.
uint64_t VoluntarySwitches(FILE* status)
{
  char line[256];
  unsigned long long switches = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "voluntary_ctxt_switches: %llu", &switches) == 1) return switches;
  }
  return 0;
}

uint64_t ServerCpuNanoseconds(uint32_t pid) { return SumOverThreads(pid, "schedstat", RanNanoseconds); }

uint64_t ServerSleeps(uint32_t pid) { return SumOverThreads(pid, "status", VoluntarySwitches); }

uint32_t ServerResidentKilobytes(uint32_t pid)
{
  FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (f == nullptr) return 0;
  char line[256];
  unsigned kilobytes = 0;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::sscanf(line, "VmRSS: %u kB", &kilobytes) == 1) break;
  }
  std::fclose(f);
  return kilobytes;
}

// Polls a TCP connect until the server's listener takes it.
int WaitListen(const Target_t& target)
{
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(target.port);
  if (inet_pton(AF_INET, target.host.c_str(), &address.sin_addr) != 1) return 64;
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(target.timeoutMs);
  while (Clock::now() < deadline) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 1;
    int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    if (rc == 0 && travo::load_client::IsConnectedToItself(fd)) {
      travo::load_client::Reset(fd);
      rc = -1;
    } else {
      ::close(fd);
    }
    if (rc == 0) {
      std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
      return 0;
    }
    timespec pause{0, 100000};
    nanosleep(&pause, nullptr);
  }
  return 1;
}

uint32_t Percentile(const std::vector<uint32_t>& sorted, double p)
{
  if (sorted.empty()) return 0;
  size_t at = static_cast<size_t>(p * static_cast<double>(sorted.size()));
  return sorted[std::min(at, sorted.size() - 1)];
}

// One configuration; returns true when every connection opened and no answer failed.
bool RunShape(const Options_t& o, Shape_t shape)
{
  std::vector<std::unique_ptr<Connection_t>> connections;
  uint32_t refused = 0;
  for (uint32_t i = 0; i < shape.connections; ++i) {
    std::unique_ptr<Connection_t> c(new Connection_t());
    std::string error;
    if (!c->Open(o.target, "load client " + std::to_string(i + 1), error)) {
      std::fprintf(stderr, "  C=%u K=%u connection %u: %s\n", shape.connections, shape.inFlight, i + 1,
                   error.c_str());
      ++refused;
      continue;
    }
    connections.push_back(std::move(c));
  }

  std::vector<RunResult_t> results(connections.size());
  Clock::time_point start = Clock::now() + kStartDelay;
  Clock::time_point end = start + std::chrono::seconds(o.seconds);
  // A fixed count is shared out; the first connections take what does not divide.
  const uint64_t share = connections.empty() ? 0 : o.count / connections.size();
  const uint64_t rest = connections.empty() ? 0 : o.count % connections.size();
  std::vector<std::thread> threads;
  for (size_t i = 0; i < connections.size(); ++i) {
    uint64_t count = o.count == 0 ? 0 : share + (i < rest ? 1 : 0);
    if (o.count > 0 && count == 0) count = 1;
    threads.emplace_back([&, i, count] { connections[i]->Run(start, end, shape.inFlight, count, results[i]); });
  }
  std::this_thread::sleep_until(start);
  const uint64_t cpuBefore = o.serverPid != 0 ? ServerCpuNanoseconds(o.serverPid) : 0;
  const uint64_t sleepsBefore = o.serverPid != 0 ? ServerSleeps(o.serverPid) : 0;
  uint32_t residentKilobytes = 0;
  if (o.serverPid != 0 && o.count == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500 * o.seconds));
    residentKilobytes = ServerResidentKilobytes(o.serverPid);
  }
  for (std::thread& t : threads) t.join();
  const Clock::time_point finished = Clock::now();
  const uint64_t cpuAfter = o.serverPid != 0 ? ServerCpuNanoseconds(o.serverPid) : 0;
  const uint64_t sleepsAfter = o.serverPid != 0 ? ServerSleeps(o.serverPid) : 0;
  uint32_t closeFailures = 0;
  for (size_t i = 0; i < connections.size(); ++i) {
    std::string error;
    if (!connections[i]->Close(error)) {
      std::fprintf(stderr, "  C=%u K=%u connection %zu close: %s\n", shape.connections, shape.inFlight, i + 1,
                   error.c_str());
      ++closeFailures;
    }
  }

  std::vector<uint32_t> latencies;
  uint64_t answered = 0;
  uint64_t sent = 0;
  uint64_t failures[travo::load_client::kFailureKinds] = {};
  uint64_t failed = 0;
  uint32_t longestSilenceUs = 0;
  uint32_t drainUs = 0;
  for (size_t i = 0; i < results.size(); ++i) {
    const RunResult_t& r = results[i];
    latencies.insert(latencies.end(), r.latenciesUs.begin(), r.latenciesUs.end());
    answered += r.answeredInWindow;
    sent += r.sent;
    longestSilenceUs = std::max(longestSilenceUs, r.longestSilenceUs);
    drainUs = std::max(drainUs, r.drainUs);
    for (uint32_t k = 0; k < travo::load_client::kFailureKinds; ++k) {
      failures[k] += r.failures[k];
      failed += r.failures[k];
    }
    if (!r.firstError.empty()) {
      std::fprintf(stderr, "  C=%u K=%u connection %zu first failure: %s\n", shape.connections, shape.inFlight, i + 1,
                   r.firstError.c_str());
    }
  }
  std::sort(latencies.begin(), latencies.end());
  const double seconds =
      o.count == 0 ? static_cast<double>(o.seconds) : std::chrono::duration<double>(finished - start).count();
  if (o.count > 0) answered = latencies.size();
  double rate = static_cast<double>(answered) / seconds;
  std::string server;
  if (o.serverPid != 0 && answered > 0) {
    char text[128];
    std::snprintf(text, sizeof text, "  server-cpu-us/op %.1f  server-sleeps/op %.3f",
                  static_cast<double>(cpuAfter - cpuBefore) / 1000.0 / static_cast<double>(latencies.size()),
                  static_cast<double>(sleepsAfter - sleepsBefore) / static_cast<double>(latencies.size()));
    server = text;
    if (residentKilobytes > 0) server += "  server-rss-kb " + std::to_string(residentKilobytes);
  }
  std::printf("%-6s C=%-2u K=%-3u connected %u/%u  %s/s %9.0f  latency us: median %6u p90 %6u p99 %6u max %7u  "
              "sent %llu ok %zu failed %llu  longest-gap-us %u drain-us %u%s\n",
              kServiceNames[o.target.service], shape.connections, shape.inFlight, shape.connections - refused,
              shape.connections, kServiceNames[o.target.service], rate,
              Percentile(latencies, 0.5), Percentile(latencies, 0.9), Percentile(latencies, 0.99),
              latencies.empty() ? 0u : latencies.back(), static_cast<unsigned long long>(sent), latencies.size(),
              static_cast<unsigned long long>(failed), longestSilenceUs, drainUs, server.c_str());
  if (failed > 0) {
    std::printf("      failures:");
    for (uint32_t k = 0; k < travo::load_client::kFailureKinds; ++k) {
      if (failures[k] > 0) {
        std::printf(" %s=%llu", travo::load_client::FailureName(k), static_cast<unsigned long long>(failures[k]));
      }
    }
    std::printf("\n");
  }
  std::fflush(stdout);
  return refused == 0 && failed == 0 && closeFailures == 0;
}

}  // namespace

int main(int argc, char** argv)
{
  Options_t o;
  if (!ParseOptions(argc, argv, o)) {
    Usage(stderr);
    return 64;
  }
  if (o.waitListen) return WaitListen(o.target);
  if (o.probe) {
    // Only Hello and the channel: no session is left behind by a probe.
    Connection_t c;
    std::string error;
    return c.Probe(o.target, error) ? 0 : 1;
  }
  std::printf("target %s  node %s  %u s per run  load average %s  cores %u\n", o.target.endpointUrl.c_str(),
              o.nodeText.c_str(), o.seconds, LoadAverage().c_str(), std::thread::hardware_concurrency());
  std::fflush(stdout);
  bool clean = true;
  if (o.sweep) {
    for (size_t i = 0; i < sizeof kSweep / sizeof kSweep[0]; ++i) {
      if (i > 0) std::this_thread::sleep_for(kPauseBetweenRuns);
      clean = RunShape(o, kSweep[i]) && clean;
    }
  } else {
    clean = RunShape(o, o.shape);
  }
  std::printf("load average after %s\n", LoadAverage().c_str());
  return clean ? 0 : 2;
}
