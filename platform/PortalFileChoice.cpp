/*
 * Asks the desktop portal's file chooser, over a private session-bus connection, for one file to
 * open or save, without ever blocking. start opens the connection and queues Hello, an AddMatch
 * for Request Response signals and the OpenFile or SaveFile call, then installs a filter that
 * hands each incoming message to received. poll moves bytes and dispatches messages. received
 * matches replies by serial: Hello's reply gives the expected request path, and the call's reply
 * gives the real handle. A Response on either path goes to readResponse, which sets the final
 * state and path; the destructor removes the filter and closes a request still pending.
 */
#include "platform/PortalFileChoice.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/DBusLibrary.h"
#include "platform/Timer.h"

namespace velda::platform {

namespace {
// kRequest is also the interface whose Response signal carries the result that received and
// readResponse look for.
constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kFileChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
// A portal that has not taken the call by then is not coming; the user meets our dialog instead.
constexpr uint32_t kCallTimeoutMs = 5000;

// Appends a{sv} entries and the other shapes the portal's options need.
class Writer {
public:
    // Holds references to the library and to an already open append iterator, owning neither;
    // every container a method opens is closed before it returns, so the iterator is back at its
    // own level afterwards.
    Writer(const DBusLibrary& l, DBusMessageIter& i) : lib(l), it(i) {}

    // append_basic takes the address of the char pointer; libdbus copies the string into the
    // message, so text only needs to live through this call.
    void string(const char* text) { lib.dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &text); }

    // Writes one dict entry {key: variant}, where signature is the variant's contained type and
    // value fills the variant through a nested Writer; for example option("modal", "b", ...)
    // yields {"modal": <true>}. The containers are closed in the reverse order of their opening,
    // as libdbus requires.
    void option(const char* key, const char* signature, const std::function<void(Writer&)>& value)
    {
        DBusMessageIter entry, variant;
        lib.dbus_message_iter_open_container(&it, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        lib.dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
        lib.dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant);
        Writer inner(lib, variant);
        value(inner);
        lib.dbus_message_iter_close_container(&entry, &variant);
        lib.dbus_message_iter_close_container(&it, &entry);
    }
    void boolean(bool v)
    {
        // dbus_bool_t is libdbus's 32-bit boolean, so a C++ bool is widened into one before its
        // address is passed.
        dbus_bool_t b = v;
        lib.dbus_message_iter_append_basic(&it, DBUS_TYPE_BOOLEAN, &b);
    }
    // A path as the portal takes it: bytes with a closing zero.
    void bytes(const std::string& text)
    {
        DBusMessageIter array;
        lib.dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "y", &array);
        const char* data = text.c_str();
        // The length is size() + 1, so the zero that c_str() guarantees is sent too; "/home/a"
        // goes out as 8 bytes.
        lib.dbus_message_iter_append_fixed_array(&array, DBUS_TYPE_BYTE, &data, int(text.size() + 1));
        lib.dbus_message_iter_close_container(&it, &array);
    }
    // (sa(us)): a filter's name and its glob patterns.
    void filter(const FileDialogRequest::Filter& f)
    {
        DBusMessageIter structure, patterns, pattern;
        lib.dbus_message_iter_open_container(&it, DBUS_TYPE_STRUCT, nullptr, &structure);
        const char* name = f.description.c_str();
        lib.dbus_message_iter_append_basic(&structure, DBUS_TYPE_STRING, &name);
        lib.dbus_message_iter_open_container(&structure, DBUS_TYPE_ARRAY, "(us)", &patterns);
        lib.dbus_message_iter_open_container(&patterns, DBUS_TYPE_STRUCT, nullptr, &pattern);
        // In each (us) pair, 0 marks the string as a glob pattern.
        const dbus_uint32_t glob = 0;
        // Each filter carries exactly one pattern, built from its extension; extension "wav" gives
        // "*.wav".
        const std::string text = "*." + f.extension;
        const char* textPointer = text.c_str();
        lib.dbus_message_iter_append_basic(&pattern, DBUS_TYPE_UINT32, &glob);
        lib.dbus_message_iter_append_basic(&pattern, DBUS_TYPE_STRING, &textPointer);
        lib.dbus_message_iter_close_container(&patterns, &pattern);
        lib.dbus_message_iter_close_container(&structure, &patterns);
        lib.dbus_message_iter_close_container(&it, &structure);
    }
    // One (sa(us)) struct per filter, in list order; start calls this only when the list is
    // non-empty.
    void filters(const std::vector<FileDialogRequest::Filter>& list)
    {
        DBusMessageIter array;
        lib.dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "(sa(us))", &array);
        Writer inner(lib, array);
        for (const auto& f : list) inner.filter(f);
        lib.dbus_message_iter_close_container(&it, &array);
    }

private:
    const DBusLibrary& lib;
    DBusMessageIter& it;
};

// The part of a unique bus name that the portal puts into request paths (":1.42" -> "1_42").
std::string senderPart(const std::string& uniqueName)
{
    std::string out;
    // Drops a leading ':' only when one is present and turns each '.' into '_'; an empty name
    // gives an empty result.
    for (char c : uniqueName.substr(uniqueName.empty() || uniqueName[0] != ':' ? 0 : 1)) out += c == '.' ? '_' : c;
    return out;
}

// The libdbus filter callback; self is the PortalFileChoice that start registered. Returning
// NOT_YET_HANDLED lets libdbus go on with its other handling of the message.
DBusHandlerResult onMessage(DBusConnection*, DBusMessage* message, void* self)
{
    static_cast<PortalFileChoice*>(self)->received(message);
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

// Returns the value 0 to 15 of one hex digit in either case, or -1, which pathOfUri uses to leave
// a malformed escape as it stands.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Owns the private bus connection and holds what received compares against: the serials of Hello
// and of the portal call, the handle_token that was sent, and both forms of the request path.
struct PortalFileChoice::Connection {
    const DBusLibrary& lib;
    DBusConnection* bus = nullptr;
    bool filterAdded = false;
    dbus_uint32_t helloSerial = 0;
    dbus_uint32_t callSerial = 0;
    std::string token;
    std::string expectedHandle;  // from our unique name, known once the bus has greeted us
    std::string handle;          // as the portal answered the call
    bool callAnswered = false;
    // tickCount() at start; poll compares the elapsed ticks with kCallTimeoutMs while the call is
    // still unanswered.
    uint32_t startedAt = 0;

    explicit Connection(const DBusLibrary& l) : lib(l) {}
    ~Connection()
    {
        if (!bus) return;
        // A private connection has to be closed before its last reference is dropped.
        lib.dbus_connection_close(bus);
        lib.dbus_connection_unref(bus);
    }
    // Takes ownership of message and unrefs it whether or not queueing succeeded; a null message,
    // from a failed constructor, returns false. serial receives the number libdbus assigned, which
    // replies carry back.
    bool send(DBusMessage* message, dbus_uint32_t* serial = nullptr)
    {
        if (!message) return false;
        const bool sent = lib.dbus_connection_send(bus, message, serial);
        lib.dbus_message_unref(message);
        return sent;
    }
};

// The environment variable wins. Otherwise the address is $XDG_RUNTIME_DIR/bus, but only if that
// path exists as a socket. An empty result makes start give up.
std::string PortalFileChoice::sessionBusAddress()
{
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS")) return address;
    // The per-user bus of systemd desktops; never "autolaunch:", which would start a bus of our own.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::string socketPath = std::string(runtime) + "/bus";
        struct stat info;
        if (stat(socketPath.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) return "unix:path=" + socketPath;
    }
    return {};
}

std::string PortalFileChoice::pathOfUri(const std::string& uri)
{
    static const std::string scheme = "file://";
    if (uri.compare(0, scheme.size(), scheme) != 0) return {};
    size_t start = scheme.size();
    if (uri.compare(start, 9, "localhost") == 0) start += 9;
    if (start >= uri.size() || uri[start] != '/') return {};
    std::string path;
    for (size_t i = start; i < uri.size(); ++i) {
        // The condition i + 2 < size means both digits exist. A '%' without two hex digits stays
        // literal, so "/x%zz" and a trailing "%4" pass through unchanged.
        if (uri[i] == '%' && i + 2 < uri.size() && hexValue(uri[i + 1]) >= 0 && hexValue(uri[i + 2]) >= 0) {
            path += char(hexValue(uri[i + 1]) * 16 + hexValue(uri[i + 2]));
            i += 2;
        } else {
            path += uri[i];
        }
    }
    return path;
}

// Returns null, so the caller falls back, when libdbus or a bus address is missing, a folder is
// requested, the connection cannot open, or the call cannot be built or queued. Here messages are
// only queued; nothing is written or read until poll.
std::unique_ptr<FileChoice> PortalFileChoice::start(const std::string& parentWindow, const FileDialogRequest& request)
{
    const DBusLibrary* lib = DBusLibrary::get();
    const std::string address = sessionBusAddress();
    if (!lib || address.empty() || request.chooseFolder) return nullptr;

    auto connection = std::make_unique<Connection>(*lib);
    DBusError error;
    lib->dbus_error_init(&error);
    connection->bus = lib->dbus_connection_open_private(address.c_str(), &error);
    if (lib->dbus_error_is_set(&error)) lib->dbus_error_free(&error);
    if (!connection->bus) return nullptr;
    // A lost bus then ends only this choice, which poll reports, instead of the process.
    lib->dbus_connection_set_exit_on_disconnect(connection->bus, false);

    static std::atomic<unsigned> counter{0};
    // The pid plus a per-process counter keeps request paths apart within and across processes;
    // the third choice in process 1234 gets "velda1234_3".
    connection->token = "velda" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    connection->startedAt = tickCount();

    // Hello, the match for the answer's signal and the call go out together; the bus keeps their order.
    Connection& c = *connection;
    // A private connection is not registered on the bus until it sends Hello, whose reply carries
    // the unique name that expectedHandle is built from.
    c.send(lib->dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                             "Hello"),
           &c.helloSerial);
    DBusMessage* match = lib->dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                           "org.freedesktop.DBus", "AddMatch");
    if (match) {
        DBusMessageIter it;
        lib->dbus_message_iter_init_append(match, &it);
        // The rule names no path, so it admits the Response of every request. It is queued before
        // the call, so even an immediate answer is delivered.
        Writer(*lib, it).string("type='signal',interface='org.freedesktop.portal.Request',member='Response'");
        lib->dbus_message_set_no_reply(match, true);
        c.send(match);
    }

    DBusMessage* call = lib->dbus_message_new_method_call(kPortalService, kPortalPath, kFileChooser,
                                                          request.save ? "SaveFile" : "OpenFile");
    // Returning here destroys connection, and its destructor closes the bus along with the queued
    // Hello and AddMatch.
    if (!call) return nullptr;
    DBusMessageIter it, options;
    lib->dbus_message_iter_init_append(call, &it);
    Writer args(*lib, it);
    args.string(parentWindow.c_str());
    args.string(request.title.c_str());
    lib->dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "{sv}", &options);
    Writer option(*lib, options);
    // handle_token makes the request path predictable, which is what lets a Response be recognised
    // before the call's reply arrives.
    option.option("handle_token", "s", [&](Writer& w) { w.string(c.token.c_str()); });
    option.option("modal", "b", [](Writer& w) { w.boolean(true); });
    // Only OpenFile gets "multiple"; SaveFile chooses a single name anyway.
    if (!request.save) option.option("multiple", "b", [](Writer& w) { w.boolean(false); });
    if (!request.filters.empty()) {
        option.option("filters", "a(sa(us))", [&](Writer& w) { w.filters(request.filters); });
        // The first filter is preselected in the dialog.
        option.option("current_filter", "(sa(us))", [&](Writer& w) { w.filter(request.filters.front()); });
    }
    if (!request.initialDirectory.empty())
        option.option("current_folder", "ay", [&](Writer& w) { w.bytes(request.initialDirectory); });
    if (request.save && !request.defaultName.empty())
        option.option("current_name", "s", [&](Writer& w) { w.string(request.defaultName.c_str()); });
    lib->dbus_message_iter_close_container(&it, &options);
    // callSerial lets received tell the call's reply or error from other traffic.
    if (!c.send(call, &c.callSerial)) return nullptr;

    auto choice = std::unique_ptr<PortalFileChoice>(new PortalFileChoice(std::move(connection)));
    PortalFileChoice* self = choice.get();
    // The filter needs self, so it is added only once the object exists. If adding fails, choice
    // is destroyed with filterAdded false and no known handle, so its destructor neither removes a
    // filter nor sends Close.
    if (!lib->dbus_connection_add_filter(self->connection->bus, onMessage, self, nullptr)) return nullptr;
    self->connection->filterAdded = true;
    return choice;
}

PortalFileChoice::PortalFileChoice(std::unique_ptr<Connection> c) : connection(std::move(c)) {}

// Removes the filter first, so no message reaches a dying object. Then, if the dialog may still be
// open, it asks the portal to close the request.
PortalFileChoice::~PortalFileChoice()
{
    Connection& c = *connection;
    if (c.filterAdded) c.lib.dbus_connection_remove_filter(c.bus, onMessage, this);
    // Before the call's answer the request can only be named by the path the portal will give it.
    const std::string& request = c.handle.empty() ? c.expectedHandle : c.handle;
    if (state == State::waiting && !request.empty() && c.lib.dbus_connection_get_is_connected(c.bus)) {
        DBusMessage* close = c.lib.dbus_message_new_method_call(kPortalService, request.c_str(), kRequest, "Close");
        if (close) {
            c.lib.dbus_message_set_no_reply(close, true);
            c.send(close);
            // Connection's destructor closes the bus right after this, so the queued Close is
            // written out now.
            c.lib.dbus_connection_flush(c.bus);
        }
    }
}

// An error reply to the call fails the choice. The Hello reply yields expectedHandle, and the
// call's reply yields handle. A Response signal counts only on one of these two paths, because the
// match rule lets through those of other requests too.
void PortalFileChoice::received(void* m)
{
    auto* message = static_cast<DBusMessage*>(m);
    Connection& c = *connection;
    const DBusLibrary& lib = c.lib;
    // Once a final state is set, later messages are ignored, so a late Response cannot change the
    // outcome.
    if (state != State::waiting) return;
    const int type = lib.dbus_message_get_type(message);
    const dbus_uint32_t replyTo = lib.dbus_message_get_reply_serial(message);
    if (type == DBUS_MESSAGE_TYPE_ERROR && replyTo == c.callSerial) {
        state = State::failed;
    } else if (type == DBUS_MESSAGE_TYPE_METHOD_RETURN && replyTo == c.helloSerial) {
        DBusMessageIter it;
        const char* name = nullptr;
        if (lib.dbus_message_iter_init(message, &it) && lib.dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_STRING) {
            lib.dbus_message_iter_get_basic(&it, &name);
            // Name ":1.42" with token "velda1234_3" gives
            // "/org/freedesktop/portal/desktop/request/1_42/velda1234_3".
            c.expectedHandle = std::string(kPortalPath) + "/request/" + senderPart(name) + "/" + c.token;
        }
    } else if (type == DBUS_MESSAGE_TYPE_METHOD_RETURN && replyTo == c.callSerial) {
        DBusMessageIter it;
        const char* handle = nullptr;
        // Set even if no path can be read: it stops poll's timeout and makes a later disconnect
        // count as cancelled.
        c.callAnswered = true;
        if (lib.dbus_message_iter_init(message, &it) &&
            lib.dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_OBJECT_PATH) {
            lib.dbus_message_iter_get_basic(&it, &handle);
            c.handle = handle;
        }
    } else if (lib.dbus_message_is_signal(message, kRequest, "Response")) {
        const char* path = lib.dbus_message_get_path(message);
        // Comparing a const char* with a std::string compares contents. Both paths are accepted
        // because the Response can come before the call's reply.
        if (path && (path == c.handle || path == c.expectedHandle)) readResponse(message);
    }
}

// Response(u response, a{sv} results): 0 chosen ("uris"), 1 cancelled, 2 ended otherwise.
void PortalFileChoice::readResponse(void* m)
{
    auto* message = static_cast<DBusMessage*>(m);
    const DBusLibrary& lib = connection->lib;
    DBusMessageIter it;
    dbus_uint32_t response = 2;
    if (!lib.dbus_message_iter_init(message, &it) || lib.dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_UINT32) {
        state = State::failed;
        return;
    }
    lib.dbus_message_iter_get_basic(&it, &response);
    // Code 1 ends at once; no results are read.
    if (response == 1) {
        state = State::cancelled;
        return;
    }
    std::string path;
    DBusMessageIter results, entry, value, uris;
    // Only code 0 reads results; code 2 or any other value falls through with an empty path.
    if (response == 0 && lib.dbus_message_iter_next(&it) &&
        lib.dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_ARRAY) {
        lib.dbus_message_iter_recurse(&it, &results);
        // Walks the dict entries until a path is found, and only the first URI in "uris" is used.
        while (path.empty() && lib.dbus_message_iter_get_arg_type(&results) == DBUS_TYPE_DICT_ENTRY) {
            lib.dbus_message_iter_recurse(&results, &entry);
            const char* key = nullptr;
            lib.dbus_message_iter_get_basic(&entry, &key);
            if (key && std::string(key) == "uris" && lib.dbus_message_iter_next(&entry)) {
                lib.dbus_message_iter_recurse(&entry, &value);
                if (lib.dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_ARRAY) {
                    lib.dbus_message_iter_recurse(&value, &uris);
                    if (lib.dbus_message_iter_get_arg_type(&uris) == DBUS_TYPE_STRING) {
                        const char* uri = nullptr;
                        lib.dbus_message_iter_get_basic(&uris, &uri);
                        path = pathOfUri(uri ? uri : "");
                    }
                }
            }
            lib.dbus_message_iter_next(&results);
        }
    }
    if (!path.empty()) {
        chosenPath = path;
        state = State::chosen;
    } else {
        // Code 0 without a usable URI counts as cancelled; any other code counts as failed.
        state = response == 0 ? State::cancelled : State::failed;
    }
}

FileChoice::State PortalFileChoice::poll()
{
    if (state != State::waiting) return state;
    Connection& c = *connection;
    // With timeout 0 this only moves what is ready without waiting, and dispatching then runs
    // onMessage for each queued message until the state leaves waiting.
    c.lib.dbus_connection_read_write(c.bus, 0);
    while (state == State::waiting && c.lib.dbus_connection_get_dispatch_status(c.bus) == DBUS_DISPATCH_DATA_REMAINS)
        c.lib.dbus_connection_dispatch(c.bus);
    if (state != State::waiting) return state;
    if (!c.lib.dbus_connection_get_is_connected(c.bus))
        state = c.callAnswered ? State::cancelled : State::failed;
    else if (!c.callAnswered && tickCount() - c.startedAt > kCallTimeoutMs)
        state = State::failed;
    return state;
}

}  // namespace velda::platform
