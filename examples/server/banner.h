#ifndef TRAVO_EXAMPLES_SERVER_BANNER_H
#define TRAVO_EXAMPLES_SERVER_BANNER_H

#include <cstdio>

// The four start-up lines: where clients find the server, and how to stop it. Fixed
// text: the endpoint line names the example's port, not the configured one.
void PrintBanner(std::FILE* out);

#endif
