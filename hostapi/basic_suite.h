#pragma once
// The host's basic suite: the one table the host hands to every entry point, through which
// every other suite is acquired by name and version.
#include "hostapi/types.h"

struct SPBasicSuite {
    // Any thread. On success stores the suite's table in *suite and returns 0. A table
    // acquired must be released once with the same name and version.
    SPErr (*AcquireSuite)(const char* name, int32_t version, const void** suite);

    // Any thread. Releases one acquisition.
    SPErr (*ReleaseSuite)(const char* name, int32_t version);
};
