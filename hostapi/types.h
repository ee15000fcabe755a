#pragma once
// Scalar types of the host's plug-in interface.
#include <cstdint>

using A_Err = int32_t;       // 0 is success; any other value is the host's error code
using A_long = int32_t;
using A_u_long = uint32_t;
using A_short = int16_t;
using A_u_short = uint16_t;
using A_u_char = uint8_t;
using A_FpLong = double;
using A_FpShort = float;
using A_Boolean = uint8_t;   // 0 false, anything else true
using A_char = char;
using A_UTF16Char = char16_t;
using SPErr = int32_t;       // result of the basic suite's calls; 0 is success

constexpr A_Err A_Err_NONE = 0;

// A plug-in's id with the host, handed to EntryPointFunc and passed back on host calls.
using AEGP_PluginID = uint32_t;

// Opaque per-plug-in value the host hands back to hooks; the module always registers null.
using AEGP_GlobalRefcon = struct AEGP_GlobalRefconOpaque*;

// A version as two numbers, as the renderer registration takes it.
struct A_Version {
    A_long major;
    A_long minor;
};

// The name and version under which a suite table is acquired; specialised beside each table.
template <typename Suite>
struct SuiteTraits;
