// The plug-in property lists the host reads from the built module, byte for byte, and what
// the host finds through them.
#include <cstring>

#include "EffectFixture.h"
#include "simulator/effects/PluginProperties.h"

namespace {

using qftest::EffectFixture;
using ::testing::ElementsAreArray;

// Builds a property list the way the host reads one.
class ListBuilder {
public:
    // List header, little-endian: a 16-bit 1, a 32-bit 0, then the property count. Nothing checks
    // that the count matches the properties added later.
    explicit ListBuilder(uint32_t count) {
        u16(1);
        u32(0);
        u32(count);
    }
    // A number property.
    ListBuilder& word(const char* key, uint32_t value) {
        header(key, 4);
        u32(value);
        return *this;
    }
    // A four-character code property.
    ListBuilder& code(const char* key, const char* value) {
        header(key, 4);
        // The code's four characters are written in reverse order, so "eFKT" is stored as
        // 'T','K','F','e'.
        reversed(value);
        return *this;
    }
    // A length-prefixed name, padded, the padding counted.
    ListBuilder& name(const char* key, const std::string& value) {
        // The length is a single byte. "Tarnveld" gives 1 + 8 = 9 bytes, padded to 12, and the
        // header records 12.
        std::vector<uint8_t> data{uint8_t(value.size())};
        data.insert(data.end(), value.begin(), value.end());
        return padded(key, data);
    }
    // A NUL-terminated string, padded, the padding counted.
    ListBuilder& entry(const char* key, const std::string& value) {
        std::vector<uint8_t> data(value.begin(), value.end());
        // The NUL is added before padding: "EntryPointFunc" is 14 + 1 = 15 bytes, padded to 16.
        data.push_back(0);
        return padded(key, data);
    }
    ListBuilder& twoWords(const char* key, uint16_t first, uint16_t second) {
        header(key, 4);
        u16(first);
        u16(second);
        return *this;
    }
    // Two bytes of data, padded, the padding not counted.
    ListBuilder& half(const char* key, uint16_t value) {
        // The header claims 2 bytes, but four follow, which keeps the next property aligned to 4
        // bytes.
        header(key, 2);
        u16(value);
        u16(0);
        return *this;
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    // Little-endian, low byte first.
    void u16(uint16_t v) { bytes_.insert(bytes_.end(), {uint8_t(v), uint8_t(v >> 8)}); }
    void u32(uint32_t v) {
        bytes_.insert(bytes_.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    }
    void reversed(const char* code) {
        for (int i = 3; i >= 0; --i) bytes_.push_back(uint8_t(code[i]));
    }
    // Every property header is 16 bytes: the reversed signature, the reversed key, a 32-bit zero
    // and the data length.
    void header(const char* key, uint32_t length) {
        reversed("8BIM");
        reversed(key);
        u32(0);
        u32(length);
    }
    ListBuilder& padded(const char* key, std::vector<uint8_t> data) {
        while (data.size() % 4 != 0) data.push_back(0);
        header(key, static_cast<uint32_t>(data.size()));
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        return *this;
    }
    std::vector<uint8_t> bytes_;
};

// Twelve properties, matching the count given; only the name, the entry and the match name differ
// among the three effect lists.
std::vector<uint8_t> effectList(const std::string& name, const std::string& entry,
                                const std::string& matchName) {
    return ListBuilder(12)
        .code("kind", "eFKT")
        .name("name", name)
        .name("catg", "Tarnveld")
        .entry("8664", entry)
        .word("ePVR", 2)
        .twoWords("eSVR", 13, 29)
        .word("eVER", 0x00090600)
        .half("eINF", 0)
        .word("eGLO", 0x06048000)
        .word("eGL2", 0x08000008)
        .name("eMNA", matchName)
        .word("aeFL", 0)
        .bytes();
}

using PluginPropertyListTest = EffectFixture;

TEST_F(PluginPropertyListTest, TheBuiltModuleCarriesTheFourListsByteForByte) {
    // Each list is read from the loaded module by resource id: 16000 for the general list,
    // 16001–16003 for one per effect.
    const HMODULE module = simulator.module().handle();
    const std::vector<uint8_t> general = ListBuilder(5)
                                             .code("kind", "AEgx")
                                             .name("name", "Kivo Drift")
                                             .name("catg", "Tarnveld")
                                             .word("vers", 0x00010000)
                                             .entry("8664", "EntryPointFunc")
                                             .bytes();
    EXPECT_THAT(sim::pluginPropertyBytes(module, 16000), ElementsAreArray(general));
    EXPECT_THAT(sim::pluginPropertyBytes(module, 16001),
                ElementsAreArray(effectList("Kivo Drift", "QuillformEffectMain",
                                            "Tarnveld.Quillform.Controller")));
    EXPECT_THAT(sim::pluginPropertyBytes(module, 16002),
                ElementsAreArray(effectList("Kivo Drift Modifier", "QuillformEffectorMain",
                                            "Tarnveld.Quillform.Effector")));
    EXPECT_THAT(sim::pluginPropertyBytes(module, 16003),
                ElementsAreArray(effectList("Kivo Drift Zone", "QuillformFieldMain",
                                            "Tarnveld.Quillform.Field")));
}

TEST_F(PluginPropertyListTest, TheHostFindsEachPlugInsEntryAndMatchName) {
    std::vector<std::string> found;
    for (const sim::PluginProperties& p : host().effects.properties()) {
        found.push_back(std::to_string(p.resourceId) + " " + p.kind + " \"" + p.name + "\" in \"" +
                        p.category + "\" at " + p.entryPoint + " as \"" + p.matchName + "\"");
    }
    EXPECT_THAT(found, ::testing::ElementsAre(
                           R"(16000 AEgx "Kivo Drift" in "Tarnveld" at EntryPointFunc as "")",
                           R"(16001 eFKT "Kivo Drift" in "Tarnveld" at QuillformEffectMain as "Tarnveld.Quillform.Controller")",
                           R"(16002 eFKT "Kivo Drift Modifier" in "Tarnveld" at QuillformEffectorMain as "Tarnveld.Quillform.Effector")",
                           R"(16003 eFKT "Kivo Drift Zone" in "Tarnveld" at QuillformFieldMain as "Tarnveld.Quillform.Field")"));
    // Each match name must lead to a resolved main entry, not just a listed one.
    for (const char* matchName :
         {qftest::kControllerMatchName, qftest::kModifierMatchName, qftest::kZoneMatchName}) {
        EXPECT_NE(host().effects.find(matchName).main, nullptr) << matchName;
    }
}

TEST(PluginPropertyReaderTest, RefusesListsThatAreCutShortOrMisPadded) {
    // The good list is 38 bytes: a 10-byte list header, a 16-byte property header, and 1 + 10 name
    // bytes padded to 12.
    const std::vector<uint8_t> good = ListBuilder(1).name("name", "Kivo Drift").bytes();
    EXPECT_EQ(sim::parsePluginProperties(good).name, "Kivo Drift");
    // Dropping the last byte removes one padding byte, which is enough to be refused.
    std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    EXPECT_THROW(sim::parsePluginProperties(cut), std::runtime_error);
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    // An extra byte after the declared properties is also refused.
    EXPECT_THROW(sim::parsePluginProperties(trailing), std::runtime_error);
    std::vector<uint8_t> overlong = good;
    // Index 26 is the name's length byte, after the 10-byte list header and the 16-byte property
    // header. 200 exceeds the 12 bytes the property holds.
    overlong[26] = 200;  // the name's length byte claims more than its data holds
    EXPECT_THROW(sim::parsePluginProperties(overlong), std::runtime_error);
}

}  // namespace
