// The module file as it ships: code, exports and resources, with its debug information in a
// file of its own beside it, found through the link the module keeps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "simulator/facade/Simulator.h"

namespace {

namespace fs = std::filesystem;

// The whole file as bytes; a file that cannot be opened gives an empty vector, which the check on
// the debug file relies on.
std::vector<uint8_t> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Reads four bytes at a file offset, throwing rather than reading past the end when a header field
// lies beyond the bytes read.
uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    if (at + 4 > b.size()) throw std::runtime_error("file ends inside its headers");
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
// Same as u32 for a two-byte field.
uint16_t u16(const std::vector<uint8_t>& b, size_t at) {
    if (at + 2 > b.size()) throw std::runtime_error("file ends inside its headers");
    uint16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

struct Section {
    std::string name;
    std::vector<uint8_t> data;
};

// The sections of a PE file, long names ("/<offset>") read from its string table.
std::vector<Section> peSections(const std::vector<uint8_t>& file) {
    // The offset of the PE header is stored at 0x3C, and the four bytes there must match the
    // signature before anything else is read.
    const uint32_t pe = u32(file, 0x3C);
    if (u32(file, pe) != 0x00004550) throw std::runtime_error("not a PE file");
    const size_t coff = pe + 4;
    const uint16_t count = u16(file, coff + 2);
    // The string table follows the symbol table: its offset at coff + 8, plus its symbol count at
    // coff + 12 times 18 bytes a symbol.
    const size_t strings = size_t(u32(file, coff + 8)) + size_t(u32(file, coff + 12)) * 18;
    // Section headers, 40 bytes each, follow the 20-byte file header and the optional header,
    // whose size is stored at coff + 16.
    const size_t table = coff + 20 + u16(file, coff + 16);
    std::vector<Section> sections;
    for (uint16_t i = 0; i < count; ++i) {
        const size_t at = table + size_t(i) * 40;
        std::string name(reinterpret_cast<const char*>(file.data() + at), 8);
        // The 8-byte name field is NUL-padded, so this cuts it at its first NUL.
        name = name.c_str();
        if (!name.empty() && name[0] == '/') {
            // A name such as "/4" is an offset into the string table, where the full name runs up
            // to its NUL.
            name = reinterpret_cast<const char*>(file.data() + strings + std::stoul(name.substr(1)));
        }
        const uint32_t virtualSize = u32(file, at + 8);
        const uint32_t rawSize = u32(file, at + 16);
        const uint32_t offset = u32(file, at + 20);
        // The raw size is padded to the file alignment, so the smaller of the two sizes drops that
        // padding: a virtual size of 0x1234 with a raw size of 0x1400 keeps 0x1234 bytes. A
        // virtual size of 0 leaves the raw size.
        const uint32_t size = virtualSize != 0 ? std::min(virtualSize, rawSize) : rawSize;
        if (size_t(offset) + size > file.size()) throw std::runtime_error(name + " lies past the end");
        sections.push_back({name, std::vector<uint8_t>(file.begin() + offset,
                                                       file.begin() + offset + size)});
    }
    return sections;
}

// The bitwise CRC-32, the checksum a .gnu_debuglink section stores for its debug file, computed
// one bit at a time without a table.
uint32_t crc32(const std::vector<uint8_t>& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::vector<std::string> namesOf(const std::vector<Section>& sections) {
    std::vector<std::string> names;
    for (const Section& s : sections) names.push_back(s.name);
    return names;
}

const Section* find(const std::vector<Section>& sections, const std::string& name) {
    for (const Section& s : sections) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

TEST(ShippedModuleTest, CarriesNoDebugInformationButLinksToTheFileThatHoldsIt) {
    const fs::path module = sim::builtModuleFile();
    const std::vector<Section> shipped = peSections(readBytes(module));
    for (const char* needed : {".text", ".edata", ".rsrc", ".reloc", ".gnu_debuglink"}) {
        EXPECT_THAT(namesOf(shipped), ::testing::Contains(needed));
    }
    for (const Section& s : shipped) {
        // rfind at position 0 tests whether the name starts with .debug.
        EXPECT_NE(s.name.rfind(".debug", 0), 0u) << s.name << " ships with the module";
    }

    const Section* link = find(shipped, ".gnu_debuglink");
    ASSERT_NE(link, nullptr);
    // The link's data begins with the debug file's name, ended by a NUL.
    const std::string debugName = reinterpret_cast<const char*>(link->data.data());
    EXPECT_EQ(debugName, "Quillform.aex.debug");
    const fs::path debugFile = module.parent_path() / debugName;
    const std::vector<uint8_t> debugBytes = readBytes(debugFile);
    ASSERT_FALSE(debugBytes.empty()) << debugFile;
    // The CRC follows the name and its NUL, rounded up to four bytes: "Quillform.aex.debug" is 19
    // characters, so (19 + 1 + 3) / 4 * 4 = 20.
    const size_t crcAt = (debugName.size() + 1 + 3) / 4 * 4;
    ASSERT_GE(link->data.size(), crcAt + 4);
    EXPECT_EQ(u32(link->data, crcAt), crc32(debugBytes)) << "the link names another build's file";

    // The debug file is read as a PE file too, and it must carry the .debug sections the module
    // does not ship.
    const std::vector<Section> debug = peSections(debugBytes);
    EXPECT_THAT(namesOf(debug), ::testing::IsSupersetOf({".debug_info", ".debug_line"}));
    EXPECT_GT(debugBytes.size(), fs::file_size(module)) << "the debug information is the bulk";
}

}  // namespace
