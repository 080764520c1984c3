/*
 * Resolves each libdbus-1 function listed in VELDA_DBUS_FUNCTIONS, once, on the first call, and
 * hands out the table only when every symbol resolved.
 */
#include "platform/DBusLibrary.h"

#include <dlfcn.h>

namespace velda::platform {

const DBusLibrary* DBusLibrary::get()
{
    // The function-local static runs the lambda once, so every later call answers the same
    // pointer, null included.
    static const DBusLibrary* loaded = []() -> const DBusLibrary* {
        void* handle = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!handle) return nullptr;
        static DBusLibrary library;
        bool complete = true;
#define VELDA_DBUS_RESOLVE(name)                                              \
    library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
    complete = complete && library.name != nullptr;
        VELDA_DBUS_FUNCTIONS(VELDA_DBUS_RESOLVE)
#undef VELDA_DBUS_RESOLVE
        return complete ? &library : nullptr;
    }();
    return loaded;
}

}  // namespace velda::platform
