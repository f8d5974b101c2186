// Containment check of image requests: decode, refuse dot segments, resolve every symlink,
// then check the descriptor actually opened, so a link swapped in between cannot escape.
#include "platform/linux/shell/image_scope.hpp"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>

namespace brumeta::platform::linux_desktop {
namespace {

std::expected<std::string, std::string> decode(std::string_view encoded) {
    if (encoded.empty() || encoded.front() != '/') {
        return std::unexpected("percorso non assoluto");
    }
    std::string decoded;
    std::size_t start = 1;
    while (start <= encoded.size()) {
        std::size_t end = encoded.find('/', start);
        if (end == std::string_view::npos) {
            end = encoded.size();
        }
        const std::string segment(encoded.substr(start, end - start));
        // A NUL or a slash hidden inside one segment would change the path's meaning.
        char* plain = g_uri_unescape_string(segment.c_str(), "/");
        if (plain == nullptr) {
            return std::unexpected("codifica del percorso non valida");
        }
        const std::string part(plain);
        g_free(plain);
        if (part.empty() || part == "." || part == "..") {
            return std::unexpected("segmento di percorso non ammesso");
        }
        decoded += '/';
        decoded += part;
        start = end + 1;
    }
    return decoded;
}

std::optional<std::string> real_path(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return std::nullopt;
    }
    std::string out(resolved);
    std::free(resolved);
    return out;
}

bool strictly_inside(const std::string& path, const std::string& root) {
    return path.size() > root.size() + 1 && path.compare(0, root.size(), root) == 0 &&
           path[root.size()] == '/';
}

} // namespace

std::expected<int, std::string> open_image_in_scope(const std::filesystem::path& root,
                                                    std::string_view encoded_path) {
    auto decoded = decode(encoded_path);
    if (!decoded) {
        return std::unexpected(decoded.error());
    }
    auto real_root = real_path(root.string());
    if (!real_root) {
        return std::unexpected("cartella delle immagini assente");
    }
    auto target = real_path(*decoded);
    if (!target || !strictly_inside(*target, *real_root)) {
        return std::unexpected("file fuori dalla cartella delle immagini");
    }
    int fd = ::open(target->c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::unexpected("file non leggibile");
    }
    struct stat info {};
    auto opened = real_path("/proc/self/fd/" + std::to_string(fd));
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !opened ||
        !strictly_inside(*opened, *real_root)) {
        ::close(fd);
        return std::unexpected("non e' un file della cartella delle immagini");
    }
    return fd;
}

} // namespace brumeta::platform::linux_desktop
