// The structure tests make chosen object allocations fail with the same replacement
// of new (std::nothrow) as the identifier tests.
#include "tests/types/identifiers/failing_new.cpp"
