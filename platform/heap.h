#ifndef TRAVO_PLATFORM_HEAP_H
#define TRAVO_PLATFORM_HEAP_H

namespace travo {

// Gives the C heap's wholly free pages back to the system. Start-up frees large
// transient allocations (a parsed document) beneath objects that stay, and without
// this the heap keeps their pages resident for the life of the process. Nothing
// happens where the C library offers no such call.
void PlatformReleaseFreeHeapPages();

}  // namespace travo

#endif
