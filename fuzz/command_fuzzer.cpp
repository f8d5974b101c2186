// Every command of the table, with arbitrary JSON arguments, run as a view's request is: through
// the shell's invoke on the in-memory platform, the result written out as the bridge writes it.
//
// An input is a short script, one request per line: the command's name, a blank, its arguments
// as JSON text ("clipboard_delete {"id":3}"); no arguments reads as {}. A name that is not a
// command picks one of the table by its bytes, so every input reaches a handler. Arguments that
// are not JSON are dropped, as the bridge drops them before they reach the core.
//
// The custom mutator edits these scripts as data (commands, member names and values from the
// dictionary, numbers at the edges of their types, long strings, nesting) and, one time in four,
// as raw bytes with libFuzzer's own mutations.
//
// The core starts once on a fresh data directory (HOME and the configuration folder inside it,
// so a reindex walks an empty home) with every module enabled, and starts again on a new
// directory every `inputs_per_start` inputs so the store and the fake's records stay small.
// quit_app runs: on the fake shell it only records the exit status, which the next start clears.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/dispatcher.hpp"
#include "app/startup.hpp"
#include "app/test_reset.hpp"
#include "db/connection.hpp"
#include "events/events.hpp"
#include "platform/fake/controls.hpp"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr std::size_t max_requests = 8;
constexpr int inputs_per_start = 2000;

struct Words {
    std::vector<std::string> commands; // the table, then the shell's own requests
    std::vector<std::string> members;  // argument names
    std::vector<std::string> values;   // strings worth trying as values
};

Words& words() {
    static Words w;
    return w;
}

// The quoted tokens of the dictionary's sections headed by the lines "# members" and "# values";
// any other heading ends a section.
void load_dictionary() {
    auto& w = words();
    for (const auto& c : brumeta::app::commands()) {
        w.commands.push_back(c.name);
    }
    for (const char* own : {"login_item.is_enabled", "login_item.enable", "login_item.disable"}) {
        w.commands.emplace_back(own);
    }
    std::ifstream in(BRUMETA_FUZZ_DICT);
    std::vector<std::string>* into = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line == "# members") {
            into = &w.members;
            continue;
        }
        if (line == "# values") {
            into = &w.values;
            continue;
        }
        if (line.starts_with("#")) {
            into = nullptr;
            continue;
        }
        auto first = line.find('"');
        auto last = line.rfind('"');
        if (into == nullptr || first == std::string::npos || last <= first) {
            continue;
        }
        // The dictionary's escapes are \" and \\ and \xNN only.
        std::string token;
        for (std::size_t i = first + 1; i < last; ++i) {
            if (line[i] == '\\' && i + 1 < last && line[i + 1] == 'x' && i + 3 < last) {
                token += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else if (line[i] == '\\' && i + 1 < last) {
                token += line[++i];
            } else {
                token += line[i];
            }
        }
        into->push_back(token);
    }
    if (w.members.empty() || w.values.empty()) {
        std::fprintf(stderr, "command_fuzzer: no members or values in %s\n", BRUMETA_FUZZ_DICT);
        std::abort();
    }
}

fs::path& data_root() {
    static fs::path root;
    return root;
}

void start_core() {
    static int generation = 0;
    // The modules' threads stop first: the clipboard poller writes to the store as soon as the
    // fake clipboard changes, and must never find it closed.
    brumeta::app::reset_for_tests();
    brumeta::db::close_for_tests();
    brumeta::events::clear_listeners();
    brumeta::platform::fake::reset();
    if (!data_root().empty()) {
        std::error_code ignored;
        fs::remove_all(data_root(), ignored);
    }
    const char* base = std::getenv("BRUMETA_FUZZ_TMP");
    fs::path parent = base != nullptr          ? fs::path(base)
                      : fs::exists("/dev/shm") ? "/dev/shm"
                                               : fs::temp_directory_path();
    data_root() = parent / ("brumeta-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(generation++));
    fs::create_directories(data_root() / "home" / ".config");
    setenv("HOME", (data_root() / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (data_root() / "home" / ".config").c_str(), 1);
    if (brumeta::app::run({.data_dir = data_root() / "data"}) != 0) {
        std::fprintf(stderr, "command_fuzzer: the core did not start\n");
        std::abort();
    }
    auto listed = brumeta::platform::fake::shell::invoke("list_modules", Json::object());
    for (const auto& module : listed->value()) {
        brumeta::platform::fake::shell::invoke("set_module_enabled",
                                               Json{{"moduleId", module["id"]}, {"enabled", true}});
    }
}

struct Request {
    std::string name;
    std::string args_text; // as in the input; may not be JSON
};

std::vector<Request> split(std::string_view input) {
    std::vector<Request> out;
    while (!input.empty() && out.size() < max_requests) {
        auto end = input.find('\n');
        std::string_view line = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        auto blank = line.find(' ');
        out.push_back({std::string(line.substr(0, blank)), blank == std::string_view::npos
                                                               ? std::string()
                                                               : std::string(line.substr(blank + 1))});
    }
    return out;
}

std::string join(const std::vector<Request>& requests) {
    std::string out;
    for (const auto& r : requests) {
        if (!out.empty()) {
            out += '\n';
        }
        out += r.name;
        if (!r.args_text.empty()) {
            out += ' ';
            out += r.args_text;
        }
    }
    return out;
}

const std::string& command_for(const std::string& name) {
    const auto& all = words().commands;
    for (const auto& c : all) {
        if (c == name) {
            return c;
        }
    }
    return all[std::hash<std::string>{}(name) % all.size()];
}

// ---- the structure-aware mutator ----

// One line of JSON text; bytes a mutation left that are not UTF-8 are replaced, as the bridge
// can deliver only UTF-8.
std::string text_of(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

struct Mutator {
    std::mt19937_64 rng;

    std::size_t below(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    }
    bool one_in(std::size_t n) { return below(n) == 0; }
    template <typename T>
    const T& pick(const std::vector<T>& v) {
        return v[below(v.size())];
    }

    Json edge_number() {
        switch (below(16)) {
        case 0:
            return 0;
        case 1:
            return -1;
        case 2:
            return 1;
        case 3:
            return std::numeric_limits<std::int64_t>::max();
        case 4:
            return std::numeric_limits<std::int64_t>::min();
        case 5:
            return std::numeric_limits<std::uint64_t>::max();
        case 6:
            return std::numeric_limits<std::int32_t>::max();
        case 7:
            return std::int64_t{1} << 53;
        case 8:
            return 1e308;
        case 9:
            return -1e308;
        case 10:
            return 0.5;
        case 11:
            return -0.0;
        case 12:
            return 9.2233720368547758e18;
        case 13:
            return 5e-324;
        case 14:
            return static_cast<std::int64_t>(below(200)) - 100;
        default:
            return static_cast<std::int64_t>(rng());
        }
    }

    std::string long_string() {
        const std::string unit =
            one_in(2) ? pick(words().values) : std::string(1, static_cast<char>('a' + below(26)));
        const std::size_t length = std::size_t{1} << (8 + below(9)); // 256 B .. 64 KiB
        std::string out;
        while (out.size() < length && !unit.empty()) {
            out += unit;
        }
        return out;
    }

    Json value(int depth) {
        switch (below(depth > 3 ? 6 : 9)) {
        case 0:
            return nullptr;
        case 1:
            return one_in(2);
        case 2:
            return edge_number();
        case 3:
            return pick(words().values);
        case 4:
            return pick(words().commands);
        case 5:
            return one_in(4) ? long_string() : pick(words().members);
        case 6: {
            Json object = Json::object();
            for (std::size_t n = below(4); n > 0; --n) {
                object[pick(words().members)] = value(depth + 1);
            }
            return object;
        }
        case 7: {
            Json array = Json::array();
            for (std::size_t n = below(4); n > 0; --n) {
                array.push_back(value(depth + 1));
            }
            return array;
        }
        default: {
            // Deep nesting of one kind.
            Json nested = value(depth + 1);
            for (std::size_t n = below(200); n > 0; --n) {
                nested = one_in(2) ? Json::array({nested}) : Json{{pick(words().members), nested}};
            }
            return nested;
        }
        }
    }

    void collect(Json& node, std::vector<Json*>& out) {
        out.push_back(&node);
        if (node.is_structured()) {
            for (auto& child : node) {
                collect(child, out);
            }
        }
    }

    void mutate_string(std::string& s) {
        if (one_in(3)) {
            s = pick(words().values);
            return;
        }
        const std::size_t used = s.size();
        s.resize(used * 2 + 16);
        s.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(s.data()), used, s.size()));
    }

    void mutate_args(Json& args) {
        std::vector<Json*> nodes;
        collect(args, nodes);
        Json& node = *nodes[below(nodes.size())];
        switch (below(6)) {
        case 0:
            node = value(0);
            return;
        case 1:
            if (node.is_object()) {
                node[pick(words().members)] = value(1);
            } else if (node.is_array()) {
                node.push_back(value(1));
            } else {
                node = Json{{pick(words().members), node}};
            }
            return;
        case 2:
            if (node.is_object() && !node.empty()) {
                auto it = node.begin();
                std::advance(it, static_cast<long>(below(node.size())));
                Json moved = it.value();
                node.erase(it);
                if (one_in(2)) {
                    node[pick(words().members)] = std::move(moved);
                }
            } else if (node.is_array() && !node.empty()) {
                node.erase(node.begin() + static_cast<long>(below(node.size())));
            }
            return;
        case 3:
            if (node.is_number()) {
                node = edge_number();
            } else if (node.is_string()) {
                mutate_string(node.get_ref<std::string&>());
            } else if (node.is_boolean()) {
                node = !node.get<bool>();
            } else {
                node = edge_number();
            }
            return;
        case 4:
            if (node.is_string()) {
                node = long_string();
            } else {
                node = Json::array({node});
            }
            return;
        default: {
            // A member of the right name but the wrong type, or the other way round.
            if (node.is_object() && !node.empty()) {
                auto it = node.begin();
                std::advance(it, static_cast<long>(below(node.size())));
                it.value() = value(2);
            } else {
                node = Json::object();
            }
            return;
        }
        }
    }

    // Edits the script as data; false when it is not one (the caller then mutates bytes).
    bool mutate(std::vector<Request>& requests) {
        if (requests.empty() || one_in(8)) {
            requests.insert(
                requests.begin() + static_cast<long>(below(requests.size() + 1)),
                Request{pick(words().commands), text_of(Json{{pick(words().members), value(0)}})});
            return true;
        }
        Request& r = requests[below(requests.size())];
        switch (below(10)) {
        case 0:
            r.name = pick(words().commands);
            return true;
        case 1:
            if (requests.size() > 1) {
                requests.erase(requests.begin() + static_cast<long>(below(requests.size())));
            }
            return true;
        case 2:
            if (requests.size() < max_requests) {
                requests.push_back(r);
            }
            return true;
        case 3:
            r.args_text = text_of(value(0));
            return true;
        default: {
            Json args = r.args_text.empty() ? Json::object() : Json::parse(r.args_text, nullptr, false);
            if (args.is_discarded()) {
                return false;
            }
            for (std::size_t n = 1 + below(3); n > 0; --n) {
                mutate_args(args);
            }
            r.args_text = text_of(args);
            return true;
        }
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    load_dictionary();
    start_core();
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(data_root(), ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int inputs = 0;
    if (++inputs % inputs_per_start == 0) {
        start_core();
    }
    for (const auto& request : split({reinterpret_cast<const char*>(data), size})) {
        Json args =
            request.args_text.empty() ? Json::object() : Json::parse(request.args_text, nullptr, false);
        if (args.is_discarded()) {
            continue;
        }
        auto result = brumeta::platform::fake::shell::invoke(command_for(request.name), args);
        if (!result) {
            std::fprintf(stderr, "command_fuzzer: %s is in the table but not answered\n",
                         request.name.c_str());
            std::abort();
        }
        // The bridge writes every answer out; an error must be text.
        if (*result) {
            (void)result->value().dump(-1, ' ', false, Json::error_handler_t::replace);
        } else if (result->error().empty()) {
            std::fprintf(stderr, "command_fuzzer: %s failed without a message\n", request.name.c_str());
            std::abort();
        }
    }
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int seed) {
    Mutator m{std::mt19937_64(seed)};
    if (!m.one_in(4)) {
        auto requests = split({reinterpret_cast<const char*>(data), size});
        if (m.mutate(requests)) {
            std::string out = join(requests);
            if (out.size() <= max_size) {
                std::copy(out.begin(), out.end(), data);
                return out.size();
            }
        }
    }
    return LLVMFuzzerMutate(data, size, max_size);
}
