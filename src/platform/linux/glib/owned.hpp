// Owners of GLib references: each holds one reference (or one allocation) and gives it back
// when it goes out of scope, so no path through a function forgets an unref or a free.
#pragma once

#include <memory>
#include <utility>

#include <gio/gio.h>

namespace brumeta::platform::linux_desktop::glib {

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct Free {
    void operator()(gpointer memory) const { g_free(memory); }
};

// A GObject of type T (GDBusConnection, GSettings, …) with one reference held.
template <typename T>
using Object = std::unique_ptr<T, ObjectUnref>;
// A string or buffer GLib allocated for us.
using Chars = std::unique_ptr<gchar, Free>;
// An error a GLib call filled in; pass `out(error)` where the call wants a GError**.
using Error = std::unique_ptr<GError, ErrorFree>;

// A GVariant with one full reference. It takes over the reference it is given: a full one (a
// reply, a child value) or a floating one (fresh from g_variant_new), so neither leaks.
class Variant {
  public:
    Variant() = default;
    explicit Variant(GVariant* value) : value_(value != nullptr ? g_variant_take_ref(value) : nullptr) {}
    Variant(const Variant& other) : value_(other.value_ != nullptr ? g_variant_ref(other.value_) : nullptr) {}
    Variant(Variant&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
    Variant& operator=(Variant other) noexcept {
        std::swap(value_, other.value_);
        return *this;
    }
    ~Variant() {
        if (value_ != nullptr) {
            g_variant_unref(value_);
        }
    }

    [[nodiscard]] GVariant* get() const { return value_; }
    explicit operator bool() const { return value_ != nullptr; }
    // Whether the value is there and of `type` ("(so)", "a{sv}"…).
    [[nodiscard]] bool is(const char* type) const {
        return value_ != nullptr && g_variant_is_of_type(value_, G_VARIANT_TYPE(type)) != FALSE;
    }
    // The child at `index` of a tuple or array (the caller checked the type first).
    [[nodiscard]] Variant child(gsize index) const {
        return Variant(g_variant_get_child_value(value_, index));
    }

  private:
    GVariant* value_ = nullptr;
};

// Fills a GError** slot and owns what lands in it: `GError* raw` disappears from callers.
class ErrorSlot {
  public:
    explicit ErrorSlot(Error& owner) : owner_(owner) {}
    ErrorSlot(const ErrorSlot&) = delete;
    ErrorSlot& operator=(const ErrorSlot&) = delete;
    ~ErrorSlot() { owner_.reset(raw_); }
    operator GError**() { return &raw_; } // NOLINT(google-explicit-constructor): used as an out-argument

  private:
    Error& owner_;
    GError* raw_ = nullptr;
};

inline ErrorSlot out(Error& error) {
    return ErrorSlot(error);
}

} // namespace brumeta::platform::linux_desktop::glib
