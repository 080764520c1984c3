// The editor inside the host's window: X11 on Linux, Win32 on Windows, at the size the VST 2.4
// face reports, in physical pixels. The host's timer idles it (the X11 editor reads its events
// then, without blocking). On both window systems the plug-in applies the host's scale itself; the
// size follows the scale (and the user's zoom choice) only, so the host cannot resize it.
#include <cstdint>
#include <cstring>

#include "formats/clap/ClapPlugin.h"

using namespace clap;

namespace velda::formats::clap_format {

namespace {

#ifdef _WIN32
// Exactly one window API per platform; isApiSupported and guiSetParent accept only this one.
constexpr const char* kWindowApi = CLAP_WINDOW_API_WIN32;
#else
constexpr const char* kWindowApi = CLAP_WINDOW_API_X11;
#endif
// Period in milliseconds of the host timer that idles the editor.
constexpr uint32_t kIdlePeriodMs = 30;

ClapPlugin& self(const clap_plugin_t* plugin) { return ClapPlugin::of(plugin); }

bool isApiSupported(const clap_plugin_t*, const char* api, bool floating)
{
    // Floating windows are refused; only embedding in the platform's API is supported.
    return api && !floating && !std::strcmp(api, kWindowApi);
}

bool preferredApi(const clap_plugin_t*, const char** api, bool* floating)
{
    if (api) *api = kWindowApi;
    if (floating) *floating = false;
    return true;
}

bool createEditor(const clap_plugin_t* plugin, const char* api, bool floating)
{
    return self(plugin).guiCreate(api, floating);
}
void destroyEditor(const clap_plugin_t* plugin) { self(plugin).guiDestroy(); }
bool setScale(const clap_plugin_t* plugin, double scale) { return self(plugin).guiSetScale(scale); }

bool getSize(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height)
{
    int w = 0, h = 0;
    // Fails when the effect cannot report a size. The size is whatever the effect's editor
    // currently has.
    if (!width || !height || !self(plugin).effect().editorSize(w, h)) return false;
    *width = (uint32_t)w;
    *height = (uint32_t)h;
    return true;
}

bool canResize(const clap_plugin_t*) { return false; }
bool resizeHints(const clap_plugin_t*, clap_gui_resize_hints_t*) { return false; }

// Whatever size is proposed, the answer is the editor's own size.
bool adjustSize(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height)
{
    return getSize(plugin, width, height);
}

bool setSize(const clap_plugin_t* plugin, uint32_t width, uint32_t height)
{
    uint32_t w = 0, h = 0;
    // Succeeds only when the request equals the current size. For example, with an 800x600 editor,
    // 800x600 succeeds and 801x600 fails.
    return getSize(plugin, &w, &h) && w == width && h == height;
}

bool setParent(const clap_plugin_t* plugin, const clap_window_t* window) { return self(plugin).guiSetParent(window); }
bool setTransient(const clap_plugin_t*, const clap_window_t*) { return false; }
void suggestTitle(const clap_plugin_t*, const char*) {}
// Neither show nor hide changes anything; both report whether the editor is open.
bool show(const clap_plugin_t* plugin) { return self(plugin).effect().isEditorOpen(); }
bool hide(const clap_plugin_t* plugin) { return self(plugin).effect().isEditorOpen(); }

void onTimer(const clap_plugin_t* plugin, clap_id id) { self(plugin).guiTimer(id); }

}  // namespace

const clap_plugin_gui_t ClapPlugin::gui = {isApiSupported, preferredApi, createEditor, destroyEditor, setScale,
                                           getSize,        canResize,    resizeHints,  adjustSize,    setSize,
                                           setParent,      setTransient, suggestTitle, show,          hide};
const clap_plugin_timer_support_t ClapPlugin::timerSupport = {onTimer};

bool ClapPlugin::guiCreate(const char* api, bool floating)
{
    // A second create without destroy fails. If timer registration fails the editor is still
    // created, but idleTimer stays invalid and idleEditor is never called.
    if (editorCreated || !isApiSupported(&record, api, floating)) return false;
    editorCreated = true;
    if (hostTimers && hostTimers->register_timer && !hostTimers->register_timer(clapHost, kIdlePeriodMs, &idleTimer))
        idleTimer = CLAP_INVALID_ID;
    return true;
}

void ClapPlugin::guiDestroy()
{
    if (!editorCreated) return;
    // The editor closes before the timer is unregistered.
    hosted->closeEditor();
    if (idleTimer != CLAP_INVALID_ID && hostTimers && hostTimers->unregister_timer)
        hostTimers->unregister_timer(clapHost, idleTimer);
    idleTimer = CLAP_INVALID_ID;
    editorCreated = false;
}

bool ClapPlugin::guiSetParent(const clap_window_t* window)
{
    // The parent window must use the same API the editor was created for.
    if (!editorCreated || !window || !window->api || std::strcmp(window->api, kWindowApi)) return false;
    // Moving to a new parent closes the open editor, then reopens it there.
    if (hosted->isEditorOpen()) hosted->closeEditor();
#ifdef _WIN32
    void* parent = window->win32;
#else
    // The X11 window id is an integer, carried into the pointer through uintptr_t.
    void* parent = reinterpret_cast<void*>((uintptr_t)window->x11);
#endif
    return parent && hosted->openEditor(parent);
}

// The scale reaches the effect only after create and only when positive.
bool ClapPlugin::guiSetScale(double scale) { return editorCreated && scale > 0 && hosted->setEditorScale(scale); }

// The editor's scale changed while open: the host is asked to fit its window.
bool ClapPlugin::resizeEditor(int width, int height)
{
    // Fails when there is no editor, the host offers no request_resize, or the size is not
    // positive.
    return editorCreated && hostGui && hostGui->request_resize && width > 0 && height > 0 &&
           hostGui->request_resize(clapHost, (uint32_t)width, (uint32_t)height);
}

void ClapPlugin::guiTimer(clap_id id)
{
    // Ticks from other timer ids are ignored.
    if (id == idleTimer) hosted->idleEditor();
}

}  // namespace velda::formats::clap_format
