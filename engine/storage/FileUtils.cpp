#include "engine/storage/FileUtils.hpp"

#include "engine/base/Current.hpp"

#include "engine/platform/EventRecorder.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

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

std::filesystem::path FileUtils::fullPathForFilename(std::string_view name) const {
    const std::filesystem::path relative{std::string(name)};
    if (name.empty() || relative.is_absolute()) {
        return {};
    }
    for (const auto& part : relative) {
        if (part == "..") {
            return {};
        }
    }
    return assetsDir_ / relative;
}

bool FileUtils::isFileExist(const std::filesystem::path& path) const {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> FileUtils::readFile(const std::filesystem::path& path) const {
    if (!isFileExist(path)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return std::move(bytes).str();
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
    }
    return ok;
}

bool FileUtils::writeToolFile(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    return write(path, bytes, error);
}

bool FileUtils::write(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    const std::string target = path.string();
    const std::string temporary = target + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return fail(error, "cannot create " + temporary);
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const bool ok = fail(error, "cannot write " + temporary);
            ::close(fd);
            ::unlink(temporary.c_str());
            return ok;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const bool ok = fail(error, "cannot sync " + temporary);
        ::unlink(temporary.c_str());
        return ok;
    }
    const int renamed =
        rename_ ? rename_(temporary.c_str(), target.c_str()) : std::rename(temporary.c_str(), target.c_str());
    if (renamed != 0) {
        const bool ok = fail(error, "cannot rename " + temporary + " to " + target);
        ::unlink(temporary.c_str());
        return ok;
    }
    // Make the rename itself durable.
    const std::string dir = path.has_parent_path() ? path.parent_path().string() : ".";
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void FileUtils::setRenameForTesting(std::function<int(const char*, const char*)> rename) {
    rename_ = std::move(rename);
}

}  // namespace eng
