// An external-object library for the simulated script engine's own tests. It announces a
// typed function, an untyped one, one that fails with the code it is given and one that
// writes no result; it describes what it was given in strings it allocates, and counts
// what the engine did with it (read through `testLibraryCounts`).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hostapi/external_object.h"

namespace {

char kFunctions[] = "describeTyped_bdufs,describe,fail_d,noResult";

struct Counts {
    int initialized = 0;
    int terminated = 0;
    int stringsReturned = 0;
    int stringsFreed = 0;
    char initializeArguments[128] = {};
};
Counts counts;

std::string describe(const TaggedData* argv, long argc) {
    std::string text;
    for (long i = 0; i < argc; ++i) {
        if (i > 0) text += ",";
        const TaggedData& a = argv[i];
        char value[64] = {};
        switch (a.type) {
            case kTaggedDouble: std::snprintf(value, sizeof value, "%g", a.doubleValue); break;
            case kTaggedString: std::snprintf(value, sizeof value, "%s", a.text); break;
            case kTaggedUnsigned: std::snprintf(value, sizeof value, "%u", static_cast<unsigned>(a.intValue)); break;
            case kTaggedUndefined: break;
            default: std::snprintf(value, sizeof value, "%d", a.intValue);
        }
        text += std::to_string(a.type) + ":" + value;
    }
    return text;
}

long returnString(const std::string& text, TaggedData* result) {
    result->text = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(result->text, text.c_str(), text.size() + 1);
    result->type = kTaggedString;
    result->filler = 0;
    ++counts.stringsReturned;
    return 0;
}

}  // namespace

extern "C" {

__declspec(dllexport) char* ESInitialize(TaggedData* argv, long argc) {
    ++counts.initialized;
    std::snprintf(counts.initializeArguments, sizeof counts.initializeArguments, "%s",
                  describe(argv, argc).c_str());
    return kFunctions;
}

__declspec(dllexport) void ESFreeMem(void* block) {
    ++counts.stringsFreed;
    std::free(block);
}

__declspec(dllexport) void ESTerminate() { ++counts.terminated; }

__declspec(dllexport) long describeTyped(TaggedData* argv, long argc, TaggedData* result) {
    return returnString(describe(argv, argc), result);
}

__declspec(dllexport) long describe(TaggedData* argv, long argc, TaggedData* result) {
    return returnString(describe(argv, argc), result);
}

__declspec(dllexport) long fail(TaggedData* argv, long argc, TaggedData*) {
    return argc > 0 ? argv[0].intValue : 1;
}

__declspec(dllexport) long noResult(TaggedData*, long, TaggedData*) { return 0; }

__declspec(dllexport) const char* testLibraryCounts() {
    static char text[256];
    std::snprintf(text, sizeof text, "initialized %d, terminated %d, returned %d, freed %d, given [%s]",
                  counts.initialized, counts.terminated, counts.stringsReturned, counts.stringsFreed,
                  counts.initializeArguments);
    return text;
}

}  // extern "C"
