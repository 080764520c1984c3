/*
 * Runs a throwaway session bus and a fake desktop file-chooser portal on it. PrivateBus writes a
 * bus config that listens in a fresh temporary folder, starts dbus-daemon through a pipe and keeps
 * the printed address and pid; its destructor kills the daemon and removes the folder. FakePortal
 * owns a thread that claims the portal name on that bus. The thread decodes each OpenFile or
 * SaveFile call into a PortalCall stored under the mutex, then answers with a handle and Response,
 * an error or only a handle, as its Answer says. ScopedBusEnvironment swaps the session-bus
 * variables for a scope.
 */
#include "platform/FakePortal.h"

#include <dbus/dbus.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace velda::test {

namespace {
// @FOLDER@ is replaced by the temporary folder. The policy lets any client own any name and send
// anywhere, so the fake can claim the portal's well-known name.
const char* kConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=@FOLDER@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Polls every 2 ms for at most two seconds; false means the condition never held in time.
template <typename Condition>
bool waitFor(Condition condition)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::string stringOf(DBusMessageIter& it)
{
    const char* text = nullptr;
    // Only string and object-path arguments are read, so a wrong argument type yields an empty
    // string instead of a typed read of the wrong kind.
    if (dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_STRING &&
        dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_OBJECT_PATH)
        return {};
    dbus_message_iter_get_basic(&it, &text);
    return text ? text : "";
}

// (sa(us)) -> name and the first pattern.
std::pair<std::string, std::string> filterOf(DBusMessageIter& structure)
{
    // The number in each (us) pair is skipped and only the first pattern's text is kept. For
    // example, ("Velda Preset", [(0, "*.vdp")]) gives {"Velda Preset", "*.vdp"}.
    DBusMessageIter fields, patterns, pattern;
    dbus_message_iter_recurse(&structure, &fields);
    const std::string name = stringOf(fields);
    std::string first;
    if (dbus_message_iter_next(&fields) && dbus_message_iter_get_arg_type(&fields) == DBUS_TYPE_ARRAY) {
        dbus_message_iter_recurse(&fields, &patterns);
        if (dbus_message_iter_get_arg_type(&patterns) == DBUS_TYPE_STRUCT) {
            dbus_message_iter_recurse(&patterns, &pattern);
            dbus_message_iter_next(&pattern);
            first = stringOf(pattern);
        }
    }
    return {name, first};
}

void readOptions(DBusMessageIter& array, PortalCall& call)
{
    // Walks the a{sv} options dictionary, opening each variant and copying the options the tests
    // inspect; unknown keys are skipped. "multiple" only sets hasMultiple, whatever its value.
    DBusMessageIter entries, entry, value;
    dbus_message_iter_recurse(&array, &entries);
    while (dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY) {
        dbus_message_iter_recurse(&entries, &entry);
        const std::string key = stringOf(entry);
        dbus_message_iter_next(&entry);
        dbus_message_iter_recurse(&entry, &value);
        if (key == "handle_token")
            call.token = stringOf(value);
        else if (key == "current_name")
            call.currentName = stringOf(value);
        else if (key == "multiple")
            call.hasMultiple = true;
        else if (key == "modal") {
            dbus_bool_t b = false;
            dbus_message_iter_get_basic(&value, &b);
            call.modal = b;
        } else if (key == "current_folder") {
            DBusMessageIter bytes;
            dbus_message_iter_recurse(&value, &bytes);
            const char* data = nullptr;
            int length = 0;
            // current_folder arrives as a byte array. Its trailing zero, if present, is dropped so
            // the folder compares equal to a plain string.
            dbus_message_iter_get_fixed_array(&bytes, &data, &length);
            call.currentFolder.assign(data, size_t(length));
            if (!call.currentFolder.empty() && call.currentFolder.back() == '\0') call.currentFolder.pop_back();
        } else if (key == "filters") {
            DBusMessageIter filters;
            dbus_message_iter_recurse(&value, &filters);
            while (dbus_message_iter_get_arg_type(&filters) == DBUS_TYPE_STRUCT) {
                call.filters.push_back(filterOf(filters));
                dbus_message_iter_next(&filters);
            }
        } else if (key == "current_filter") {
            // current_filter is a single filter struct, and only its name is kept.
            call.currentFilter = filterOf(value).first;
        }
        dbus_message_iter_next(&entries);
    }
}
}  // namespace

PrivateBus::PrivateBus()
{
    // mkdtemp fills in the XXXXXX in place. On any early return the address stays empty, so
    // running() is false.
    char pattern[] = "/tmp/velda-bus-XXXXXX";
    if (!mkdtemp(pattern)) return;
    folder = pattern;
    std::string config = kConfig;
    // 8 is the length of "@FOLDER@".
    config.replace(config.find("@FOLDER@"), 8, folder);
    std::ofstream(folder + "/bus.conf") << config;
    const std::string command =
        "dbus-daemon --config-file=" + folder + "/bus.conf --fork --print-address=1 --print-pid=1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return;
    char line[512];
    std::string lines[2];
    for (auto& l : lines)
        if (std::fgets(line, sizeof(line), pipe)) l = line;
    pclose(pipe);
    // Line endings are stripped. A missing pid line makes atoi give 0, which leaves the address
    // empty.
    for (auto& l : lines)
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    pid = std::atoi(lines[1].c_str());
    if (!lines[0].empty() && pid > 0) address = lines[0];
}

PrivateBus::~PrivateBus()
{
    // Only a parsed pid is signalled; the folder and everything in it are removed, with errors
    // ignored.
    if (pid > 0) kill(pid, SIGTERM);
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

FakePortal::FakePortal(const std::string& busAddress, Answer a, std::string path)
    : address(busAddress), answer(a), answerPath(std::move(path))
{
    // Waits up to two seconds for run() either to own the portal name or to give up; callers check
    // ready() afterwards.
    thread = std::thread([this] { run(); });
    waitFor([this] { return isReady.load() || stop.load(); });
}

FakePortal::~FakePortal()
{
    // run() sees stop within one 10 ms read_write wait, then closes its own connection before the
    // join returns.
    stop = true;
    if (thread.joinable()) thread.join();
}

std::string FakePortal::uriOf(const std::string& path)
{
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.') {
            uri += char(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof(escaped), "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

std::vector<PortalCall> FakePortal::calls() const
{
    // Returns a copy taken under the lock, so tests get a snapshot while the portal thread keeps
    // appending.
    std::lock_guard<std::mutex> lock(mutex);
    return recorded;
}

std::vector<std::string> FakePortal::closes() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return closed;
}

bool FakePortal::waitForCalls(size_t count) const
{
    // Polls through calls(), so each check takes the mutex and copies the list.
    return waitFor([&] { return calls().size() >= count; });
}

bool FakePortal::waitForCloses(size_t count) const
{
    return waitFor([&] { return closes().size() >= count; });
}

void FakePortal::run()
{
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error);
    // Opening, registering and owning the name must all succeed. DO_NOT_QUEUE makes the name
    // request fail at once if another client already holds it.
    if (!bus || !dbus_bus_register(bus, &error) ||
        dbus_bus_request_name(bus, "org.freedesktop.portal.Desktop", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        dbus_error_free(&error);
        if (bus) {
            dbus_connection_close(bus);
            dbus_connection_unref(bus);
        }
        // Setting stop ends the constructor's wait early, while ready() stays false.
        stop = true;
        return;
    }
    connection = bus;
    isReady = true;
    while (!stop) {
        // Waits up to 10 ms for traffic, then handles every queued message, releasing each one
        // afterwards.
        dbus_connection_read_write(bus, 10);
        while (DBusMessage* message = dbus_connection_pop_message(bus)) {
            handle(message);
            dbus_message_unref(message);
        }
    }
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
}

void FakePortal::handle(void* m)
{
    auto* message = static_cast<DBusMessage*>(m);
    auto* bus = static_cast<DBusConnection*>(connection);
    // A Close on any request path is recorded by that path and gets no reply.
    if (dbus_message_is_method_call(message, "org.freedesktop.portal.Request", "Close")) {
        std::lock_guard<std::mutex> lock(mutex);
        closed.push_back(dbus_message_get_path(message));
        return;
    }
    const bool open = dbus_message_is_method_call(message, "org.freedesktop.portal.FileChooser", "OpenFile");
    const bool save = dbus_message_is_method_call(message, "org.freedesktop.portal.FileChooser", "SaveFile");
    if (!open && !save) return;
    PortalCall call;
    call.method = open ? "OpenFile" : "SaveFile";
    DBusMessageIter it;
    // Arguments are read in the order parent window, title, options; a missing one leaves its
    // field empty.
    if (dbus_message_iter_init(message, &it)) {
        call.parent = stringOf(it);
        dbus_message_iter_next(&it);
        call.title = stringOf(it);
        dbus_message_iter_next(&it);
        if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_ARRAY) readOptions(it, call);
    }
    std::string sender = dbus_message_get_sender(message);
    std::string part;
    // The handle follows the portal's request path: the sender's unique name without its colon,
    // with dots turned to underscores, then the token. For example, ":1.42" with token "t1" gives
    // ".../request/1_42/t1".
    for (char c : sender.substr(1)) part += c == '.' ? '_' : c;
    call.handle = "/org/freedesktop/portal/desktop/request/" + part + "/" + call.token;
    {
        std::lock_guard<std::mutex> lock(mutex);
        recorded.push_back(call);
    }
    // The error is sent instead of a handle, so the caller's method call itself fails.
    if (answer == Answer::error) {
        DBusMessage* reply = dbus_message_new_error(message, "org.freedesktop.DBus.Error.Failed", "no dialog here");
        dbus_connection_send(bus, reply, nullptr);
        dbus_message_unref(reply);
        dbus_connection_flush(bus);
        return;
    }
    DBusMessage* reply = dbus_message_new_method_return(message);
    const char* handlePath = call.handle.c_str();
    dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &handlePath, DBUS_TYPE_INVALID);
    dbus_connection_send(bus, reply, nullptr);
    dbus_message_unref(reply);
    // silent returns the handle but never a Response, so the request stays open until the caller
    // closes it.
    if (answer == Answer::silent) {
        dbus_connection_flush(bus);
        return;
    }
    DBusMessage* signal = dbus_message_new_signal(handlePath, "org.freedesktop.portal.Request", "Response");
    // The Response goes only to the caller that made the request.
    dbus_message_set_destination(signal, sender.c_str());
    DBusMessageIter args, results, entry, variant, uris;
    dbus_message_iter_init_append(signal, &args);
    // Response 0 carries the chosen URI; cancel sends 1 with an empty results dictionary.
    const dbus_uint32_t response = answer == Answer::path ? 0 : 1;
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &response);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &results);
    // "uris" holds a variant wrapping an array with one string, the URI of answerPath.
    if (answer == Answer::path) {
        const char* key = "uris";
        const std::string uri = uriOf(answerPath);
        const char* uriText = uri.c_str();
        dbus_message_iter_open_container(&results, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
        dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "as", &variant);
        dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "s", &uris);
        dbus_message_iter_append_basic(&uris, DBUS_TYPE_STRING, &uriText);
        dbus_message_iter_close_container(&variant, &uris);
        dbus_message_iter_close_container(&entry, &variant);
        dbus_message_iter_close_container(&results, &entry);
    }
    dbus_message_iter_close_container(&args, &results);
    dbus_connection_send(bus, signal, nullptr);
    dbus_message_unref(signal);
    dbus_connection_flush(bus);
}

ScopedBusEnvironment::ScopedBusEnvironment(const std::string& address)
{
    // Each variable's value, and whether it was set at all, is saved before it is unset. Only
    // DBUS_SESSION_BUS_ADDRESS is set again, and only for a non-empty address.
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(name);
        saved.push_back({name, {value != nullptr, value ? value : ""}});
        unsetenv(name);
    }
    if (!address.empty()) setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

ScopedBusEnvironment::~ScopedBusEnvironment()
{
    // Restores each saved value, or unsets any variable that was unset before.
    for (const auto& [name, value] : saved) {
        if (value.first)
            setenv(name.c_str(), value.second.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

}  // namespace velda::test
