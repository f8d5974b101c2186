// Whether the machine is short of memory, as the kernel reports it. The pressure figures
// (/proc/pressure/memory) say how much of the last ten seconds tasks spent waiting for memory:
// that is what a person feels, whereas a low MemAvailable alone is often harmless. Kernels
// without those figures fall back to MemAvailable under a twentieth of MemTotal.
#pragma once

#include <string_view>

namespace brumeta::platform::linux_desktop {

// From the texts of /proc/pressure/memory (empty when the kernel has none) and /proc/meminfo:
// some task waited for memory during at least a tenth of the last ten seconds or, without
// pressure figures, MemAvailable is under a twentieth of MemTotal. Unreadable figures say no.
bool memory_pressure_in(std::string_view pressure, std::string_view meminfo);

// The same, read from /proc now.
bool under_memory_pressure();

} // namespace brumeta::platform::linux_desktop
