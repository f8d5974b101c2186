// Copies a huge text on Wayland: takes the selection through data-control with BYTES bytes of
// "a" as text/plain;charset=utf-8, written as they are made up, 256 KiB at a time (nothing near
// that size is ever held). Prints "ready" once the compositor has it and "sent N" whenever a
// reader has taken all or closed its end; exits when another copy replaces it.
//   huge_wayland_owner BYTES
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>
#include <wayland-client.h>

#include "wlr-data-control-unstable-v1-client-protocol.h"

namespace {

struct State {
    wl_seat* seat = nullptr;
    zwlr_data_control_manager_v1* manager = nullptr;
    unsigned long long total = 0;
    bool cancelled = false;
};

void on_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t /*version*/) {
    auto& state = *static_cast<State*>(data);
    if (std::string_view(interface) == "wl_seat" && state.seat == nullptr) {
        state.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::string_view(interface) == "zwlr_data_control_manager_v1") {
        state.manager = static_cast<zwlr_data_control_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
    }
}

void on_global_remove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

// Each reader on a thread of its own, so that the selection is still served meanwhile.
void on_send(void* data, zwlr_data_control_source_v1* /*source*/, const char* /*mime*/, std::int32_t fd) {
    const unsigned long long total = static_cast<State*>(data)->total;
    std::thread([fd, total] {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        const std::vector<char> piece(256 * 1024, 'a');
        unsigned long long sent = 0;
        while (sent < total) {
            const auto want =
                static_cast<std::size_t>(std::min<unsigned long long>(piece.size(), total - sent));
            const ssize_t n = write(fd, piece.data(), want);
            if (n <= 0) {
                break;
            }
            sent += static_cast<unsigned long long>(n);
        }
        close(fd);
        std::printf("sent %llu\n", sent);
        std::fflush(stdout);
    }).detach();
}

void on_cancelled(void* data, zwlr_data_control_source_v1* /*source*/) {
    static_cast<State*>(data)->cancelled = true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s BYTES\n", argv[0]);
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN); // a reader that stops early ends its write with EPIPE
    State state;
    state.total = std::strtoull(argv[1], nullptr, 10);
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    static const wl_registry_listener registry_listener{.global = on_global,
                                                        .global_remove = on_global_remove};
    wl_registry_add_listener(wl_display_get_registry(display), &registry_listener, &state);
    wl_display_roundtrip(display);
    if (state.seat == nullptr || state.manager == nullptr) {
        std::fprintf(stderr, "no seat or no data-control\n");
        return 1;
    }
    auto* device = zwlr_data_control_manager_v1_get_data_device(state.manager, state.seat);
    auto* source = zwlr_data_control_manager_v1_create_data_source(state.manager);
    static const zwlr_data_control_source_v1_listener source_listener{.send = on_send,
                                                                      .cancelled = on_cancelled};
    zwlr_data_control_source_v1_add_listener(source, &source_listener, &state);
    zwlr_data_control_source_v1_offer(source, "text/plain;charset=utf-8");
    zwlr_data_control_device_v1_set_selection(device, source);
    wl_display_roundtrip(display);
    std::printf("ready\n");
    std::fflush(stdout);
    while (!state.cancelled && wl_display_dispatch(display) >= 0) {
    }
    wl_display_disconnect(display);
    return 0;
}
