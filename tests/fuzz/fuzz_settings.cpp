// The settings file loader: any bytes as "settings.txt". A file it accepts must come back the same
// after a flush and a second load (the format's canonical form is stable); a file it refuses is set
// aside, never lost.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/context/EngineContext.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct World {
    World() {
        fuzz::quietLog();
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-settings-XXXXXX").string();
        fuzz::require(::mkdtemp(pattern.data()) != nullptr);
        dir = pattern;
    }
    ~World() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    eng::EngineContext context;
    std::filesystem::path dir;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::filesystem::path file = world.dir / "settings.txt";
    const std::filesystem::path corrupt = world.dir / "settings.txt.corrupt";
    std::filesystem::remove(corrupt);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    eng::SettingsStore first(file);
    if (std::filesystem::exists(corrupt)) {
        fuzz::require(slurp(corrupt) == std::string(fuzz::text(data, size)));  // set aside whole
        return 0;
    }
    fuzz::require(first.flush());
    const std::string written = slurp(file);
    eng::SettingsStore second(file);
    fuzz::require(!std::filesystem::exists(corrupt));  // what we write, we read back
    fuzz::require(second.flush());
    fuzz::require(slurp(file) == written);
    return 0;
}
