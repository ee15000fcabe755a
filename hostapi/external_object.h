#pragma once
// The host script engine's external-object libraries: a DLL that a script loads with
// `new ExternalObject("lib:" + path)`. The engine looks the functions below up by their
// undecorated names, asks the library which functions it offers, and calls those with
// arguments and a result in tagged 16-byte records.
//
// Every function: the host's script thread (the user-interface thread), one call at a time.
#include <cstdint>

// The kind of value a TaggedData record holds.
using TaggedType = int32_t;
constexpr TaggedType kTaggedUndefined = 0;
constexpr TaggedType kTaggedBoolean = 2;   // intValue 0 or 1
constexpr TaggedType kTaggedDouble = 3;    // doubleValue
constexpr TaggedType kTaggedString = 4;    // text: UTF-8; a result string is the library's,
                                           // handed back to ESFreeMem
constexpr TaggedType kTaggedInteger = 123;   // intValue, signed
constexpr TaggedType kTaggedUnsigned = 124;  // intValue, read as unsigned

// One script value. A library writes filler as 0 in results.
struct TaggedData {
    union {
        int32_t intValue;
        double doubleValue;
        char* text;
    };
    TaggedType type;
    int32_t filler;
};
static_assert(sizeof(TaggedData) == 16, "the engine passes 16-byte records");

// The library's version.
using ESGetVersionFunc = long (*)();

// Called once when the library is loaded, with the constructor's further arguments. Returns
// the functions the library offers as "name_types,name_types,...": each type letter is one
// argument, converted by the engine before the call (a any, b boolean, d signed integer,
// u unsigned integer, f double, s string); a name without "_" takes its arguments as given.
// The text stays the library's.
using ESInitializeFunc = char* (*)(TaggedData* argv, long argc);

// Frees a string the library returned in a result.
using ESFreeMemFunc = void (*)(void* block);

// Called once when the library is unloaded.
using ESTerminateFunc = void (*)();

// A library function. Returns 0 with *result written, or an error code that the engine
// raises as a script error.
using ESFunction = long (*)(TaggedData* argv, long argc, TaggedData* result);
