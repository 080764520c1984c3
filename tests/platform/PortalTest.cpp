/*
 * Tests the portal-based file choice against the fake portal on a private bus. Each fixture test
 * gets a PrivateBus and is skipped when no daemon could be started. It then starts a FakePortal
 * with a set answer and points the session-bus variables at the bus, so that
 * PortalFileChoice::start talks to it. settle() polls the choice until it leaves waiting or three
 * seconds pass, and the recorded PortalCall is then compared field by field with the request.
 * Other tests cover processes without a usable session bus and the mapping of file URIs to local
 * paths.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/FakePortal.h"
#include "platform/PortalFileChoice.h"

namespace velda::test {

using platform::FileChoice;
using platform::FileDialogRequest;
using platform::PortalFileChoice;

namespace {

FileDialogRequest saveRequest()
{
    FileDialogRequest request;
    request.save = true;
    request.title = "Save preset";
    // The folder holds a space, and the call must carry it unchanged.
    request.initialDirectory = "/srv/presets/my folder/";
    request.defaultName = "warm.vdp";
    request.defaultExtension = "vdp";
    request.filters = {{"Velda Preset", "vdp"}};
    return request;
}

FileDialogRequest openRequest()
{
    FileDialogRequest request;
    request.title = "Load bank (endian-reversed)";
    request.initialDirectory = "/srv/banks/";
    request.filters = {{"Velda Bank", "vdb"}};
    return request;
}

// Returns the last polled state. After three seconds that is still waiting, so the caller's
// expectation fails instead of hanging.
FileChoice::State settle(FileChoice& choice)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    FileChoice::State state;
    while ((state = choice.poll()) == FileChoice::State::waiting && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return state;
}

class Portal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // PrivateBus leaves its address empty when dbus-daemon could not be started, so the test
        // is skipped rather than failed.
        if (!bus.running()) GTEST_SKIP() << "dbus-daemon is not installed";
    }
    PrivateBus bus;
};

}  // namespace

TEST_F(Portal, SaveCallCarriesParentTitleFilterFolderAndNameAndTakesTheAnsweredPath)
{
    // The path holds a UTF-8 letter, a space and '#', all of which uriOf percent-encodes, so the
    // choice must decode them back to exactly this path.
    const std::string answered = "/srv/presets/my folder/W\xc3\xa4rme #2.vdp";
    FakePortal portal(bus.getAddress(), FakePortal::Answer::path, answered);
    ASSERT_TRUE(portal.ready());
    ScopedBusEnvironment environment(bus.getAddress());
    auto choice = PortalFileChoice::start("x11:4a0001f", saveRequest());
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(settle(*choice), FileChoice::State::chosen);
    EXPECT_EQ(choice->path(), answered);

    ASSERT_EQ(portal.calls().size(), 1u);
    const PortalCall call = portal.calls()[0];
    EXPECT_EQ(call.method, "SaveFile");
    EXPECT_EQ(call.parent, "x11:4a0001f");
    EXPECT_EQ(call.title, "Save preset");
    EXPECT_EQ(call.currentFolder, "/srv/presets/my folder/");
    EXPECT_EQ(call.currentName, "warm.vdp");
    // The request sets neither modal nor multiple, yet a save call must send modal true and no
    // multiple option.
    EXPECT_TRUE(call.modal);
    EXPECT_FALSE(call.hasMultiple);
    ASSERT_EQ(call.filters.size(), 1u);
    // The extension "vdp" must arrive as the pattern "*.vdp", and the only filter's name must also
    // be sent as current_filter.
    EXPECT_EQ(call.filters[0], (std::pair<std::string, std::string>{"Velda Preset", "*.vdp"}));
    EXPECT_EQ(call.currentFilter, "Velda Preset");
    EXPECT_FALSE(call.token.empty());
}

TEST_F(Portal, OpenCallAsksForOneFileWithoutANameAndMayBeCancelled)
{
    FakePortal portal(bus.getAddress(), FakePortal::Answer::cancel);
    ASSERT_TRUE(portal.ready());
    ScopedBusEnvironment environment(bus.getAddress());
    auto choice = PortalFileChoice::start("x11:1", openRequest());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(settle(*choice), FileChoice::State::cancelled);
    ASSERT_EQ(portal.calls().size(), 1u);
    const PortalCall call = portal.calls()[0];
    EXPECT_EQ(call.method, "OpenFile");
    EXPECT_EQ(call.title, "Load bank (endian-reversed)");
    EXPECT_EQ(call.currentFolder, "/srv/banks/");
    EXPECT_TRUE(call.currentName.empty());
    // hasMultiple records only that the option was present, so an open call is expected to send
    // it.
    EXPECT_TRUE(call.hasMultiple);
    EXPECT_EQ(call.filters[0].second, "*.vdb");
}

// Each of these leaves the choice to the toolkit's own dialog.
TEST_F(Portal, AnErrorAnswerOrABusWithoutAPortalFails)
{
    {
        FakePortal portal(bus.getAddress(), FakePortal::Answer::error);
        ASSERT_TRUE(portal.ready());
        ScopedBusEnvironment environment(bus.getAddress());
        auto choice = PortalFileChoice::start("x11:1", openRequest());
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(settle(*choice), FileChoice::State::failed);
        EXPECT_EQ(portal.calls().size(), 1u);
    }
    // The portal is gone by now, so nothing owns the portal name on this bus and the choice fails
    // as well.
    ScopedBusEnvironment environment(bus.getAddress());
    auto choice = PortalFileChoice::start("x11:1", openRequest());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(settle(*choice), FileChoice::State::failed);
}

TEST(PortalWithoutBus, NoSessionBusMeansNoPortal)
{
    {
        ScopedBusEnvironment environment("");
        EXPECT_EQ(PortalFileChoice::sessionBusAddress(), "");
        // With no session bus address at all, start gives no choice.
        EXPECT_EQ(PortalFileChoice::start("x11:1", openRequest()), nullptr);
    }
    ScopedBusEnvironment environment("unix:path=/nonexistent/velda-bus");
    // An address whose socket does not exist also makes start return null.
    EXPECT_EQ(PortalFileChoice::start("x11:1", saveRequest()), nullptr);
}

TEST_F(Portal, DroppingTheChoiceClosesThePortalsDialog)
{
    FakePortal portal(bus.getAddress(), FakePortal::Answer::silent);
    ASSERT_TRUE(portal.ready());
    ScopedBusEnvironment environment(bus.getAddress());
    auto choice = PortalFileChoice::start("x11:1", saveRequest());
    ASSERT_NE(choice, nullptr);
    // Messages move only when the choice is polled, as the editor's idle does. The call's answer
    // (the request's handle) must arrive before the choice can close it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) {
        // The silent portal never sends a Response, so every poll must still report waiting.
        EXPECT_EQ(choice->poll(), FileChoice::State::waiting);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(portal.calls().size(), 1u);
    // Destroying the choice must send Request.Close on the handle the portal returned.
    choice.reset();
    ASSERT_TRUE(portal.waitForCloses(1));
    EXPECT_EQ(portal.closes()[0], portal.calls()[0].handle);
}

TEST(PortalUri, FileUrisBecomeLocalPaths)
{
    struct Case {
        const char* uri;
        const char* path;
    } cases[] = {
        {"file:///home/a/b.vdp", "/home/a/b.vdp"},
        {"file:///home/a/my%20preset%20%C3%A9.vdp", "/home/a/my preset \xc3\xa9.vdp"},
        {"file://localhost/tmp/x.vdb", "/tmp/x.vdb"},
        {"file:///tmp/100%", "/tmp/100%"},
        {"https://example.org/x.vdp", ""},
        {"file://otherhost/x.vdp", ""},
    };
    // localhost counts as the local host, and a % without two hex digits after it stays as it is;
    // other schemes and hosts give an empty path.
    for (const Case& c : cases) EXPECT_EQ(PortalFileChoice::pathOfUri(c.uri), c.path) << c.uri;
}

}  // namespace velda::test
