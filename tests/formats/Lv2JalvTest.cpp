// jalv (GTK) shows each product's editor as an LV2 UI under Xvfb, with a JACK server on its dummy
// driver: the editor window appears embedded at its size, draws, and its picture is kept as a PNG.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <stb/stb_image_write.h>

// Declared here so the constructor can pass the test's own environment on to each child after the
// extra entries.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The name names the test instance and, after "Velda ", is the prefix of the window title searched
// for; width and height are the exact editor size to find and to capture.
struct Product {
    const char* name;
    const char* uri;
    int width, height;
};

// Lets gtest print a parameter by its name in failure messages instead of as raw bytes.
void PrintTo(const Product& product, std::ostream* out) { *out << product.name; }

// One test instance per entry; every entry's bundle is linked into the LV2 path whichever instance
// runs.
const Product kProducts[] = {
    {"Emberline2", "https://velda-acoustics.com/plugins/emberline2", 450, 460},
    {"Emberline", "https://velda-acoustics.com/plugins/emberline", 450, 460},
    {"Cindermote", "https://velda-acoustics.com/plugins/cindermote", 450, 376},
};

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable gives an empty string, so a path built from it starts at "/tests/..."
    // rather than dereferencing null.
    return value ? value : "";
}

// A child process, ended (SIGTERM, then SIGKILL) when this goes.
class Process {
public:
    // argv and envp only point into `arguments` and `env`, which both outlive the spawn call; the
    // extra entries are placed before the inherited ones.
    Process(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment)
    {
        std::vector<char*> argv;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> env(extraEnvironment);
        for (char** e = environ; *e; ++e) env.push_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's stdout goes to /dev/null; stderr is still inherited.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        // posix_spawnp searches PATH for argv[0]; on failure pid stays -1, so running() is false
        // and the destructor does nothing.
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // Asks politely first, polling up to 50 × 100 ms = 5 s for the child to exit, then kills it
    // and waits blocking so no zombie is left.
    ~Process()
    {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 50 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // waitpid with WNOHANG returns 0 only while the child is alive; once it has exited, this call
    // reaps it and later calls return -1, so the result stays false.
    bool running() const { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }

private:
    pid_t pid = -1;
};

// A viewable window of exactly `width` x `height` inside a top-level window whose name starts
// with `title`; 0 when there is none yet.
Window findEditor(Display* display, Window window, const std::string& title, int width, int height, bool inside)
{
    // `inside` becomes true at the first window whose name starts with the title, and is passed
    // down so all of that window's descendants are candidates.
    char* name = nullptr;
    if (!inside && XFetchName(display, window, &name) && name) {
        inside = std::string(name).rfind(title, 0) == 0;
        XFree(name);
    }
    // A candidate must be viewable and exactly width × height; anything else, matched or not, only
    // has its children searched.
    XWindowAttributes attributes;
    if (inside && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
        attributes.width == width && attributes.height == height) {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        // The innermost window of that size: the editor's own.
        if (XQueryTree(display, window, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i)
                if (Window inner = findEditor(display, children[i], title, width, height, true)) {
                    XFree(children);
                    return inner;
                }
            if (children) XFree(children);
        }
        return window;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    // Depth-first over the children, stopping at the first match.
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = findEditor(display, children[i], title, width, height, inside);
        if (children) XFree(children);
    }
    return found;
}

class JalvEditor : public ::testing::TestWithParam<Product> {};

}  // namespace

TEST_P(JalvEditor, ShowsTheEditorEmbeddedAtItsSize)
{
    const Product& product = GetParam();
    Display* display = XOpenDisplay(nullptr);
    // Without an X server, for example no Xvfb, the test is skipped rather than failed.
    if (!display) GTEST_SKIP() << "no X display";
    // A pid-specific JACK server name keeps test processes running in parallel from sharing one
    // server.
    const std::string server = "velda-lv2-" + std::to_string(getpid());
    // Both jackd and jalv get this environment, so jalv reaches the same server and finds the
    // plug-ins through the symlink directory.
    const std::vector<std::string> env = {"JACK_DEFAULT_SERVER=" + server, "JACK_NO_AUDIO_RESERVATION=1",
                                          "LV2_PATH=" + environment("VELDA_BINARY_DIR") + "/tests/lv2-path"};
    fs::create_directories(environment("VELDA_BINARY_DIR") + "/tests/lv2-path");
    for (const Product& p : kProducts) {
        const fs::path link =
            fs::path(environment("VELDA_BINARY_DIR")) / "tests/lv2-path" / (std::string("Velda") + p.name + ".lv2");
        std::error_code ec;
        // Links that already exist are left alone, and errors are kept in `ec` and ignored, so a
        // second run does not fail here.
        if (!fs::exists(link, ec))
            fs::create_directory_symlink(environment("VELDA_PLUGIN_DIR") + "/Velda" + p.name + ".lv2", link, ec);
    }
    // The dummy driver needs no sound card: 44100 Hz, 256-frame periods, no realtime scheduling.
    Process jack({"jackd", "--no-realtime", "-n", server, "-d", "dummy", "-r", "44100", "-p", "256"}, env);
    // A jackd that dies on start-up has exited by the time of this check and fails the test here.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(jack.running()) << "jackd did not start";
    Process jalv({"jalv.gtk3", "-s", product.uri}, env);

    Window editor = 0;
    // Polls for up to 200 × 100 ms = 20 s, giving up early if jalv has exited.
    for (int i = 0; i < 200 && !editor && jalv.running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        editor = findEditor(display, DefaultRootWindow(display), std::string("Velda ") + product.name, product.width,
                            product.height, false);
    }
    ASSERT_NE(editor, 0u) << "no editor window of " << product.width << "x" << product.height;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // idle calls draw it

    int x = 0, y = 0;
    Window child;
    // The capture is taken from the root window at the editor's screen position, so it holds what
    // is actually shown there.
    XTranslateCoordinates(display, editor, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, (unsigned)product.width,
                              (unsigned)product.height, AllPlanes, ZPixmap);
    ASSERT_TRUE(image);
    // Row-major, 4 bytes per pixel: pixel (row 2, column 3) of a 450-wide editor starts at (2 ×
    // 450 + 3) × 4 = 3612.
    std::vector<uint8_t> rgba((size_t)product.width * product.height * 4);
    std::set<unsigned long> colours;
    for (int row = 0; row < product.height; ++row)
        for (int column = 0; column < product.width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            colours.insert(pixel);
            uint8_t* out = &rgba[((size_t)row * product.width + column) * 4];
            // Red, green and blue are taken from bits 16–23, 8–15 and 0–7 of the pixel value;
            // alpha is always opaque.
            out[0] = (uint8_t)(pixel >> 16);
            out[1] = (uint8_t)(pixel >> 8);
            out[2] = (uint8_t)pixel;
            out[3] = 255;
        }
    XDestroyImage(image);
    XCloseDisplay(display);
    const std::string png = environment("VELDA_BINARY_DIR") + "/tests/lv2-jalv-" + product.name + ".png";
    // The stride is width × 4, matching the buffer's layout.
    ASSERT_TRUE(stbi_write_png(png.c_str(), product.width, product.height, 4, rgba.data(), product.width * 4));
    std::printf("screenshot: %s\n", png.c_str());
    // The editor's bitmaps and text, not an empty window.
    EXPECT_GT(colours.size(), 200u);
}

// Each instance is named after its product, for example ".../Emberline2".
INSTANTIATE_TEST_SUITE_P(Products, JalvEditor, ::testing::ValuesIn(kProducts),
                         [](const ::testing::TestParamInfo<Product>& info) { return std::string(info.param.name); });
