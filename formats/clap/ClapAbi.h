// CLAP 1.x interface: records, identifiers and flags as the published standard defines them,
// declared here for this project (the plug-in side and the velda host side both use them).
#pragma once
#include <cstddef>
#include <cstdint>

namespace clap {

extern "C" {

using clap_id = uint32_t;
// Marks an absent id, for example a port with no in-place pair.
constexpr clap_id CLAP_INVALID_ID = UINT32_MAX;
// Fixed capacity of the name buffers inside the info records, terminator included.
constexpr size_t CLAP_NAME_SIZE = 256;
// Fixed capacity of the module path buffer in clap_param_info_t.
constexpr size_t CLAP_PATH_SIZE = 1024;

// Records that start with a version triple let each side tell which layout the other was built
// for.
struct clap_version_t {
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
};
// The version this code declares in the entry, descriptor and host records it fills.
constexpr clap_version_t CLAP_VERSION = {1, 2, 2};
// Any major version of 1 or more counts as compatible; a major of 0 is refused.
constexpr bool clap_version_is_compatible(clap_version_t v) { return v.major >= 1; }

// Host side of the handshake: the strings describe the host, and the callbacks let the plug-in ask
// for an extension, a restart, processing, or a main-thread callback.
struct clap_host_t {
    clap_version_t clap_version;
    // Reserved for the host's own use; the plug-in does not touch it.
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    // Returns null when the host offers no extension under extension_id.
    const void* (*get_extension)(const clap_host_t* host, const char* extension_id);
    void (*request_restart)(const clap_host_t* host);
    void (*request_process)(const clap_host_t* host);
    // The host answers by calling the plug-in's on_main_thread.
    void (*request_callback)(const clap_host_t* host);
};

// Describes one plug-in; hosts store id with projects, so it has to stay unique and unchanged.
struct clap_plugin_descriptor_t {
    clap_version_t clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    // Array of feature strings, ended by a null pointer.
    const char* const* features;  // null-terminated
};

// Events.
struct clap_event_header_t {
    // Byte size of the whole event, header included, so a reader can skip event types it does not
    // know.
    uint32_t size;
    uint32_t time;  // sample offset within the block
    // The type values below apply only when space_id is CLAP_CORE_EVENT_SPACE_ID; other spaces
    // number their types separately.
    uint16_t space_id;
    uint16_t type;
    uint32_t flags;
};
constexpr uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;
// Flag bits: IS_LIVE marks an event made live by a user or device, and DONT_RECORD asks the host
// not to record it.
enum : uint32_t { CLAP_EVENT_IS_LIVE = 1 << 0, CLAP_EVENT_DONT_RECORD = 1 << 1 };
enum : uint16_t {
    CLAP_EVENT_NOTE_ON = 0,
    CLAP_EVENT_NOTE_OFF = 1,
    CLAP_EVENT_NOTE_CHOKE = 2,
    CLAP_EVENT_NOTE_END = 3,
    CLAP_EVENT_NOTE_EXPRESSION = 4,
    CLAP_EVENT_PARAM_VALUE = 5,
    CLAP_EVENT_PARAM_MOD = 6,
    CLAP_EVENT_PARAM_GESTURE_BEGIN = 7,
    CLAP_EVENT_PARAM_GESTURE_END = 8,
    CLAP_EVENT_TRANSPORT = 9,
    CLAP_EVENT_MIDI = 10,
    CLAP_EVENT_MIDI_SYSEX = 11,
    CLAP_EVENT_MIDI2 = 12,
};

// A parameter change at header.time; note_id, port_index, channel and key narrow it to a voice,
// with -1 meaning any.
struct clap_event_param_value_t {
    clap_event_header_t header;
    clap_id param_id;
    // Pointer the plug-in gave in clap_param_info_t; a host may pass it back to spare an id
    // lookup, or leave it null.
    void* cookie;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    // Plain value inside the parameter's min_value..max_value range, not normalized.
    double value;
};

// Brackets a user gesture on param_id so that the host can group automation writes; the header
// type tells begin from end.
struct clap_event_param_gesture_t {
    clap_event_header_t header;
    clap_id param_id;
};

enum : uint32_t {
    CLAP_TRANSPORT_HAS_TEMPO = 1 << 0,
    CLAP_TRANSPORT_HAS_BEATS_TIMELINE = 1 << 1,
    CLAP_TRANSPORT_HAS_SECONDS_TIMELINE = 1 << 2,
    CLAP_TRANSPORT_HAS_TIME_SIGNATURE = 1 << 3,
    CLAP_TRANSPORT_IS_PLAYING = 1 << 4,
    CLAP_TRANSPORT_IS_RECORDING = 1 << 5,
    CLAP_TRANSPORT_IS_LOOP_ACTIVE = 1 << 6,
    CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL = 1 << 7,
};
// Beat and second positions are fixed point with 1.0 stored as 2^31, so beat 2.5 is 5368709120.
constexpr int64_t CLAP_BEATTIME_FACTOR = 1ll << 31;
constexpr int64_t CLAP_SECTIME_FACTOR = 1ll << 31;

struct clap_event_transport_t {
    clap_event_header_t header;
    // Bits from the CLAP_TRANSPORT_ set; a field whose HAS_ bit is clear carries no meaning.
    uint32_t flags;
    int64_t song_pos_beats;
    int64_t song_pos_seconds;
    double tempo;
    // Tempo change per sample until the next transport event.
    double tempo_inc;
    int64_t loop_start_beats;
    int64_t loop_end_beats;
    int64_t loop_start_seconds;
    int64_t loop_end_seconds;
    // Start of the current bar in beat fixed point.
    int64_t bar_start;
    int32_t bar_number;
    uint16_t tsig_num;
    uint16_t tsig_denom;
};

// Host-owned list read by index below size(); its events are sorted by time.
struct clap_input_events_t {
    void* ctx;
    uint32_t (*size)(const clap_input_events_t* list);
    const clap_event_header_t* (*get)(const clap_input_events_t* list, uint32_t index);
};

struct clap_output_events_t {
    void* ctx;
    // Returns false when the host could not take the event.
    bool (*try_push)(const clap_output_events_t* list, const clap_event_header_t* event);
};

// Processing.
struct clap_audio_buffer_t {
    // Per-channel sample pointers; only one of data32 and data64 carries the block.
    float** data32;
    double** data64;
    uint32_t channel_count;
    // Latency of this port in samples.
    uint32_t latency;
    // Bit i set says channel i holds one value over the whole block, so per-sample work can be
    // skipped.
    uint64_t constant_mask;
};

struct clap_process_t {
    // Sample counter that keeps running across blocks, or -1 when the host keeps none.
    int64_t steady_time;
    uint32_t frames_count;
    // Null when the host gives no transport for this block.
    const clap_event_transport_t* transport;
    const clap_audio_buffer_t* audio_inputs;
    clap_audio_buffer_t* audio_outputs;
    uint32_t audio_inputs_count;
    uint32_t audio_outputs_count;
    // Events of this block, with times inside 0..frames_count-1.
    const clap_input_events_t* in_events;
    const clap_output_events_t* out_events;
};

using clap_process_status = int32_t;
// After ERROR the host drops the output; CONTINUE keeps processing; CONTINUE_IF_NOT_QUIET and TAIL
// let the host stop once the output is quiet or the tail has ended; SLEEP lets it stop until input
// or events arrive.
enum : int32_t {
    CLAP_PROCESS_ERROR = 0,
    CLAP_PROCESS_CONTINUE = 1,
    CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2,
    CLAP_PROCESS_TAIL = 3,
    CLAP_PROCESS_SLEEP = 4,
};

// Lifecycle: init once after create_plugin, activate on the main thread, then start_processing,
// process and stop_processing on the audio thread, then deactivate and destroy on the main thread.
struct clap_plugin_t {
    const clap_plugin_descriptor_t* desc;
    void* plugin_data;
    bool (*init)(const clap_plugin_t* plugin);
    void (*destroy)(const clap_plugin_t* plugin);
    // The frame counts bound frames_count in every process call until deactivate.
    bool (*activate)(const clap_plugin_t* plugin, double sample_rate, uint32_t min_frames_count,
                     uint32_t max_frames_count);
    void (*deactivate)(const clap_plugin_t* plugin);
    bool (*start_processing)(const clap_plugin_t* plugin);
    void (*stop_processing)(const clap_plugin_t* plugin);
    // Clears internal buffers and tails without deactivating; it runs on the audio thread.
    void (*reset)(const clap_plugin_t* plugin);
    clap_process_status (*process)(const clap_plugin_t* plugin, const clap_process_t* process);
    const void* (*get_extension)(const clap_plugin_t* plugin, const char* id);
    // Runs on the main thread after the plug-in has called the host's request_callback.
    void (*on_main_thread)(const clap_plugin_t* plugin);
};

// Entry and plug-in factory.
struct clap_plugin_entry_t {
    clap_version_t clap_version;
    bool (*init)(const char* plugin_path);
    void (*deinit)();
    // Returns null for any factory id the library does not provide.
    const void* (*get_factory)(const char* factory_id);
};

constexpr const char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";
struct clap_plugin_factory_t {
    // Descriptors are indexed below get_plugin_count; create_plugin chooses by descriptor id and
    // returns null for an unknown id.
    uint32_t (*get_plugin_count)(const clap_plugin_factory_t* factory);
    const clap_plugin_descriptor_t* (*get_plugin_descriptor)(const clap_plugin_factory_t* factory, uint32_t index);
    const clap_plugin_t* (*create_plugin)(const clap_plugin_factory_t* factory, const clap_host_t* host,
                                          const char* plugin_id);
};

// Audio ports.
constexpr const char CLAP_EXT_AUDIO_PORTS[] = "clap.audio-ports";
constexpr const char CLAP_PORT_MONO[] = "mono";
constexpr const char CLAP_PORT_STEREO[] = "stereo";
enum : uint32_t {
    CLAP_AUDIO_PORT_IS_MAIN = 1 << 0,
    CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1 << 1,
    CLAP_AUDIO_PORT_PREFERS_64BITS = 1 << 2,
    // REQUIRES_COMMON_SAMPLE_SIZE asks that every port use the same sample size as this one.
    CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1 << 3,
};
// in_place_pair names the port of the other direction that may share buffers with this one, or
// CLAP_INVALID_ID.
struct clap_audio_port_info_t {
    clap_id id;
    char name[CLAP_NAME_SIZE];
    uint32_t flags;
    uint32_t channel_count;
    // Layout string such as CLAP_PORT_MONO or CLAP_PORT_STEREO, or null when unspecified.
    const char* port_type;
    clap_id in_place_pair;
};
struct clap_plugin_audio_ports_t {
    // is_input picks the direction; get takes an index below count for that same direction.
    uint32_t (*count)(const clap_plugin_t* plugin, bool is_input);
    bool (*get)(const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_audio_port_info_t* info);
};

// Parameters.
constexpr const char CLAP_EXT_PARAMS[] = "clap.params";
enum : uint32_t {
    CLAP_PARAM_IS_STEPPED = 1 << 0,
    CLAP_PARAM_IS_PERIODIC = 1 << 1,
    CLAP_PARAM_IS_HIDDEN = 1 << 2,
    CLAP_PARAM_IS_READONLY = 1 << 3,
    CLAP_PARAM_IS_BYPASS = 1 << 4,
    CLAP_PARAM_IS_AUTOMATABLE = 1 << 5,
    // MODULATABLE lets the host send PARAM_MOD offsets that leave the stored value unchanged.
    CLAP_PARAM_IS_MODULATABLE = 1 << 10,
    CLAP_PARAM_REQUIRES_PROCESS = 1 << 15,
    // IS_ENUM is meant together with IS_STEPPED, with value_to_text naming each step.
    CLAP_PARAM_IS_ENUM = 1 << 16,
};
struct clap_param_info_t {
    clap_id id;
    uint32_t flags;
    void* cookie;
    char name[CLAP_NAME_SIZE];
    // Slash-separated group path that hosts use for menus; empty at the top level.
    char module[CLAP_PATH_SIZE];
    double min_value;
    double max_value;
    double default_value;
};
struct clap_plugin_params_t {
    uint32_t (*count)(const clap_plugin_t* plugin);
    // param_index is a position below count, while the other calls take the stable param_id.
    bool (*get_info)(const clap_plugin_t* plugin, uint32_t param_index, clap_param_info_t* param_info);
    bool (*get_value)(const clap_plugin_t* plugin, clap_id param_id, double* out_value);
    bool (*value_to_text)(const clap_plugin_t* plugin, clap_id param_id, double value, char* out_buffer,
                          uint32_t out_buffer_capacity);
    // Returns false when the text cannot be parsed into a value.
    bool (*text_to_value)(const clap_plugin_t* plugin, clap_id param_id, const char* param_value_text,
                          double* out_value);
    // Applies parameter events while process is not running, for example while the plug-in is
    // inactive, and can send changes back through out.
    void (*flush)(const clap_plugin_t* plugin, const clap_input_events_t* in, const clap_output_events_t* out);
};
enum : uint32_t {
    CLAP_PARAM_RESCAN_VALUES = 1 << 0,
    CLAP_PARAM_RESCAN_TEXT = 1 << 1,
    CLAP_PARAM_RESCAN_INFO = 1 << 2,
    // RESCAN_ALL may change ids, so the plug-in must be deactivated before asking for it.
    CLAP_PARAM_RESCAN_ALL = 1 << 3,
};
struct clap_host_params_t {
    void (*rescan)(const clap_host_t* host, uint32_t flags);
    // Drops the host's references to a parameter, such as automation or modulation, chosen by
    // flags.
    void (*clear)(const clap_host_t* host, clap_id param_id, uint32_t flags);
    // Asks the host to call flush or process soon so that queued parameter changes get delivered.
    void (*request_flush)(const clap_host_t* host);
};

// State.
constexpr const char CLAP_EXT_STATE[] = "clap.state";
struct clap_istream_t {
    void* ctx;
    // A read can return fewer bytes than asked, so readers loop until it returns 0.
    int64_t (*read)(const clap_istream_t* stream, void* buffer, uint64_t size);  // 0: end, -1: error
};
struct clap_ostream_t {
    void* ctx;
    // A write can accept fewer bytes than given, so writers loop until everything is written.
    int64_t (*write)(const clap_ostream_t* stream, const void* buffer, uint64_t size);  // -1: error
};
struct clap_plugin_state_t {
    bool (*save)(const clap_plugin_t* plugin, const clap_ostream_t* stream);
    bool (*load)(const clap_plugin_t* plugin, const clap_istream_t* stream);
};
struct clap_host_state_t {
    // Tells the host that the state changed in a way no parameter event reported.
    void (*mark_dirty)(const clap_host_t* host);
};

// Latency.
constexpr const char CLAP_EXT_LATENCY[] = "clap.latency";
struct clap_plugin_latency_t {
    // Latency in samples for delay compensation; the host asks again after the plug-in calls
    // changed.
    uint32_t (*get)(const clap_plugin_t* plugin);
};
struct clap_host_latency_t {
    void (*changed)(const clap_host_t* host);
};

// Editor.
constexpr const char CLAP_EXT_GUI[] = "clap.gui";
constexpr const char CLAP_WINDOW_API_WIN32[] = "win32";
constexpr const char CLAP_WINDOW_API_COCOA[] = "cocoa";
constexpr const char CLAP_WINDOW_API_X11[] = "x11";
constexpr const char CLAP_WINDOW_API_WAYLAND[] = "wayland";
// Only the union member named by api is valid: an NSView pointer for cocoa, a window id for x11,
// an HWND for win32.
struct clap_window_t {
    const char* api;
    union {
        void* cocoa;
        unsigned long x11;
        void* win32;
        void* ptr;
    };
};
// The aspect ratio fields count only when preserve_aspect_ratio is set.
struct clap_gui_resize_hints_t {
    bool can_resize_horizontally;
    bool can_resize_vertically;
    bool preserve_aspect_ratio;
    uint32_t aspect_ratio_width;
    uint32_t aspect_ratio_height;
};
struct clap_plugin_gui_t {
    // is_floating asks about a top-level window of the plug-in's own instead of one embedded
    // through set_parent.
    bool (*is_api_supported)(const clap_plugin_t* plugin, const char* api, bool is_floating);
    bool (*get_preferred_api)(const clap_plugin_t* plugin, const char** api, bool* is_floating);
    bool (*create)(const clap_plugin_t* plugin, const char* api, bool is_floating);
    void (*destroy)(const clap_plugin_t* plugin);
    bool (*set_scale)(const clap_plugin_t* plugin, double scale);
    bool (*get_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    bool (*can_resize)(const clap_plugin_t* plugin);
    bool (*get_resize_hints)(const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints);
    // Rounds a requested size to the nearest size the editor accepts, before set_size.
    bool (*adjust_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    bool (*set_size)(const clap_plugin_t* plugin, uint32_t width, uint32_t height);
    bool (*set_parent)(const clap_plugin_t* plugin, const clap_window_t* window);
    // Only for floating windows: keeps the editor above the given host window.
    bool (*set_transient)(const clap_plugin_t* plugin, const clap_window_t* window);
    void (*suggest_title)(const clap_plugin_t* plugin, const char* title);
    bool (*show)(const clap_plugin_t* plugin);
    bool (*hide)(const clap_plugin_t* plugin);
};
struct clap_host_gui_t {
    void (*resize_hints_changed)(const clap_host_t* host);
    bool (*request_resize)(const clap_host_t* host, uint32_t width, uint32_t height);
    bool (*request_show)(const clap_host_t* host);
    bool (*request_hide)(const clap_host_t* host);
    // When was_destroyed is true, the host still has to call destroy to acknowledge it.
    void (*closed)(const clap_host_t* host, bool was_destroyed);
};

// Timers and file descriptors of the host's main loop.
constexpr const char CLAP_EXT_TIMER_SUPPORT[] = "clap.timer-support";
struct clap_plugin_timer_support_t {
    void (*on_timer)(const clap_plugin_t* plugin, clap_id timer_id);
};
struct clap_host_timer_support_t {
    // On success the new id is written to timer_id; the host then calls on_timer with it on the
    // main thread until unregister_timer.
    bool (*register_timer)(const clap_host_t* host, uint32_t period_ms, clap_id* timer_id);
    bool (*unregister_timer)(const clap_host_t* host, clap_id timer_id);
};

constexpr const char CLAP_EXT_THREAD_CHECK[] = "clap.thread-check";
struct clap_host_thread_check_t {
    // Lets code check which thread a callback runs on.
    bool (*is_main_thread)(const clap_host_t* host);
    bool (*is_audio_thread)(const clap_host_t* host);
};

// Preset discovery (a factory) and loading (a plug-in extension).
constexpr const char CLAP_PRESET_DISCOVERY_FACTORY_ID[] = "clap.preset-discovery-factory/2";
// The draft id stands beside the final one so that a lookup under either name can find the
// factory.
constexpr const char CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT[] = "clap.preset-discovery-factory/draft-2";
// A FILE location is a path; a PLUGIN location is null and names presets inside the plug-in.
enum : uint32_t { CLAP_PRESET_DISCOVERY_LOCATION_FILE = 0, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN = 1 };
enum : uint32_t {
    CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT = 1 << 0,
    CLAP_PRESET_DISCOVERY_IS_USER_CONTENT = 1 << 1,
    CLAP_PRESET_DISCOVERY_IS_DEMO_CONTENT = 1 << 2,
    CLAP_PRESET_DISCOVERY_IS_FAVORITE = 1 << 3,
};
using clap_timestamp = uint64_t;

struct clap_universal_plugin_id_t {
    const char* abi;  // "clap"
    const char* id;
};

struct clap_preset_discovery_metadata_receiver_t {
    void* receiver_data;
    void (*on_error)(const clap_preset_discovery_metadata_receiver_t* receiver, int32_t os_error,
                     const char* error_message);
    // load_key tells apart several presets in one location; a false return means the provider must
    // stop calling the receiver.
    bool (*begin_preset)(const clap_preset_discovery_metadata_receiver_t* receiver, const char* name,
                         const char* load_key);
    void (*add_plugin_id)(const clap_preset_discovery_metadata_receiver_t* receiver,
                          const clap_universal_plugin_id_t* plugin_id);
    void (*set_soundpack_id)(const clap_preset_discovery_metadata_receiver_t* receiver, const char* soundpack_id);
    void (*set_flags)(const clap_preset_discovery_metadata_receiver_t* receiver, uint32_t flags);
    void (*add_creator)(const clap_preset_discovery_metadata_receiver_t* receiver, const char* creator);
    void (*set_description)(const clap_preset_discovery_metadata_receiver_t* receiver, const char* description);
    // Seconds since the Unix epoch, with 0 for an unknown time.
    void (*set_timestamps)(const clap_preset_discovery_metadata_receiver_t* receiver, clap_timestamp creation_time,
                           clap_timestamp modification_time);
    void (*add_feature)(const clap_preset_discovery_metadata_receiver_t* receiver, const char* feature);
    void (*add_extra_info)(const clap_preset_discovery_metadata_receiver_t* receiver, const char* key,
                           const char* value);
};

struct clap_preset_discovery_filetype_t {
    const char* name;
    const char* description;
    const char* file_extension;
};

struct clap_preset_discovery_location_t {
    uint32_t flags;
    const char* name;
    uint32_t kind;
    const char* location;  // null for a location inside the plug-in
};

struct clap_preset_discovery_soundpack_t {
    uint32_t flags;
    const char* id;
    const char* name;
    const char* description;
    const char* homepage_url;
    const char* vendor;
    const char* image_path;
    clap_timestamp release_timestamp;
};

struct clap_preset_discovery_provider_descriptor_t {
    clap_version_t clap_version;
    const char* id;
    const char* name;
    const char* vendor;
};

// A provider's get_metadata reads one location and reports each preset found there to the
// receiver.
struct clap_preset_discovery_provider_t {
    const clap_preset_discovery_provider_descriptor_t* desc;
    void* provider_data;
    bool (*init)(const clap_preset_discovery_provider_t* provider);
    void (*destroy)(const clap_preset_discovery_provider_t* provider);
    bool (*get_metadata)(const clap_preset_discovery_provider_t* provider, uint32_t location_kind, const char* location,
                         const clap_preset_discovery_metadata_receiver_t* metadata_receiver);
    const void* (*get_extension)(const clap_preset_discovery_provider_t* provider, const char* extension_id);
};

// The host side of discovery: during init a provider declares its file types, locations and
// soundpacks through these callbacks.
struct clap_preset_discovery_indexer_t {
    clap_version_t clap_version;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    void* indexer_data;
    bool (*declare_filetype)(const clap_preset_discovery_indexer_t* indexer,
                             const clap_preset_discovery_filetype_t* filetype);
    bool (*declare_location)(const clap_preset_discovery_indexer_t* indexer,
                             const clap_preset_discovery_location_t* location);
    bool (*declare_soundpack)(const clap_preset_discovery_indexer_t* indexer,
                              const clap_preset_discovery_soundpack_t* soundpack);
    const void* (*get_extension)(const clap_preset_discovery_indexer_t* indexer, const char* extension_id);
};

struct clap_preset_discovery_factory_t {
    uint32_t (*count)(const clap_preset_discovery_factory_t* factory);
    const clap_preset_discovery_provider_descriptor_t* (*get_descriptor)(const clap_preset_discovery_factory_t* factory,
                                                                         uint32_t index);
    // Returns the provider named by provider_id, bound to the given indexer, or null for an
    // unknown id.
    const clap_preset_discovery_provider_t* (*create)(const clap_preset_discovery_factory_t* factory,
                                                      const clap_preset_discovery_indexer_t* indexer,
                                                      const char* provider_id);
};

constexpr const char CLAP_EXT_PRESET_LOAD[] = "clap.preset-load/2";
constexpr const char CLAP_EXT_PRESET_LOAD_COMPAT[] = "clap.preset-load.draft/2";
struct clap_plugin_preset_load_t {
    // Loads the preset named by kind, location and load_key; failures go to the host's on_error.
    bool (*from_location)(const clap_plugin_t* plugin, uint32_t location_kind, const char* location,
                          const char* load_key);
};
struct clap_host_preset_load_t {
    void (*on_error)(const clap_host_t* host, uint32_t location_kind, const char* location, const char* load_key,
                     int32_t os_error, const char* msg);
    // The plug-in reports a successful load so that the host can show the current preset.
    void (*loaded)(const clap_host_t* host, uint32_t location_kind, const char* location, const char* load_key);
};

}  // extern "C"

}  // namespace clap
