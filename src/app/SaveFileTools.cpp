#include "app/SaveFileTools.hpp"

#include <ostream>

#include "platform/core/Log.hpp"
#include "platform/nrbf/Reader.hpp"
#include "platform/nrbf/Writer.hpp"
#include "platform/system/Storage.hpp"
#include "saving/RecordFormat.hpp"
#include "saving/RecordJson.hpp"

namespace app {

namespace {
constexpr std::size_t kMaxJsonBytes = 64u << 20;
}

int inspectSaveFile(const std::string& file, std::ostream& out, std::ostream& err) {
    platform::nrbf::Limits limits;
    std::string why;
    auto bytes = platform::readFileBytes(file, limits.maxBytes, &why);
    if (!bytes) {
        err << "dressup inspect: cannot read " << why << "\n";
        return 1;
    }
    platform::nrbf::Reader reader(limits);
    auto root = reader.read(*bytes);
    if (!root) {
        err << "dressup inspect: " << file << " is not a save file: " << reader.error() << "\n";
        return 1;
    }
    auto json = game::recordToJson(*root, &why);
    if (!json) {
        err << "dressup inspect: " << file << ": " << why << "\n";
        return 1;
    }
    out << game::printRecordJson(*json);
    return 0;
}

int packSaveFile(const std::string& jsonFile, const std::string& outFile, std::ostream& err) {
    std::string why;
    auto bytes = platform::readFileBytes(jsonFile, kMaxJsonBytes, &why);
    if (!bytes) {
        err << "dressup pack: cannot read " << why << "\n";
        return 1;
    }
    auto json = nlohmann::ordered_json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (json.is_discarded()) {
        err << "dressup pack: " << jsonFile << " is not valid JSON\n";
        return 1;
    }
    auto root = game::recordFromJson(json, &why);
    if (!root) {
        err << "dressup pack: " << jsonFile << ": " << why << "\n";
        return 1;
    }
    auto encoded = platform::nrbf::Writer(game::kSaveLibrary).write(*root);
    // The safe write reports through the log; show its line here.
    platform::ScopedMemorySink log;
    if (encoded.empty() || !platform::writeFileSafely(outFile, encoded)) {
        err << "dressup pack: cannot write " << outFile;
        if (auto lines = log->lines(); !lines.empty()) err << ": " << lines.back().text;
        err << "\n";
        return 1;
    }
    return 0;
}

}  // namespace app
