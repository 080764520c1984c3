// libdbus-1, loaded when first needed: a machine without it (or without a session bus) simply has
// no desktop portal, and the plug-in loads all the same.
#pragma once
#include <dbus/dbus.h>

namespace velda::platform {

struct DBusLibrary {
// clang-format off
#define VELDA_DBUS_FUNCTIONS(X)                                                                         \
    X(dbus_error_init) X(dbus_error_free) X(dbus_error_is_set) X(dbus_connection_open_private)         \
    X(dbus_connection_close) X(dbus_connection_unref) X(dbus_connection_set_exit_on_disconnect)        \
    X(dbus_connection_send) X(dbus_connection_flush) X(dbus_connection_read_write)                      \
    X(dbus_connection_get_dispatch_status) X(dbus_connection_dispatch) X(dbus_connection_add_filter)   \
    X(dbus_connection_remove_filter) X(dbus_connection_get_is_connected) X(dbus_message_new_method_call) \
    X(dbus_message_unref) X(dbus_message_get_type) X(dbus_message_get_reply_serial)                     \
    X(dbus_message_is_signal) X(dbus_message_get_path) X(dbus_message_set_no_reply)                      \
    X(dbus_message_iter_init) X(dbus_message_iter_init_append) X(dbus_message_iter_append_basic)       \
    X(dbus_message_iter_open_container) X(dbus_message_iter_close_container)                           \
    X(dbus_message_iter_get_arg_type) X(dbus_message_iter_get_basic) X(dbus_message_iter_next)         \
    X(dbus_message_iter_recurse) X(dbus_message_iter_append_fixed_array)
// clang-format on
#define VELDA_DBUS_MEMBER(name) decltype(&::name) name = nullptr;
    VELDA_DBUS_FUNCTIONS(VELDA_DBUS_MEMBER)
#undef VELDA_DBUS_MEMBER

    // The loaded library, or null when it is not installed. Loaded once, never unloaded.
    static const DBusLibrary* get();
};

}  // namespace velda::platform
