#include "host/ObjectData.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <vector>

#include "host/HostStrings.h"
#include "host/ModuleGlobals.h"
#include "host/RecentCache.h"
#include "host/ScopedHostHandles.h"
#include "host/SuiteHolder.h"
#include "hostapi/keyframe_suite.h"
#include "hostapi/marker_suite.h"

namespace qf {

namespace {

constexpr char kRecordKey[] = "Quillform";

}  // namespace

std::string percentDecode(std::string_view text) {
    if (text.find('%') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Two bytes read as strtol reads them: a sign or a leading blank is accepted, so
        // long as both bytes are used.
        if (text[i] == '%' && text.size() - i >= 3) {
            const char digits[3] = {text[i + 1], text[i + 2], '\0'};
            char* end = nullptr;
            const long value = std::strtol(digits, &end, 16);
            if (end == digits + 2) {
                out += static_cast<char>(value & 0xFF);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

namespace {

// Merges one record text into `record` (later pairs replace equal keys) and checks that the
// merged record is of version "1". Read for every layer of every frame: the pieces are
// looked at in place, and only the decoded keys and values are made.
void mergeObjectDataText(std::string_view text, ObjectData& record) {
    while (!text.empty()) {
        const size_t end = std::min(text.find(';'), text.size());
        const std::string_view piece = text.substr(0, end);
        const size_t equals = piece.find('=');
        if (equals != std::string_view::npos) {
            record.insert_or_assign(percentDecode(piece.substr(0, equals)), percentDecode(piece.substr(equals + 1)));
        }
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    if (recordValue(record, "v") != "1") throw std::runtime_error("Unsupported Kivo Drift object data version");
}

}  // namespace

ObjectDataReader::ObjectDataReader() : streams_(basicSuite), keyframes_(basicSuite), markers_(basicSuite) {}

std::vector<std::string> ObjectDataReader::recordTexts(AEGP_LayerH layer) const {
    ScopedStream markerStream(streams_.get());
    markerStream.make([&](AEGP_StreamRefH* stream) {
        return streams_->AEGP_GetNewLayerStream(pluginId, layer, AEGP_LayerStream_MARKER, stream);
    });
    A_long markerCount = 0;
    throwIfAeError(keyframes_->AEGP_GetStreamNumKFs(markerStream.get(), &markerCount));

    std::vector<std::string> texts;
    for (A_long index = 0; index < markerCount && texts.empty(); ++index) {
        ScopedStreamValue marker(streams_.get());
        marker.make([&](AEGP_StreamValue2* value) {
            return keyframes_->AEGP_GetNewKeyframeValue(pluginId, markerStream.get(), index, value);
        });
        A_long paramCount = 0;
        throwIfAeError(markers_->AEGP_CountCuePointParams(marker.value().markerP, &paramCount));
        for (A_long param = 0; param < paramCount; ++param) {
            AEGP_MemHandle key = nullptr;
            AEGP_MemHandle value = nullptr;
            throwIfAeError(markers_->AEGP_GetIndCuePointParam(marker.value().markerP, param, &key, &value));
            auto [keyText, valueText] = utf16MemHandlesToUtf8(key, value);
            if (keyText == kRecordKey) texts.push_back(std::move(valueText));
        }
    }
    return texts;
}

namespace {

ObjectData parseRecordTexts(const std::vector<std::string>& texts) {
    ObjectData record;
    for (const std::string& text : texts) mergeObjectDataText(text, record);
    return record;
}

// Parsed records by the exact texts they were read from, each ended by a NUL (which no text
// the host hands out holds). Ten thousand clones each have a record of their own.
constexpr size_t parsedRecordLimit = 65536;

SharedRecentCache<std::string, std::shared_ptr<const ObjectData>>& parsedRecords() {
    static SharedRecentCache<std::string, std::shared_ptr<const ObjectData>> records(parsedRecordLimit);
    return records;
}

}  // namespace

ObjectData readObjectData(AEGP_LayerH layer) { return *ObjectDataReader().read(layer); }

std::shared_ptr<const ObjectData> ObjectDataReader::read(AEGP_LayerH layer) const {
    const std::vector<std::string> texts = recordTexts(layer);
    std::string key;
    for (const std::string& text : texts) (key += text) += '\0';
    if (auto found = parsedRecords().find(key)) return *std::move(found);
    // A record of another version throws and is not kept.
    auto record = std::make_shared<const ObjectData>(parseRecordTexts(texts));
    parsedRecords().insert(key, record, 1);
    return record;
}

const std::string& recordValue(const ObjectData& record, std::string_view key) {
    static const std::string none;
    const auto found = record.find(key);
    return found == record.end() ? none : found->second;
}

}  // namespace qf
