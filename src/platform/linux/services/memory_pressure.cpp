#include "platform/linux/services/memory_pressure.hpp"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace brumeta::platform::linux_desktop {
namespace {

// Share of the last ten seconds in which some task waited for memory, in percent.
constexpr double stall_percent_limit = 10.0;

// The "some avg10" figure of the pressure text; nothing when it has none.
std::optional<double> stall_percent(std::string_view pressure) {
    std::istringstream in{std::string(pressure)};
    std::string kind;
    std::string avg10;
    if (!(in >> kind >> avg10) || kind != "some" || !avg10.starts_with("avg10=")) {
        return std::nullopt;
    }
    const std::string number = avg10.substr(6);
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    return end != number.c_str() ? std::optional<double>(value) : std::nullopt;
}

bool available_low(std::string_view meminfo) {
    std::istringstream in{std::string(meminfo)};
    unsigned long long total = 0;
    unsigned long long available = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name;
        unsigned long long kib = 0;
        fields >> name >> kib;
        if (name == "MemTotal:") {
            total = kib;
        } else if (name == "MemAvailable:") {
            available = kib;
        }
    }
    return total != 0 && available != 0 && available < total / 20;
}

std::string contents(const char* path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

bool memory_pressure_in(std::string_view pressure, std::string_view meminfo) {
    if (const auto stalled = stall_percent(pressure)) {
        return *stalled >= stall_percent_limit;
    }
    return available_low(meminfo);
}

bool under_memory_pressure() {
    return memory_pressure_in(contents("/proc/pressure/memory"), contents("/proc/meminfo"));
}

} // namespace brumeta::platform::linux_desktop
