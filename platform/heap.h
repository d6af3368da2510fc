#ifndef TRAVO_PLATFORM_HEAP_H
#define TRAVO_PLATFORM_HEAP_H

namespace travo {

// Gives the C heap's wholly free pages back to the system. Start-up frees large
// transient allocations (a parsed document) beneath objects that stay, and without
// this the heap keeps their pages resident for the life of the process. Nothing
// happens where the C library offers no such call.
void PlatformReleaseFreeHeapPages();

// By default the C heap gives every thread that allocates a heap of its own, each with its
// own slack; a server's small objects are recycled per thread already
// (runtime/recycled_blocks.h), so its threads gain little from separate heaps. Called
// before any thread starts, all share one. Nothing happens where the C library has no
// such setting.
void PlatformShareOneHeap();

}  // namespace travo

#endif
