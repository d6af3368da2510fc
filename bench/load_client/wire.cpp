#include "load_client/wire.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace travo {
namespace load_client {

namespace {

// Nesting deeper than this in a Variant, DataValue or DiagnosticInfo is taken as hostile.
constexpr uint32_t kMaxDepth = 8;

constexpr uint8_t kNodeIdTwoByte = 0x00;
constexpr uint8_t kNodeIdFourByte = 0x01;
constexpr uint8_t kNodeIdNumeric = 0x02;
constexpr uint8_t kNodeIdString = 0x03;
constexpr uint8_t kNodeIdGuid = 0x04;
constexpr uint8_t kNodeIdOpaque = 0x05;
constexpr uint8_t kNamespaceUriFlag = 0x80;
constexpr uint8_t kServerIndexFlag = 0x40;

bool ParseUnsigned(const std::string& text, uint64_t max, uint64_t& value)
{
  if (text.empty() || text.size() > 20) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > max) return false;
  }
  return true;
}

bool ParseHex(const std::string& text, size_t from, size_t digits, uint64_t& value)
{
  if (from + digits > text.size()) return false;
  value = 0;
  for (size_t i = from; i < from + digits; ++i) {
    char c = text[i];
    uint64_t nibble;
    if (c >= '0' && c <= '9') nibble = static_cast<uint64_t>(c - '0');
    else if (c >= 'a' && c <= 'f') nibble = static_cast<uint64_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') nibble = static_cast<uint64_t>(c - 'A' + 10);
    else return false;
    value = (value << 4) | nibble;
  }
  return true;
}

}  // namespace

void Writer_t::U16(uint16_t v)
{
  U8(static_cast<uint8_t>(v));
  U8(static_cast<uint8_t>(v >> 8));
}

void Writer_t::U32(uint32_t v)
{
  for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
}

void Writer_t::I64(int64_t v)
{
  uint64_t u = static_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(u >> (8 * i)));
}

void Writer_t::F64(double v)
{
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  I64(static_cast<int64_t>(u));
}

void Writer_t::Text(const std::string& v)
{
  I32(static_cast<int32_t>(v.size()));
  Raw(reinterpret_cast<const uint8_t*>(v.data()), v.size());
}

void Writer_t::NumericNodeId(uint32_t id)
{
  if (id <= 0xFF) {
    U8(kNodeIdTwoByte);
    U8(static_cast<uint8_t>(id));
  } else if (id <= 0xFFFF) {
    U8(kNodeIdFourByte);
    U8(0);
    U16(static_cast<uint16_t>(id));
  } else {
    U8(kNodeIdNumeric);
    U16(0);
    U32(id);
  }
}

void Writer_t::BeginChunk(const char* type)
{
  bytes_.clear();
  Raw(reinterpret_cast<const uint8_t*>(type), 3);
  U8('F');
  U32(0);
}

void Writer_t::FinishChunk() { PatchU32(4, static_cast<uint32_t>(bytes_.size())); }

void Writer_t::PatchU32(size_t offset, uint32_t v)
{
  for (int i = 0; i < 4; ++i) bytes_[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

bool Reader_t::Skip(size_t n)
{
  if (!ok_ || n > size_ - pos_) return Fail();
  pos_ += n;
  return true;
}

bool Reader_t::U8(uint8_t& v)
{
  if (!Skip(1)) return false;
  v = data_[pos_ - 1];
  return true;
}

bool Reader_t::U16(uint16_t& v)
{
  if (!Skip(2)) return false;
  const uint8_t* p = data_ + pos_ - 2;
  v = static_cast<uint16_t>(p[0] | (p[1] << 8));
  return true;
}

bool Reader_t::U32(uint32_t& v)
{
  if (!Skip(4)) return false;
  const uint8_t* p = data_ + pos_ - 4;
  v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
      (static_cast<uint32_t>(p[3]) << 24);
  return true;
}

bool Reader_t::I32(int32_t& v)
{
  uint32_t u = 0;
  if (!U32(u)) return false;
  v = static_cast<int32_t>(u);
  return true;
}

bool Reader_t::I64(int64_t& v)
{
  uint32_t low = 0;
  uint32_t high = 0;
  if (!U32(low) || !U32(high)) return false;
  v = static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
  return true;
}

bool Reader_t::F64(double& v)
{
  int64_t bits = 0;
  if (!I64(bits)) return false;
  std::memcpy(&v, &bits, sizeof v);
  return true;
}

bool Reader_t::Text(std::string& v, size_t cap)
{
  int32_t length = 0;
  if (!I32(length)) return false;
  v.clear();
  if (length < 0) return true;
  if (static_cast<size_t>(length) > cap || static_cast<size_t>(length) > Remaining()) return Fail();
  v.assign(reinterpret_cast<const char*>(Here()), static_cast<size_t>(length));
  return Skip(static_cast<size_t>(length));
}

bool Reader_t::SkipText()
{
  int32_t length = 0;
  if (!I32(length)) return false;
  return length < 0 || Skip(static_cast<size_t>(length));
}

bool Reader_t::Count(int32_t& count)
{
  if (!I32(count)) return false;
  if (count < 0) count = 0;
  // Every element takes at least one byte.
  if (static_cast<size_t>(count) > Remaining()) return Fail();
  return true;
}

bool Reader_t::NodeId(uint16_t& ns, uint32_t& id, bool& numeric, bool expanded)
{
  uint8_t form = 0;
  if (!U8(form)) return false;
  ns = 0;
  id = 0;
  numeric = false;
  // The flags belong to the expanded form only; a plain node id with them is malformed.
  if (!expanded && (form & (kNamespaceUriFlag | kServerIndexFlag)) != 0) return Fail();
  switch (form & 0x3F) {
    case kNodeIdTwoByte: {
      uint8_t small = 0;
      if (!U8(small)) return false;
      id = small;
      numeric = true;
      break;
    }
    case kNodeIdFourByte: {
      uint8_t smallNs = 0;
      uint16_t value = 0;
      if (!U8(smallNs) || !U16(value)) return false;
      ns = smallNs;
      id = value;
      numeric = true;
      break;
    }
    case kNodeIdNumeric:
      if (!U16(ns) || !U32(id)) return false;
      numeric = true;
      break;
    case kNodeIdString:
    case kNodeIdOpaque:
      if (!U16(ns) || !SkipText()) return false;
      break;
    case kNodeIdGuid:
      if (!U16(ns) || !Skip(16)) return false;
      break;
    default: return Fail();
  }
  if ((form & kNamespaceUriFlag) != 0 && !SkipText()) return false;
  if ((form & kServerIndexFlag) != 0 && !Skip(4)) return false;
  return true;
}

bool Reader_t::SkipNodeId()
{
  uint16_t ns = 0;
  uint32_t id = 0;
  bool numeric = false;
  return NodeId(ns, id, numeric, false);
}

bool Reader_t::SkipExpandedNodeId()
{
  uint16_t ns = 0;
  uint32_t id = 0;
  bool numeric = false;
  return NodeId(ns, id, numeric, true);
}

bool Reader_t::SkipLocalizedText()
{
  uint8_t mask = 0;
  if (!U8(mask)) return false;
  if ((mask & 0x01) != 0 && !SkipText()) return false;
  if ((mask & 0x02) != 0 && !SkipText()) return false;
  return true;
}

bool Reader_t::SkipQualifiedName() { return Skip(2) && SkipText(); }

bool Reader_t::SkipExtensionObject()
{
  uint8_t encoding = 0;
  if (!SkipNodeId() || !U8(encoding)) return false;
  if (encoding == 0) return true;
  if (encoding == 1 || encoding == 2) return SkipText();
  return Fail();
}

bool Reader_t::SkipDiagnosticInfo(uint32_t depth)
{
  if (depth > kMaxDepth) return Fail();
  uint8_t mask = 0;
  if (!U8(mask)) return false;
  if ((mask & 0x01) != 0 && !Skip(4)) return false;  // symbolic id
  if ((mask & 0x02) != 0 && !Skip(4)) return false;  // namespace uri
  if ((mask & 0x08) != 0 && !Skip(4)) return false;  // locale
  if ((mask & 0x04) != 0 && !Skip(4)) return false;  // localized text
  if ((mask & 0x10) != 0 && !SkipText()) return false;
  if ((mask & 0x20) != 0 && !Skip(4)) return false;
  if ((mask & 0x40) != 0) return SkipDiagnosticInfo(depth + 1);
  return true;
}

bool Reader_t::SkipBuiltIn(uint8_t type, uint32_t depth)
{
  switch (type) {
    case 1: case 2: case 3: return Skip(1);
    case 4: case 5: return Skip(2);
    case 6: case 7: case 10: case 19: return Skip(4);
    case 8: case 9: case 11: case 13: return Skip(8);
    case 12: case 15: case 16: return SkipText();
    case 14: return Skip(16);
    case 17: return SkipNodeId();
    case 18: return SkipExpandedNodeId();
    case 20: return SkipQualifiedName();
    case 21: return SkipLocalizedText();
    case 22: return SkipExtensionObject();
    case 23: return SkipDataValue(depth + 1, nullptr);
    case 24: return SkipVariant(depth + 1);
    case 25: return SkipDiagnosticInfo(depth + 1);
    default: return Fail();
  }
}

bool Reader_t::SkipVariant(uint32_t depth)
{
  if (depth > kMaxDepth) return Fail();
  uint8_t encoding = 0;
  if (!U8(encoding)) return false;
  uint8_t type = static_cast<uint8_t>(encoding & 0x3F);
  bool array = (encoding & 0x80) != 0;
  bool dimensions = (encoding & 0x40) != 0;
  if (!array) {
    if (dimensions) return Fail();
    return type == 0 || SkipBuiltIn(type, depth);
  }
  if (type == 0) return Fail();
  int32_t count = 0;
  if (!Count(count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    if (!SkipBuiltIn(type, depth)) return false;
  }
  if (dimensions) {
    int32_t rank = 0;
    if (!Count(rank)) return false;
    if (!Skip(4 * static_cast<size_t>(rank))) return false;
  }
  return true;
}

bool Reader_t::SkipDataValue(uint32_t depth, uint32_t* status)
{
  if (depth > kMaxDepth) return Fail();
  uint8_t mask = 0;
  if (!U8(mask)) return false;
  uint32_t code = 0;
  if ((mask & 0x01) != 0 && !SkipVariant(depth + 1)) return false;
  if ((mask & 0x02) != 0 && !U32(code)) return false;
  if ((mask & 0x04) != 0 && !Skip(8)) return false;
  if ((mask & 0x10) != 0 && !Skip(2)) return false;
  if ((mask & 0x08) != 0 && !Skip(8)) return false;
  if ((mask & 0x20) != 0 && !Skip(2)) return false;
  if (status != nullptr) *status = code;
  return true;
}

bool EncodeNodeIdText(const std::string& text, std::vector<uint8_t>& out, std::string& error)
{
  uint64_t ns = 0;
  std::string rest = text;
  if (rest.compare(0, 3, "ns=") == 0) {
    size_t semicolon = rest.find(';');
    if (semicolon == std::string::npos || !ParseUnsigned(rest.substr(3, semicolon - 3), 0xFFFF, ns)) {
      error = "bad namespace in node id '" + text + "'";
      return false;
    }
    rest = rest.substr(semicolon + 1);
  }
  if (rest.size() < 2 || rest[1] != '=') {
    error = "node id '" + text + "' is not of the form [ns=N;]i=|s=|g=VALUE";
    return false;
  }
  std::string value = rest.substr(2);
  Writer_t w;
  switch (rest[0]) {
    case 'i': {
      uint64_t id = 0;
      if (!ParseUnsigned(value, 0xFFFFFFFFu, id)) {
        error = "bad numeric identifier in '" + text + "'";
        return false;
      }
      if (ns == 0 && id <= 0xFF) {
        w.U8(kNodeIdTwoByte);
        w.U8(static_cast<uint8_t>(id));
      } else if (ns <= 0xFF && id <= 0xFFFF) {
        w.U8(kNodeIdFourByte);
        w.U8(static_cast<uint8_t>(ns));
        w.U16(static_cast<uint16_t>(id));
      } else {
        w.U8(kNodeIdNumeric);
        w.U16(static_cast<uint16_t>(ns));
        w.U32(static_cast<uint32_t>(id));
      }
      break;
    }
    case 's':
      w.U8(kNodeIdString);
      w.U16(static_cast<uint16_t>(ns));
      w.Text(value);
      break;
    case 'g': {
      uint64_t d1 = 0, d2 = 0, d3 = 0, d4 = 0, d5 = 0;
      if (value.size() != 36 || value[8] != '-' || value[13] != '-' || value[18] != '-' || value[23] != '-' ||
          !ParseHex(value, 0, 8, d1) || !ParseHex(value, 9, 4, d2) || !ParseHex(value, 14, 4, d3) ||
          !ParseHex(value, 19, 4, d4) || !ParseHex(value, 24, 12, d5)) {
        error = "bad GUID in '" + text + "'";
        return false;
      }
      w.U8(kNodeIdGuid);
      w.U16(static_cast<uint16_t>(ns));
      w.U32(static_cast<uint32_t>(d1));
      w.U16(static_cast<uint16_t>(d2));
      w.U16(static_cast<uint16_t>(d3));
      w.U8(static_cast<uint8_t>(d4 >> 8));
      w.U8(static_cast<uint8_t>(d4));
      for (int shift = 40; shift >= 0; shift -= 8) w.U8(static_cast<uint8_t>(d5 >> shift));
      break;
    }
    default: error = "unsupported node id kind in '" + text + "'"; return false;
  }
  out = w.Bytes();
  return true;
}

bool ReadResponseHeader(Reader_t& in, ResponseHeader_t& header)
{
  int64_t timestamp = 0;
  int32_t strings = 0;
  if (!in.I64(timestamp) || !in.U32(header.requestHandle) || !in.U32(header.serviceResult)) return false;
  if (!in.SkipDiagnosticInfo() || !in.Count(strings)) return false;
  for (int32_t i = 0; i < strings; ++i) {
    if (!in.SkipText()) return false;
  }
  return in.SkipExtensionObject();
}

bool ReadServiceBody(Reader_t& in, uint32_t& encodingId, bool& numericFourByte, ResponseHeader_t& header)
{
  uint16_t ns = 0;
  bool numeric = false;
  if (!in.NodeId(ns, encodingId, numeric)) return false;
  numericFourByte = numeric && ns == 0;
  if (!numericFourByte) return true;
  return ReadResponseHeader(in, header);
}

std::string StatusText(uint32_t status)
{
  char text[11];
  std::snprintf(text, sizeof text, "0x%08X", status);
  return text;
}

std::string ErrText(const uint8_t* body, uint32_t size)
{
  Reader_t in(body, size);
  uint32_t code = 0;
  std::string reason;
  if (!in.U32(code) || !in.Text(reason)) return "malformed ERR";
  return "ERR " + StatusText(code) + " '" + reason + "'";
}

int64_t CurrentDateTime()
{
  // Seconds from 1601 to 1970.
  constexpr int64_t kUnixEpochTicks = 116444736000000000LL;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return kUnixEpochTicks + static_cast<int64_t>(now.tv_sec) * 10000000LL + now.tv_nsec / 100;
}

void WriteRequestHeader(Writer_t& out, const std::vector<uint8_t>& authenticationToken, uint32_t requestHandle,
                        uint32_t timeoutHint)
{
  if (authenticationToken.empty()) {
    out.NumericNodeId(0);
  } else {
    out.Raw(authenticationToken);
  }
  out.I64(CurrentDateTime());
  out.U32(requestHandle);
  out.U32(0);  // no diagnostics
  out.NullText();
  out.U32(timeoutHint);
  out.NumericNodeId(0);  // no additional header
  out.U8(0);
}

}  // namespace load_client
}  // namespace travo
