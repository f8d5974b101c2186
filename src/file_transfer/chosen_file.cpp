#include "file_transfer/chosen_file.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/file_chooser.hpp"

namespace brumeta::file_transfer {
namespace {

namespace fs = std::filesystem;

// These files are text typed by a person; anything this large is not one.
constexpr std::uintmax_t max_file_bytes = std::uintmax_t{16} * 1024 * 1024;

std::expected<std::string, std::string> read_text(const fs::path& path, std::string_view kind) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) {
        return std::unexpected(path.filename().string() + ": file non leggibile (" + ec.message() + ")");
    }
    if (size > max_file_bytes) {
        return std::unexpected(path.filename().string() + ": file troppo grande per essere un " +
                               std::string(kind));
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        return std::unexpected(path.filename().string() + ": file non leggibile");
    }
    return text;
}

// Written beside the target and renamed over it, so a failure leaves the old file whole.
std::expected<void, std::string> write_text(const fs::path& path, const std::string& text) {
    fs::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return std::unexpected(path.string() + ": scrittura non riuscita");
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return std::unexpected(path.string() + ": scrittura non riuscita");
    }
    return {};
}

} // namespace

Json counts_json(const Counts& c) {
    return {{"new", c.added}, {"changed", c.changed}, {"unchanged", c.unchanged}};
}

std::expected<Json, std::string>
export_to_chosen_file(const std::string& title, const std::string& suggested_name,
                      const std::function<std::expected<Contents, std::string>()>& contents) {
    const auto path = platform::file_chooser::choose(
        {.purpose = platform::file_chooser::Purpose::save, .title = title, .suggested_name = suggested_name});
    if (!path) {
        return Json(nullptr);
    }
    auto made = contents();
    if (!made) {
        return std::unexpected(made.error());
    }
    if (auto written = write_text(*path, made->text); !written) {
        return std::unexpected(written.error());
    }
    return Json{{"path", path->string()}, {"count", made->count}};
}

std::expected<std::optional<ChosenText>, std::string> read_chosen_file(const std::string& title,
                                                                       std::string_view kind) {
    const auto path = platform::file_chooser::choose(
        {.purpose = platform::file_chooser::Purpose::open, .title = title, .suggested_name = {}});
    if (!path) {
        return std::nullopt;
    }
    auto text = read_text(*path, kind);
    if (!text) {
        return std::unexpected(text.error());
    }
    return ChosenText{.path = *path, .text = std::move(*text)};
}

} // namespace brumeta::file_transfer
