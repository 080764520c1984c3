// A private session bus (dbus-daemon started for the test) and a stand-in for the desktop's
// file-chooser portal on it: it records each OpenFile / SaveFile call and answers as told.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace velda::test {

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    bool running() const { return !address.empty(); }
    const std::string& getAddress() const { return address; }

private:
    std::string folder;
    std::string address;
    int pid = 0;
};

struct PortalCall {
    std::string method;  // "OpenFile" or "SaveFile"
    std::string parent;
    std::string title;
    std::string token;
    std::string currentFolder;
    std::string currentName;
    bool modal = false;
    bool hasMultiple = false;
    std::vector<std::pair<std::string, std::string>> filters;  // name, first pattern
    std::string currentFilter;
    std::string handle;
};

class FakePortal {
public:
    enum class Answer { path, cancel, error, silent };
    FakePortal(const std::string& busAddress, Answer answer, std::string answerPath = {});
    ~FakePortal();
    bool ready() const { return isReady; }

    std::vector<PortalCall> calls() const;
    // Request.Close calls, by handle.
    std::vector<std::string> closes() const;
    // Waits (up to two seconds) until `count` calls have arrived.
    bool waitForCalls(size_t count) const;
    bool waitForCloses(size_t count) const;
    static std::string uriOf(const std::string& path);

private:
    void run();
    void handle(void* message);

    std::string address;
    Answer answer;
    std::string answerPath;
    std::atomic<bool> stop{false};
    std::atomic<bool> isReady{false};
    mutable std::mutex mutex;
    std::vector<PortalCall> recorded;
    std::vector<std::string> closed;
    void* connection = nullptr;
    std::thread thread;
};

// Points DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR elsewhere for the life of the object.
class ScopedBusEnvironment {
public:
    // An empty address leaves the process without any session bus.
    explicit ScopedBusEnvironment(const std::string& address);
    ~ScopedBusEnvironment();

private:
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved;
};

}  // namespace velda::test
