#pragma once
// The script engine's external-object libraries, as the host's engine loads them:
// `new ExternalObject("lib:" + path)` loads the DLL, calls its ESInitialize with the
// constructor's further arguments and gives the object one method per function the
// library announces; a call converts its arguments to the announced types, passes them as
// TaggedData records, raises a non-zero result code as a script error with that `number`
// and hands every string the library returned back to its ESFreeMem. `unload()` and the
// end of the engine call ESTerminate and free the library.
//
// One library is loaded once: further objects for it share the first load.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "hostapi/external_object.h"

struct duk_hthread;

namespace sim {

class ExternalObjects {
public:
    ExternalObjects() = default;
    ~ExternalObjects();  // terminates and frees every library still loaded
    ExternalObjects(const ExternalObjects&) = delete;
    ExternalObjects& operator=(const ExternalObjects&) = delete;

    // Defines the global `ExternalObject` in the engine's heap.
    void install(duk_hthread* ctx);

private:
    struct Function {
        std::string name;
        std::string types;  // one letter per announced argument
        ESFunction entry;
    };
    struct Library {
        HMODULE module = nullptr;
        std::string name;
        ESFreeMemFunc freeMem = nullptr;
        ESTerminateFunc terminate = nullptr;
        std::vector<Function> functions;
        bool loaded = false;
    };

    static int construct(duk_hthread* ctx);
    static int callFunction(duk_hthread* ctx);
    static int unload(duk_hthread* ctx);
    static ExternalObjects& self(duk_hthread* ctx);

    size_t load(duk_hthread* ctx, const std::string& path);
    void terminate(Library& library);

    std::vector<std::unique_ptr<Library>> libraries_;
};

}  // namespace sim
