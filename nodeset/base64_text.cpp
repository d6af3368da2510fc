/*
 * Decodes in two passes: the first checks the whole text and counts its characters, so the exact
 * size is known before allocating; the second packs four characters into 24 bits and writes up to
 * three bytes. The result is built in a local byte string, so a malformed text never touches the
 * caller's bytes.
 */
#include "nodeset/base64_text.h"

#include "runtime/trace.h"
#include "types/byte_string.h"

namespace travo {

namespace {

// The value of a base64 character, -1 for one outside the alphabet.
int32_t Base64Value(char c)
{
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

Status_t DecodeBase64(const char* text, int32_t length, ByteString_t& bytes)
{
  if (text == nullptr || length < 0) return TRAVO_REPORT("travo::DecodeBase64", BadInvalidArgument);
  // First pass: count the significant characters and check where padding stands.
  int32_t characters = 0;
  int32_t padding = 0;
  for (int32_t i = 0; i < length; ++i) {
    char c = text[i];
    if (IsXmlSpace(c)) continue;
    if (c == '=') {
      ++padding;
    } else if (padding > 0 || Base64Value(c) < 0) {
      return TRAVO_REPORT("travo::DecodeBase64", BadDecodingError);
    }
    ++characters;
  }
  if (characters % 4 != 0 || padding > 2) return TRAVO_REPORT("travo::DecodeBase64", BadDecodingError);
  // "TWE=" has four characters and one padding: 4 / 4 * 3 - 1 = 2 bytes.
  int32_t size = characters / 4 * 3 - padding;
  ByteString_t decoded;
  if (size > 0) {
    Status_t status = decoded.Initialise(size);
    if (status.IsBad()) return status;
  }
  uint32_t quantum = 0;
  int32_t inQuantum = 0;
  int32_t written = 0;
  for (int32_t i = 0; i < length && written < size; ++i) {
    char c = text[i];
    if (IsXmlSpace(c)) continue;
    // Padding adds zero bits only to fill the quantum; the size limit below keeps them out of the
    // result.
    quantum = (quantum << 6) | uint32_t(c == '=' ? 0 : Base64Value(c));
    if (++inQuantum < 4) continue;
    // High byte first: "TWE=" packs to 0x4D6100 and writes 0x4D and 0x61, then stops at size 2.
    for (int32_t shift = 16; shift >= 0 && written < size; shift -= 8) {
      decoded.Data()[written++] = uint8_t(quantum >> shift);
    }
    quantum = 0;
    inQuantum = 0;
  }
  return bytes.CopyFrom(decoded);
}

}  // namespace travo
