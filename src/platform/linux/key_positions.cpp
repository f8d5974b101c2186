#include "platform/linux/key_positions.hpp"

#include <utility>

namespace brumeta::platform::linux_desktop {
namespace {

using keyboard::KeyCode;

// X keycode (evdev + 8, US positions) → macOS kVK code.
constexpr std::pair<unsigned, KeyCode> key_map[] = {
    {9, 0x35},   {10, 0x12},  {11, 0x13},  {12, 0x14},  {13, 0x15},  {14, 0x17},  {15, 0x16},  {16, 0x1A},
    {17, 0x1C},  {18, 0x19},  {19, 0x1D},  {20, 0x1B},  {21, 0x18},  {22, 0x33},  {23, 0x30},  {24, 0x0C},
    {25, 0x0D},  {26, 0x0E},  {27, 0x0F},  {28, 0x11},  {29, 0x10},  {30, 0x20},  {31, 0x22},  {32, 0x1F},
    {33, 0x23},  {34, 0x21},  {35, 0x1E},  {36, 0x24},  {38, 0x00},  {39, 0x01},  {40, 0x02},  {41, 0x03},
    {42, 0x05},  {43, 0x04},  {44, 0x26},  {45, 0x28},  {46, 0x25},  {47, 0x29},  {48, 0x27},  {49, 0x32},
    {51, 0x2A},  {52, 0x06},  {53, 0x07},  {54, 0x08},  {55, 0x09},  {56, 0x0B},  {57, 0x2D},  {58, 0x2E},
    {59, 0x2B},  {60, 0x2F},  {61, 0x2C},  {63, 0x43},  {65, 0x31},  {67, 0x7A},  {68, 0x78},  {69, 0x63},
    {70, 0x76},  {71, 0x60},  {72, 0x61},  {73, 0x62},  {74, 0x64},  {75, 0x65},  {76, 0x6D},  {77, 0x47},
    {79, 0x59},  {80, 0x5B},  {81, 0x5C},  {82, 0x4E},  {83, 0x56},  {84, 0x57},  {85, 0x58},  {86, 0x45},
    {87, 0x53},  {88, 0x54},  {89, 0x55},  {90, 0x52},  {91, 0x41},  {94, 0x0A},  {95, 0x67},  {96, 0x6F},
    {104, 0x4C}, {106, 0x4B}, {110, 0x73}, {111, 0x7E}, {112, 0x74}, {113, 0x7B}, {114, 0x7C}, {115, 0x77},
    {116, 0x7D}, {117, 0x79}, {118, 0x72}, {119, 0x75}, {125, 0x51}, {191, 0x69}, {192, 0x6B}, {193, 0x71},
};

constexpr unsigned evdev_offset = 8;

} // namespace

KeyCode mac_code(unsigned x_keycode) {
    for (const auto& [x, mac] : key_map) {
        if (x == x_keycode) {
            return mac;
        }
    }
    return unknown_key;
}

unsigned x_keycode(KeyCode mac) {
    for (const auto& [x, code] : key_map) {
        if (code == mac) {
            return x;
        }
    }
    return 0;
}

unsigned evdev_code(KeyCode mac) {
    const unsigned x = x_keycode(mac);
    return x > evdev_offset ? x - evdev_offset : 0;
}

} // namespace brumeta::platform::linux_desktop
