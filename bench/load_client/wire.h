#ifndef TRAVO_BENCH_LOAD_CLIENT_WIRE_H
#define TRAVO_BENCH_LOAD_CLIENT_WIRE_H

// The few UA binary forms the load client writes and reads, built by hand so that the
// client spends as little time per request as possible and depends on nothing it measures.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace travo {
namespace load_client {

constexpr uint32_t kHeaderSize = 8;
// Larger answers than this are taken as a broken stream rather than buffered.
constexpr uint32_t kMaxMessageSize = 16u * 1024u * 1024u;
constexpr uint32_t kReceiveBufferSize = 65536;

constexpr uint32_t kOpenSecureChannelRequestId = 446;
constexpr uint32_t kOpenSecureChannelResponseId = 449;
constexpr uint32_t kCloseSecureChannelRequestId = 452;
constexpr uint32_t kCreateSessionRequestId = 461;
constexpr uint32_t kCreateSessionResponseId = 464;
constexpr uint32_t kActivateSessionRequestId = 467;
constexpr uint32_t kActivateSessionResponseId = 470;
constexpr uint32_t kCloseSessionRequestId = 473;
constexpr uint32_t kCloseSessionResponseId = 476;
constexpr uint32_t kReadRequestId = 631;
constexpr uint32_t kReadResponseId = 634;
constexpr uint32_t kBrowseRequestId = 527;
constexpr uint32_t kBrowseResponseId = 530;
constexpr uint32_t kCallRequestId = 712;
constexpr uint32_t kCallResponseId = 715;
constexpr uint32_t kServiceFaultId = 397;
constexpr uint32_t kAnonymousIdentityTokenId = 321;
constexpr uint32_t kValueAttribute = 13;

class Writer_t {
public:
  std::vector<uint8_t>& Bytes() { return bytes_; }
  size_t Size() const { return bytes_.size(); }
  void U8(uint8_t v) { bytes_.push_back(v); }
  void U16(uint16_t v);
  void U32(uint32_t v);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void I64(int64_t v);
  void F64(double v);
  void Raw(const uint8_t* data, size_t size) { bytes_.insert(bytes_.end(), data, data + size); }
  void Raw(const std::vector<uint8_t>& data) { Raw(data.data(), data.size()); }
  void Text(const std::string& v);
  void NullText() { I32(-1); }
  void NumericNodeId(uint32_t id);
  // Chunk header with a size patched later by FinishChunk.
  void BeginChunk(const char* type);
  void FinishChunk();
  void PatchU32(size_t offset, uint32_t v);

private:
  std::vector<uint8_t> bytes_;
};

// Reads forward through received bytes; the first short or malformed field makes every
// later read fail, so a decoder checks once at the end of a group of fields.
class Reader_t {
public:
  Reader_t(const uint8_t* data, size_t size) : data_(data), size_(size), pos_(0), ok_(true) {}
  bool Ok() const { return ok_; }
  size_t Position() const { return pos_; }
  size_t Remaining() const { return ok_ ? size_ - pos_ : 0; }
  const uint8_t* Here() const { return data_ + pos_; }
  bool Fail() { return ok_ = false; }
  bool Skip(size_t n);
  bool U8(uint8_t& v);
  bool U16(uint16_t& v);
  bool U32(uint32_t& v);
  bool I32(int32_t& v);
  bool I64(int64_t& v);
  bool F64(double& v);
  // Texts longer than the cap are refused: nothing the client reads is that long.
  bool Text(std::string& v, size_t cap = 4096);
  bool SkipText();  // String, ByteString and XmlElement alike
  // A count that promises more elements than bytes remain is refused before any loop.
  bool Count(int32_t& count);
  // Any node id form; the numeric forms fill ns and id, the others leave id at 0. Only the
  // expanded form may carry a namespace URI or server index.
  bool NodeId(uint16_t& ns, uint32_t& id, bool& numeric, bool expanded = false);
  bool SkipNodeId();
  bool SkipExpandedNodeId();
  bool SkipLocalizedText();
  bool SkipQualifiedName();
  bool SkipExtensionObject();
  bool SkipDiagnosticInfo(uint32_t depth = 0);
  bool SkipVariant(uint32_t depth = 0);
  bool SkipDataValue(uint32_t depth, uint32_t* status);

private:
  bool SkipBuiltIn(uint8_t type, uint32_t depth);

  const uint8_t* data_;
  size_t size_;
  size_t pos_;
  bool ok_;
};

// "i=2258", "ns=1;s=Objects/Foo", "ns=2;g=xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" in binary form.
bool EncodeNodeIdText(const std::string& text, std::vector<uint8_t>& out, std::string& error);

// The common part of every response: what the client checks of it.
struct ResponseHeader_t {
  uint32_t requestHandle = 0;
  uint32_t serviceResult = 0;
};
bool ReadResponseHeader(Reader_t& in, ResponseHeader_t& header);

// The service body of a MSG chunk: the encoding id in front of it, then the response header.
// False when the bytes do not parse; a ServiceFault parses and reports its id.
bool ReadServiceBody(Reader_t& in, uint32_t& encodingId, bool& numericFourByte, ResponseHeader_t& header);

// Good by severity: the Good codes with a sub-code (clamped, overload ...) still delivered a value.
inline bool IsGood(uint32_t status) { return (status & 0xC0000000u) == 0; }
std::string StatusText(uint32_t status);
// The code and reason of an ERR message's body.
std::string ErrText(const uint8_t* body, uint32_t size);

// Now as a DateTime: 100-ns ticks since 1601. Other servers refuse a zero timestamp.
int64_t CurrentDateTime();

void WriteRequestHeader(Writer_t& out, const std::vector<uint8_t>& authenticationToken, uint32_t requestHandle,
                        uint32_t timeoutHint);

}  // namespace load_client
}  // namespace travo

#endif
