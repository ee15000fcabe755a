#pragma once
// The plug-in property lists a module carries as "PIPL" resources: how the host finds the
// plug-ins in a module, their names, entry points and declared flags.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct PluginProperties {
    int resourceId = 0;
    std::string kind;        // "AEgx" a general plug-in, "eFKT" an effect
    std::string name;        // what the user sees
    std::string category;
    std::string entryPoint;  // the export the host calls
    std::string matchName;   // effects: the name projects store
    std::optional<uint32_t> version;    // effects: "eVER"
    std::optional<uint32_t> outFlags;   // effects: "eGLO", must match global set-up
    std::optional<uint32_t> outFlags2;  // effects: "eGL2"
    std::vector<std::string> keys;      // every property key, in order
};

// Reads one property list; throws std::runtime_error naming what is malformed.
PluginProperties parsePluginProperties(const std::vector<uint8_t>& bytes);

// The bytes of the module's "PIPL" resource `id` in US English, or empty when there is none.
std::vector<uint8_t> pluginPropertyBytes(HMODULE module, int id);

// Every property list of the module, by ascending resource id.
std::vector<PluginProperties> readPluginProperties(HMODULE module);

}  // namespace sim
