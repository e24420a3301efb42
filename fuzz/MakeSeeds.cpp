// Writes the save-file target's seeds that are too large to keep in the repository: slots whose
// keys all share one std::hash (the 100,000 of a hostile file, and a few thousand that mutate
// quickly), and labels a megabyte long.
//   build/fuzz/nrbf_seeds DIR
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "saving/RecordFormat.hpp"
#include "saving/SaveRecords.hpp"
#include "support/CollidingKeys.hpp"

namespace {

bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes.size() > 0 && out.good();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nrbf_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const auto keys = testsupport::collidingKeys(100000);
    for (const std::string& k : keys)
        if (std::hash<std::string_view>()(k) != std::hash<std::string_view>()(keys.front())) {
            std::fprintf(stderr,
                         "nrbf_seeds: this library's std::hash is not the one the keys are made for\n");
            return 1;
        }
    bool ok = true;
    for (std::size_t count : {std::size_t(100000), std::size_t(3000)}) {
        game::PlayerData look;
        for (std::size_t i = 0; i < count; ++i) {
            look.storedValues.addNew(keys[i], static_cast<int>(i));
            if (i % 8 == 0) look.itemPos.addNew(keys[i], {0.5f, 1.0f, 0.0f});
        }
        ok = write(dir + "/slot-" + std::to_string(count) + "-keys-one-std-hash.bin",
                   game::recordBytes(look, game::kSaveLibrary)) &&
             ok;
    }
    game::PersistentData labels;
    labels.SavedFileText = {"Beach", std::string((1u << 20) - 64, 'x'), std::string(1025, 'y'),
                            std::string((1u << 20) - 64, 'z'), ""};
    ok = write(dir + "/labels-megabyte-names.bin", game::recordBytes(labels, game::kSaveLibrary)) && ok;
    if (!ok) std::fprintf(stderr, "nrbf_seeds: could not write the seeds to %s\n", dir.c_str());
    return ok ? 0 : 1;
}
