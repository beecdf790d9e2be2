#include "engine/storage/FileUtils.hpp"

#include "engine/base/Current.hpp"

#include "engine/platform/EventRecorder.hpp"
#include "engine/platform/Log.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace eng {

FileUtils& FileUtils::instance() {
    return Current<FileUtils>::get();
}

void FileUtils::setWritableDir(std::filesystem::path dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    writableDir_ = std::move(dir);
}

std::string FileUtils::writablePath() const {
    std::string path = writableDir_.string();
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}

void FileUtils::setAssetsDir(std::filesystem::path dir) {
    assetsDir_ = std::move(dir);
    readAliases();
}

void FileUtils::setAssetSource(std::shared_ptr<const AssetSource> source) {
    source_ = std::move(source);
    readAliases();
}

namespace {
// A name inside the assets folder, or empty: absolute, or with "..".
std::filesystem::path insideAssets(std::string_view name) {
    std::filesystem::path relative{std::string(name)};
    if (name.empty() || relative.is_absolute()) {
        return {};
    }
    for (const auto& part : relative) {
        if (part == "..") {
            return {};
        }
    }
    return relative;
}
}  // namespace

void FileUtils::readAliases() {
    aliases_.clear();
    const std::filesystem::path list = assetsDir_ / kAliasList;
    // A list longer than this is no alias list of ours; it is refused rather than held.
    constexpr std::size_t kMaxBytes = 1 << 20;
    const std::optional<std::string> text = readFile(list, kMaxBytes + 1);
    if (!text) {
        return;  // a folder with no aliases
    }
    if (text->size() > kMaxBytes) {
        logError("files: %s is larger than 1 MiB; its aliases are not used", list.string().c_str());
        return;
    }
    std::size_t lineNumber = 0;
    for (std::size_t at = 0; at < text->size();) {
        const std::size_t end = std::min(text->find('\n', at), text->size());
        const std::string_view line(text->data() + at, end - at);
        at = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t tab = line.find('\t');
        const std::string_view name = line.substr(0, std::min(tab, line.size()));
        const std::string_view stored =
            tab == std::string_view::npos ? std::string_view{} : line.substr(tab + 1);
        if (insideAssets(name).empty() || insideAssets(stored).empty() || stored.find('\t') != stored.npos) {
            logError("files: %s line %zu is no \"NAME<tab>STORED NAME\" inside the assets folder; skipped",
                     list.string().c_str(), lineNumber);
            continue;
        }
        aliases_.insert_or_assign(std::string(name), std::string(stored));
    }
}

std::filesystem::path FileUtils::fullPathForFilename(std::string_view name) const {
    const std::filesystem::path relative = insideAssets(name);
    if (relative.empty()) {
        return {};
    }
    if (const auto alias = aliases_.find(name); alias != aliases_.end()) {
        return assetsDir_ / alias->second;
    }
    return assetsDir_ / relative;
}

std::string FileUtils::inSource(const std::filesystem::path& path) const {
    if (!source_ || path.empty()) {
        return {};
    }
    const std::filesystem::path relative =
        path.lexically_normal().lexically_relative(assetsDir_.lexically_normal());
    if (relative.empty() || *relative.begin() == ".." || relative == ".") {
        return {};
    }
    return relative.generic_string();
}

bool FileUtils::isFileExist(const std::filesystem::path& path) const {
    if (const std::string asset = inSource(path); !asset.empty()) {
        return source_->exists(asset);
    }
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> FileUtils::readFile(const std::filesystem::path& path) const {
    return readFile(path, std::numeric_limits<std::size_t>::max());
}

std::optional<std::string> FileUtils::readFile(const std::filesystem::path& path,
                                               std::size_t maxBytes) const {
    if (const std::string asset = inSource(path); !asset.empty()) {
        std::optional<std::string> bytes = source_->read(asset);
        if (bytes && bytes->size() > maxBytes) {
            bytes->resize(maxBytes);
        }
        return bytes;
    }
    if (!isFileExist(path)) {
        return std::nullopt;
    }
    // C's streams, not iostreams: the web page then carries no locale and stream code for it.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes;
    char chunk[16384];
    while (bytes.size() < maxBytes) {
        const std::size_t got =
            std::fread(chunk, 1, std::min(sizeof chunk, maxBytes - bytes.size()), in.get());
        bytes.append(chunk, got);
        if (got == 0) {
            break;
        }
    }
    if (std::ferror(in.get())) {
        return std::nullopt;
    }
    return bytes;
}

namespace {
bool fail(std::string* error, const std::string& what) {
    if (error) {
        *error = what + ": " + std::strerror(errno);
    }
    return false;
}
}  // namespace

bool FileUtils::writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                    std::string* error) {
    const bool ok = write(path, bytes, error);
    std::error_code ec;
    const auto dir = std::filesystem::weakly_canonical(writableDir_, ec);
    const auto file = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    const auto relative = file.lexically_relative(dir);
    if (!relative.empty() && *relative.begin() != "..") {
        recordEvent({"file", {{"path", Value(relative.generic_string())}, {"ok", Value(ok)}}});
#ifdef __EMSCRIPTEN__
        // In a browser the data folder lives in memory and is kept in the page's IndexedDB: each
        // write of the game's is copied there at once, so a reload finds it.
        // Writes close together share one copy: while one runs, the next waits for it.
        if (ok) {
            EM_ASM({
                if (Module.sniffleSyncing) {
                    Module.sniffleSyncAgain = true;
                    return;
                }
                Module.sniffleSyncing = true;
                var sync = function() {
                    Module.sniffleSyncAgain = false;
                    FS.syncfs(
                        false, function(failed) {
                            if (failed)
                                console.error('storage: not kept in the browser: ' + failed);
                            if (Module.sniffleSyncAgain) {
                                sync();
                            } else {
                                Module.sniffleSyncing = false;
                            }
                        });
                };
                sync();
            });
        }
#endif
    }
    return ok;
}

bool FileUtils::writeToolFile(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    return write(path, bytes, error);
}

bool FileUtils::write(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    const std::string target = path.string();
    const std::string temporary = target + ".tmp";
    // Each step either runs its system call or, in tests, fails as it would (EIO) or stops the
    // write where a killed process would have left the files.
    bool stopped = false;
    auto step = [&](WriteStep s, auto&& call) -> bool {
        switch (faultAt(s)) {
            case Fault::None:
                return call();
            case Fault::Fail:
                errno = EIO;
                return false;
            case Fault::Stop:
                stopped = true;
                return false;
        }
        return false;
    };
    auto failed = [&](const std::string& what, int fd) {
        const int cause = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        if (!stopped) {
            ::unlink(temporary.c_str());  // the old file stays as it was
        }
        errno = cause;
        return fail(error, stopped ? "stopped before it could " + what : "cannot " + what);
    };

    int fd = -1;
    if (!step(WriteStep::Open, [&] {
            fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            return fd >= 0;
        })) {
        return failed("create " + temporary, -1);
    }
    for (std::size_t written = 0; written < bytes.size();) {
        ssize_t n = -1;
        const bool ok = step(WriteStep::Write, [&] {
            n = ::write(fd, bytes.data() + written, bytes.size() - written);
            return n > 0 || (n < 0 && errno == EINTR);
        });
        if (!ok) {
            return failed("write " + temporary, fd);
        }
        written += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    if (!step(WriteStep::Sync, [&] { return ::fsync(fd) == 0; })) {
        return failed("sync " + temporary, fd);
    }
    if (!step(WriteStep::Close, [&] { return ::close(fd) == 0; })) {
        return failed("close " + temporary, stopped ? fd : -1);  // a close that failed still let it go
    }
    if (!step(WriteStep::Rename, [&] { return std::rename(temporary.c_str(), target.c_str()) == 0; })) {
        return failed("rename " + temporary + " to " + target, -1);
    }
    // Make the rename itself durable. The new file is in place whatever happens here, so the write
    // counts as done; a folder that cannot be synced is said, since a power cut could then bring
    // the previous file back.
    const std::string dir = path.has_parent_path() ? path.parent_path().string() : ".";
    const bool synced = step(WriteStep::DirectorySync, [&] {
        const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool ok = dirFd >= 0 && ::fsync(dirFd) == 0;
        if (dirFd >= 0) {
            ::close(dirFd);
        }
        return ok;
    });
    if (!synced && !stopped) {
        logError("files: %s is written, but its folder %s could not be synced (%s)", target.c_str(),
                 dir.c_str(), std::strerror(errno));
    }
    return !stopped;
}

}  // namespace eng
