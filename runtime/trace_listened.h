#ifndef TRAVO_RUNTIME_TRACE_LISTENED_H
#define TRAVO_RUNTIME_TRACE_LISTENED_H

namespace travo {

// Whether a trace listener is installed: a line whose arguments cost work to make (a
// text formatted for it) is made only when somebody will read it.
bool TraceIsListened();

}  // namespace travo

#endif
