#include "platform/linux/services/memory_pressure.hpp"

#include <string>

#include <gtest/gtest.h>

namespace brumeta::platform::linux_desktop {
namespace {

std::string meminfo(int total_mib, int available_mib) {
    return "MemTotal:       " + std::to_string(total_mib * 1024) + " kB\nMemFree:         1024 kB\n" +
           "MemAvailable:   " + std::to_string(available_mib * 1024) + " kB\nBuffers:  12 kB\n";
}

std::string pressure(const char* avg10) {
    return std::string("some avg10=") + avg10 + " avg60=0.00 avg300=0.00 total=1234\n" +
           "full avg10=0.00 avg60=0.00 avg300=0.00 total=99\n";
}

TEST(MemoryPressure, TheStallFiguresDecideWhereTheKernelHasThemElseAvailableMemory) {
    struct Case {
        std::string pressure;
        std::string meminfo;
        bool under;
    };
    const Case cases[] = {
        {pressure("12.50"), meminfo(16000, 8000), true}, // waiting for memory, however much is free
        {pressure("10.00"), meminfo(16000, 8000), true}, // the limit itself
        {pressure("0.40"), meminfo(16000, 100), false},  // little available, but nobody waits
        {"", meminfo(16000, 700), true},                 // no figures: under a twentieth left
        {"", meminfo(16000, 4000), false},
        {"", "", false},                                 // nothing readable
        {"some avg10=abc\n", meminfo(16000, 100), true}, // unreadable figures: fall back
        {"", "MemTotal: 1000 kB\n", false},              // no MemAvailable line
    };
    for (const auto& c : cases) {
        EXPECT_EQ(memory_pressure_in(c.pressure, c.meminfo), c.under) << c.pressure << "|" << c.meminfo;
    }
}

} // namespace
} // namespace brumeta::platform::linux_desktop
