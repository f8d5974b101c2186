// The two custom URI schemes of the views: the embedded front end, and clipboard images.
#pragma once

#include <webkit2/webkit2.h>

namespace brumeta::platform::linux_desktop {

inline constexpr const char* app_scheme = "brumeta";
inline constexpr const char* app_host = "app";
inline constexpr const char* image_scheme = "brumeta-image";
inline constexpr const char* image_host = "local";

// The policy sent with every document; no remote content, no inline script.
inline constexpr const char* content_security_policy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' brumeta-image: data:; "
    "connect-src 'self'; font-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

void register_asset_schemes(WebKitWebContext* context);

} // namespace brumeta::platform::linux_desktop
