#ifndef TRAVO_ENCODING_CODEC_DEPTH_GUARD_H
#define TRAVO_ENCODING_CODEC_DEPTH_GUARD_H

#include <cstdint>

namespace travo {

// Counts one level of nested codec operations for as long as it lives. Every level of
// nesting in the input takes at least one level here, so a bounded depth is what keeps
// hostile nesting from exhausting the stack.
class CodecDepthGuard_t {
public:
  CodecDepthGuard_t(uint32_t limit, uint32_t& depth) : limit_(limit), depth_(depth) { ++depth_; }
  ~CodecDepthGuard_t() { --depth_; }
  CodecDepthGuard_t(const CodecDepthGuard_t&) = delete;
  CodecDepthGuard_t& operator=(const CodecDepthGuard_t&) = delete;

  bool IsExceeded() const { return depth_ > limit_; }

private:
  uint32_t limit_;
  uint32_t& depth_;
};

}  // namespace travo

#endif
