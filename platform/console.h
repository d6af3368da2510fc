#ifndef TRAVO_PLATFORM_CONSOLE_H
#define TRAVO_PLATFORM_CONSOLE_H

namespace travo {

// Whether a key press waits on the standard input, without taking it: the key stays for
// whoever reads the input next. A terminal is switched to character mode on the first
// call (keys count without Enter) and back to line mode by PlatformRestoreConsole or at
// exit. Input that is no terminal counts as a key only when bytes wait in it; an empty
// pipe, end of file, /dev/null or a closed input never do, so a server started without
// a console keeps running until it is signalled.
bool PlatformKeyPressed();

// Gives the terminal back the mode it had before PlatformKeyPressed; keys still waiting
// stay in the input. Does nothing when the mode was never changed.
void PlatformRestoreConsole();

}  // namespace travo

#endif
