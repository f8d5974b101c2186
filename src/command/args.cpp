#include "command/args.hpp"

namespace brumeta::command {

std::expected<const Json*, std::string> Reader::member(std::string_view name) const {
    if (args_.is_object()) {
        if (auto it = args_.find(name); it != args_.end()) {
            return &*it;
        }
    }
    return std::unexpected("comando " + std::string(command_) + ": argomento '" + std::string(name) +
                           "' mancante");
}

std::string Reader::wrong_type(std::string_view name, std::string_view expected) const {
    return "comando " + std::string(command_) + ": argomento '" + std::string(name) +
           "' non valido (atteso " + std::string(expected) + ")";
}

std::expected<std::string, std::string> Reader::string(std::string_view name) const {
    auto m = member(name);
    if (!m) {
        return std::unexpected(m.error());
    }
    if (!(*m)->is_string()) {
        return std::unexpected(wrong_type(name, "stringa"));
    }
    return (*m)->get<std::string>();
}

std::expected<std::int64_t, std::string> Reader::integer(std::string_view name) const {
    auto m = member(name);
    if (!m) {
        return std::unexpected(m.error());
    }
    const Json& v = **m;
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        return v.get<std::int64_t>();
    }
    if (v.is_number_unsigned() && v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX)) {
        return static_cast<std::int64_t>(v.get<std::uint64_t>());
    }
    return std::unexpected(wrong_type(name, "intero a 64 bit"));
}

std::expected<bool, std::string> Reader::boolean(std::string_view name) const {
    auto m = member(name);
    if (!m) {
        return std::unexpected(m.error());
    }
    if (!(*m)->is_boolean()) {
        return std::unexpected(wrong_type(name, "booleano"));
    }
    return (*m)->get<bool>();
}

std::expected<HotkeySpec, std::string> Reader::hotkey_spec(std::string_view name) const {
    auto m = member(name);
    if (!m) {
        return std::unexpected(m.error());
    }
    auto spec = hotkey_spec_from_json(**m);
    if (!spec) {
        return std::unexpected(wrong_type(name, "HotkeySpec"));
    }
    return *spec;
}

std::expected<Json, std::string> Reader::object(std::string_view name) const {
    auto m = member(name);
    if (!m) {
        return std::unexpected(m.error());
    }
    if (!(*m)->is_object()) {
        return std::unexpected(wrong_type(name, "oggetto"));
    }
    return **m;
}

std::expected<std::vector<std::string>, std::string> Reader::string_array(std::string_view name) const {
    auto m = member(name);
    if (!m) {
        return std::unexpected(m.error());
    }
    if (!(*m)->is_array()) {
        return std::unexpected(wrong_type(name, "array di stringhe"));
    }
    std::vector<std::string> out;
    for (const auto& item : **m) {
        if (!item.is_string()) {
            return std::unexpected(wrong_type(name, "array di stringhe"));
        }
        out.push_back(item.get<std::string>());
    }
    return out;
}

Result null_or(const std::expected<void, std::string>& outcome) {
    if (!outcome) {
        return std::unexpected(outcome.error());
    }
    return Json(nullptr);
}

} // namespace brumeta::command
