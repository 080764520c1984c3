// The desktop's file chooser through the org.freedesktop.portal.FileChooser interface on the
// session bus (OpenFile / SaveFile). Nothing blocks: messages are written and read when the editor
// polls at idle. Without libdbus or a session bus there is no choice at all; a bus without a
// portal, an error answer or no answer to the call within a few seconds makes the choice fail, and
// the toolkit draws its own dialog instead.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/FileChoice.h"
#include "platform/PlatformWindow.h"

namespace velda::platform {

struct DBusLibrary;

class PortalFileChoice : public FileChoice {
public:
    // parentWindow: "x11:<hex window id>", or empty.
    static std::unique_ptr<FileChoice> start(const std::string& parentWindow, const FileDialogRequest& request);
    // Closes the portal's dialog if it is still open; its answer is dropped.
    ~PortalFileChoice() override;

    State poll() override;
    const std::string& path() const override { return chosenPath; }

    // The session bus address libdbus would use, without starting a bus: empty when there is none.
    static std::string sessionBusAddress();
    // The local path of a file:// URI, or empty.
    static std::string pathOfUri(const std::string& uri);

    // A message from the bus (a DBusMessage), handed over by the connection's filter.
    void received(void* message);

private:
    struct Connection;
    explicit PortalFileChoice(std::unique_ptr<Connection> connection);
    void readResponse(void* message);

    std::unique_ptr<Connection> connection;
    State state = State::waiting;
    std::string chosenPath;
};

}  // namespace velda::platform
