// Drives the example server with Read requests over raw UA TCP (no security), with C
// connections keeping K requests each in flight for D seconds, and prints the rate and
// the latency spread of each configuration.
//   travo_load_client [--host H] [--port P] [--connections C] [--in-flight K]
//                     [--seconds D] [--node NODEID] [--timeout-ms T] [--sweep]
//   travo_load_client --probe   (exits 0 once the server answers a Hello)

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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
  bool sweep = false;
  bool probe = false;
};

void Usage(FILE* to)
{
  std::fprintf(to,
               "usage: travo_load_client [--host H] [--port P] [--connections C] [--in-flight K]\n"
               "                         [--seconds D] [--node NODEID] [--timeout-ms T] [--sweep | --probe]\n"
               "defaults: --host 127.0.0.1 --port 55000 -C 1 -K 1 -D 3 --node %s --timeout-ms 5000\n",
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
  if (!travo::load_client::EncodeNodeIdText(o.nodeText, o.target.nodeId, error)) {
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
  std::vector<std::thread> threads;
  for (size_t i = 0; i < connections.size(); ++i) {
    threads.emplace_back([&, i] { connections[i]->Run(start, end, shape.inFlight, results[i]); });
  }
  for (std::thread& t : threads) t.join();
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
  double rate = static_cast<double>(answered) / static_cast<double>(o.seconds);
  std::printf("C=%-2u K=%-3u connected %u/%u  reads/s %9.0f  latency us: median %6u p90 %6u p99 %6u max %7u  "
              "sent %llu ok %zu failed %llu  longest-gap-us %u drain-us %u\n",
              shape.connections, shape.inFlight, shape.connections - refused, shape.connections, rate,
              Percentile(latencies, 0.5), Percentile(latencies, 0.9), Percentile(latencies, 0.99),
              latencies.empty() ? 0u : latencies.back(), static_cast<unsigned long long>(sent), latencies.size(),
              static_cast<unsigned long long>(failed), longestSilenceUs, drainUs);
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
