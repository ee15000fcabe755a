/*
 * Reads the "PIPL" resources of a Windows module and parses each one into a PluginProperties
 * record. readPluginProperties collects the integer resource ids and sorts them. It then loads
 * each id's US-English bytes through pluginPropertyBytes and hands them to parsePluginProperties.
 * The parser checks a header and then walks a sequence of tagged properties with the
 * bounds-checked Reader. Any malformed list throws std::runtime_error, which ends reading of the
 * whole module.
 */
#include "simulator/effects/PluginProperties.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace sim {

namespace {

// Resources are looked up only in this language; a list stored under another language is not
// found.
constexpr WORD kUsEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// A forward-only cursor over a borrowed byte vector, which must outlive the reader.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    const uint8_t* take(size_t count) {
        // Compares against the bytes remaining rather than offset_ plus count, so a huge count
        // cannot wrap around and slip past the check.
        if (count > bytes_.size() - offset_) {
            throw std::runtime_error("property list ends early at byte " + std::to_string(offset_));
        }
        const uint8_t* at = bytes_.data() + offset_;
        offset_ += count;
        return at;
    }
    uint16_t u16() {
        uint16_t value;
        std::memcpy(&value, take(2), 2);
        return value;
    }
    uint32_t u32() {
        uint32_t value;
        std::memcpy(&value, take(4), 4);
        return value;
    }
    // A four-character code, stored byte-reversed.
    std::string code() {
        const uint8_t* at = take(4);
        // Reverses the bytes on reading, so a code stored as d, c, b, a comes back as abcd.
        return std::string{char(at[3]), char(at[2]), char(at[1]), char(at[0])};
    }
    // Lets the parser reject a list with bytes left over after its last property.
    bool atEnd() const { return offset_ == bytes_.size(); }

private:
    const std::vector<uint8_t>& bytes_;
    size_t offset_ = 0;
};

std::string lengthPrefixed(const std::vector<uint8_t>& data, const std::string& key) {
    // The first byte is the string's length, and that many bytes must follow it. For example, data
    // of size 3 starting with 3 fails, because it needs 4 bytes.
    if (data.empty() || data[0] + 1u > data.size()) {
        throw std::runtime_error("property " + key + " has a bad length byte");
    }
    return std::string(data.begin() + 1, data.begin() + 1 + data[0]);
}

std::string terminated(const std::vector<uint8_t>& data, const std::string& key) {
    // The string runs up to the first NUL, and anything after that NUL is dropped.
    auto end = std::find(data.begin(), data.end(), 0);
    if (end == data.end()) throw std::runtime_error("property " + key + " is not terminated");
    return std::string(data.begin(), end);
}

uint32_t word(const std::vector<uint8_t>& data, const std::string& key) {
    // Exactly four bytes, read in the machine's own byte order.
    if (data.size() != 4) throw std::runtime_error("property " + key + " is not 4 bytes");
    uint32_t value;
    std::memcpy(&value, data.data(), 4);
    return value;
}

// The string properties' lengths count their padding; every other length is the data's own
// size, padded after it.
bool lengthCountsPadding(const std::string& key) {
    return key == "name" || key == "catg" || key == "8664" || key == "eMNA";
}

}  // namespace

PluginProperties parsePluginProperties(const std::vector<uint8_t>& bytes) {
    Reader reader(bytes);
    // Header: a 16-bit version, then a 32-bit class, then the 32-bit property count.
    if (reader.u16() != 1) throw std::runtime_error("property list version is not 1");
    if (reader.u32() != 0) throw std::runtime_error("property list class is not 0");
    const uint32_t count = reader.u32();
    PluginProperties properties;
    for (uint32_t i = 0; i < count; ++i) {
        // Each property is a vendor code, its key, a 32-bit id, a length and then the data.
        if (reader.code() != "8BIM") throw std::runtime_error("property vendor is not 8BIM");
        const std::string key = reader.code();
        if (reader.u32() != 0) throw std::runtime_error("property " + key + " id is not 0");
        const uint32_t length = reader.u32();
        const uint8_t* at = reader.take(length);
        std::vector<uint8_t> data(at, at + length);
        // For these keys the length already includes padding, so it must be a multiple of 4. For
        // other keys the reader skips ahead to the next multiple of 4: a length of 5 skips 3
        // bytes, and a length of 8 skips none.
        if (lengthCountsPadding(key)) {
            if (length % 4 != 0) throw std::runtime_error("property " + key + " is not padded");
        } else {
            reader.take((4 - length % 4) % 4);
        }
        // Every key is recorded, including keys not decoded below. Unknown keys are otherwise
        // skipped, and a repeated key overwrites the earlier field.
        properties.keys.push_back(key);
        if (key == "kind") {
            if (length != 4) throw std::runtime_error("property kind is not 4 bytes");
            // The kind is byte-reversed in the same way as the codes read by Reader::code.
            properties.kind = {char(data[3]), char(data[2]), char(data[1]), char(data[0])};
        } else if (key == "name") {
            properties.name = lengthPrefixed(data, key);
        } else if (key == "catg") {
            properties.category = lengthPrefixed(data, key);
        } else if (key == "8664") {
            properties.entryPoint = terminated(data, key);
        } else if (key == "eMNA") {
            properties.matchName = lengthPrefixed(data, key);
        } else if (key == "eVER") {
            properties.version = word(data, key);
        } else if (key == "eGLO") {
            properties.outFlags = word(data, key);
        } else if (key == "eGL2") {
            properties.outFlags2 = word(data, key);
        }
    }
    // The declared count must use up every byte of the list.
    if (!reader.atEnd()) throw std::runtime_error("property list has bytes after its last property");
    return properties;
}

std::vector<uint8_t> pluginPropertyBytes(HMODULE module, int id) {
    HRSRC resource = FindResourceExW(module, L"PIPL", MAKEINTRESOURCEW(id), kUsEnglish);
    // A missing resource gives empty bytes, which parsePluginProperties then rejects while reading
    // the version.
    if (resource == nullptr) return {};
    HGLOBAL loaded = LoadResource(module, resource);
    const auto* data = static_cast<const uint8_t*>(LockResource(loaded));
    const DWORD size = SizeofResource(module, resource);
    // A resource that cannot be locked also gives empty bytes.
    if (data == nullptr) return {};
    return std::vector<uint8_t>(data, data + size);
}

std::vector<PluginProperties> readPluginProperties(HMODULE module) {
    std::vector<int> ids;
    // The callback collects only integer ids, so named PIPL resources are never read.
    EnumResourceNamesW(
        module, L"PIPL",
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
            if (IS_INTRESOURCE(name)) {
                reinterpret_cast<std::vector<int>*>(found)->push_back(
                    static_cast<int>(reinterpret_cast<uintptr_t>(name)));
            }
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&ids));
    // Sorting gives the ascending-id order that the header promises.
    std::sort(ids.begin(), ids.end());
    std::vector<PluginProperties> all;
    for (int id : ids) {
        // A parse error for any id propagates out, so no list from the module is returned.
        PluginProperties properties = parsePluginProperties(pluginPropertyBytes(module, id));
        // resourceId is set here because the parser sees only the bytes.
        properties.resourceId = id;
        all.push_back(std::move(properties));
    }
    return all;
}

}  // namespace sim
