/*
 * Checks reminders from scheduling to display, in two halves. The fixture tests put a
 * DesktopNotifications service into AdServices with a recording callback and a clock they can
 * move, and keep its reminders in a PreferenceStore on a temporary folder, so Reopen followed by
 * Install plays a restart of the game. The notifier tests call NotifyFreedesktop directly, first
 * with no bus to reach and then against a private dbus-daemon. There a server thread claims the
 * notification name, records what arrives and answers, and it must be serving before a send can
 * succeed.
 */
#include "ads/desktop/DesktopNotifications.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "ads/AdServices.h"
#include "platform/store/PreferenceStore.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

ads::ScheduledNotification Reminder(std::string title, Clock::time_point fireTime) {
    return {"bildirim1", std::move(title), "Design your dream car and hit the road.",
            fireTime,    "smallogo",       "biglogo"};
}

class DesktopNotificationsTest : public EngineFixture {
  protected:
    DesktopNotificationsTest() { Reopen(); }

    // A new run over the same saved-game folder.
    void Reopen() {
        // The service of the earlier run goes first, so none is alive while its store is being
        // swapped. Call Install afterwards, as AdServices holds no notifications until then.
        AdServices::Get().notifications.reset();
        engine().SetService(PreferenceStore::Open(dir_.path()));
    }

    // Installs a service whose desktop records what it shows (or has no notification service at all).
    DesktopNotifications& Install(bool desktopHasService = true) {
        // Both callbacks capture the fixture and read it when called, so moving now_ later in a
        // test also moves the time for a service already installed.
        auto owned = std::make_unique<DesktopNotifications>(
            [this, desktopHasService](const ads::ScheduledNotification& n) {
                if (desktopHasService) shown_.push_back(n.title);
                // False tells the service that nothing could be shown; the title is then not
                // recorded either.
                return desktopHasService;
            },
            [this] { return now_; });
        // Moving the unique_ptr leaves the object where it is, so this reference stays good until
        // the next Install or Reopen destroys the service.
        DesktopNotifications& service = *owned;
        AdServices::Get().notifications = std::move(owned);
        return service;
    }

    TempDir dir_;
    Clock::time_point now_ = Clock::now();
    std::vector<std::string> shown_;
};

TEST_F(DesktopNotificationsTest, KeptInTheSavedGameAcrossARestart) {
    // The later reminder is sent first, so finding SOONER at index 0 shows that the list is
    // ordered by fire time and not by arrival. The second Install also replaces the first service,
    // which must not lose its reminder.
    Install().SendNotification(Reminder("LATER", now_ + 36h));
    Install().SendNotification(Reminder("SOONER", now_ + 3h));
    Reopen();
    const auto scheduled = Install().Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].title, "SOONER");
    EXPECT_EQ(scheduled[0].channelId, "bildirim1");
    EXPECT_EQ(scheduled[0].text, "Design your dream car and hit the road.");
    EXPECT_EQ(scheduled[0].smallIcon, "smallogo");
    EXPECT_EQ(scheduled[0].largeIcon, "biglogo");
    // Fire times are expected back in whole seconds: one at 10.7 s past the minute returns as 10
    // s, hence the floor.
    EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(now_ + 3h), scheduled[0].fireTime);
    EXPECT_EQ(scheduled[1].title, "LATER");
}

TEST_F(DesktopNotificationsTest, ADueReminderIsShownOnceAtStartAndThenAboutOnceAMinute) {
    Install().SendNotification(Reminder("DUE", now_ + 1h));
    Install().SendNotification(Reminder("LATER", now_ + 3h));
    // Two hours lies between the fire times of 1h and 3h, so just one of the two reminders is due.
    now_ += 2h;  // the player comes back two hours later
    Reopen();
    Install();
    Frames(1);
    EXPECT_EQ(shown_, std::vector<std::string>{"DUE"}) << "checked at start";
    ASSERT_EQ(AdServices::Get().notifications->Scheduled().size(), 1u);

    // The clock now stands at the 3h mark, so LATER is due, yet 30 s of frames must not show it.
    // The wait between checks therefore follows the frames and not now_. Another 31 s makes 61 s,
    // just past the minute.
    now_ += 1h;
    Seconds(30);
    EXPECT_EQ(shown_.size(), 1u) << "not checked every frame";
    Seconds(31);
    EXPECT_EQ(shown_, (std::vector<std::string>{"DUE", "LATER"}));
    Seconds(61);
    EXPECT_EQ(shown_.size(), 2u) << "each shown once";

    Reopen();
    Install();
    Frames(1);
    EXPECT_EQ(shown_.size(), 2u) << "marked shown in the saved game";
}

TEST_F(DesktopNotificationsTest, WithoutADesktopServiceADueReminderIsLoggedAndMarkedShown) {
    DesktopNotifications& service = Install(false);
    // A fire time one minute in the past makes the reminder due at once, without moving the clock.
    service.SendNotification(Reminder("HEY, DRIFT KING!", now_ - 1min));
    LogCapture log;
    // The count is 1 although the callback returned false: it covers reminders dealt with, not
    // those that reached a desktop. Otherwise the same reminder would come up at each check.
    EXPECT_EQ(service.ShowDue(), 1);
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_TRUE(log.Contains("HEY, DRIFT KING!"));
    EXPECT_TRUE(service.Scheduled().empty());
}

TEST_F(DesktopNotificationsTest, AHeadlessRunOnlyLogs) {
    // No clock is passed in here, so the fire time below is taken from the real one instead of
    // now_.
    AdServices::Get().notifications = MakeDesktopNotifications(false);
    AdServices::Get().notifications->SendNotification(Reminder("TARVANO", Clock::now() - 1min));
    LogCapture log;
    Frames(1);
    EXPECT_TRUE(log.Contains("TARVANO"));
    EXPECT_TRUE(AdServices::Get().notifications->Scheduled().empty());
}

TEST(FreedesktopNotifierTest, WithNoSessionBusThereIsNoService) {
    // Saves both variables before the test changes them and puts them back when the scope ends, so
    // later tests in this process see the original environment.
    struct Restore {
        std::string bus = getenv("DBUS_SESSION_BUS_ADDRESS") ? getenv("DBUS_SESSION_BUS_ADDRESS") : "";
        std::string runtime = getenv("XDG_RUNTIME_DIR") ? getenv("XDG_RUNTIME_DIR") : "";
        ~Restore() {
            bus.empty() ? unsetenv("DBUS_SESSION_BUS_ADDRESS")
                        : setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
            runtime.empty() ? unsetenv("XDG_RUNTIME_DIR") : setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        }
    } restore;
    TempDir empty;
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // With no address set, libdbus may still look for a socket named bus in the runtime folder, so
    // that is pointed at an empty one.
    setenv("XDG_RUNTIME_DIR", empty.path().c_str(), 1);
    EXPECT_FALSE(NotifyFreedesktop(Reminder("TARVANO", Clock::now())));
    // The other way to fail: an address is given, but no socket exists at that path, so connecting
    // fails.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (empty.path() / "nobody").string()).c_str(), 1);
    EXPECT_FALSE(NotifyFreedesktop(Reminder("TARVANO", Clock::now())));
}

// A session bus of the test's own (dbus-daemon), and optionally a notification server on it that
// records what it is asked to show.
class PrivateBus {
  public:
    PrivateBus() {
        // With --fork the daemon goes to the background and the started command ends, so pclose
        // does not wait for the daemon's whole life. The address comes on the first line and the
        // process id on the second.
        FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
        if (!out) return;
        char line[512];
        if (std::fgets(line, sizeof line, out)) address_ = Trim(line);
        if (std::fgets(line, sizeof line, out)) pid_ = std::atoi(line);
        pclose(out);
    }
    ~PrivateBus() {
        // The thread uses this object's members, so it is stopped and joined before they go. The
        // daemon is killed last, once the server has closed its connection.
        stop_ = true;
        if (server_.joinable()) server_.join();
        if (pid_ > 0) kill(pid_, SIGTERM);
    }
    bool up() const { return !address_.empty() && pid_ > 0; }
    const std::string& address() const { return address_; }

    // Claims the name before starting the thread, so a caller may send as soon as this returns
    // true: calls wait on the connection until the thread reads them.
    bool ServeNotifications() {
        DBusError error;
        dbus_error_init(&error);
        // A private connection is not shared with other users of libdbus in the process, such as
        // the notifier under test, and has to be closed explicitly before its last reference is
        // dropped.
        DBusConnection* c = dbus_connection_open_private(address_.c_str(), &error);
        const bool ok = c && dbus_bus_register(c, &error) &&
                        dbus_bus_request_name(c, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                              &error) == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
        dbus_error_free(&error);
        if (!ok) return false;
        server_ = std::thread([this, c] {
            while (!stop_) {
                // Waits at most 20 ms for traffic, so the loop soon sees stop_ and the
                // destructor's join stays short.
                dbus_connection_read_write(c, 20);
                // One read can bring in several messages, so the queue is emptied each time. Each
                // popped message belongs to this loop and is released after use, answered or not.
                while (DBusMessage* m = dbus_connection_pop_message(c)) {
                    if (dbus_message_is_method_call(m, "org.freedesktop.Notifications", "Notify"))
                        Answer(c, m);
                    dbus_message_unref(m);
                }
            }
            dbus_connection_close(c);
            dbus_connection_unref(c);
        });
        return true;
    }

    std::atomic<int> notified{0};
    std::string icon, summary, body;  // of the last one, written before notified rises

  private:
    // fgets keeps the line end, which would otherwise become part of the bus address.
    static std::string Trim(std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        return s;
    }
    void Answer(DBusConnection* c, DBusMessage* m) {
        const char* app = nullptr;
        dbus_uint32_t replaces = 0;
        const char* i = nullptr;
        const char* s = nullptr;
        const char* b = nullptr;
        // Reads the leading arguments of Notify in their order on the wire; libdbus ignores those
        // that follow. The pointers lead into the message, so the text is copied before the caller
        // releases it.
        if (dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &app, DBUS_TYPE_UINT32, &replaces,
                                  DBUS_TYPE_STRING, &i, DBUS_TYPE_STRING, &s, DBUS_TYPE_STRING, &b,
                                  DBUS_TYPE_INVALID)) {
            icon = i;
            summary = s;
            body = b;
        }
        ++notified;  // before the answer, which the caller waits for
        DBusMessage* reply = dbus_message_new_method_return(m);
        const dbus_uint32_t id = 1;
        dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
        dbus_connection_send(c, reply, nullptr);
        // Sending only queues the reply. Without the flush it could stay unsent while the caller
        // waits.
        dbus_connection_flush(c);
        dbus_message_unref(reply);
    }

    std::string address_;
    int pid_ = 0;
    std::atomic<bool> stop_{false};
    std::thread server_;
};

struct BusAddress {
    explicit BusAddress(const std::string& address) {
        // Copied before setenv runs, as that may invalidate the pointer getenv returned.
        if (const char* a = getenv("DBUS_SESSION_BUS_ADDRESS")) saved = a;
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    }
    ~BusAddress() {
        saved.empty() ? unsetenv("DBUS_SESSION_BUS_ADDRESS")
                      : setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    }
    std::string saved;
};

TEST(FreedesktopNotifierTest, ShowsTheReminderThroughTheServerOnTheSessionBus) {
    PrivateBus bus;
    if (!bus.up()) GTEST_SKIP() << "no dbus-daemon here";
    // Declared after the bus, so it is destroyed first and the variable no longer names this
    // daemon when the daemon is stopped.
    BusAddress use(bus.address());
    EXPECT_FALSE(NotifyFreedesktop(Reminder("TARVANO", Clock::now()))) << "nobody owns the name yet";

    ASSERT_TRUE(bus.ServeNotifications());
    EXPECT_TRUE(NotifyFreedesktop(Reminder("HEY, DRIFT KING!", Clock::now())));
    ASSERT_EQ(bus.notified.load(), 1);
    EXPECT_EQ(bus.summary, "HEY, DRIFT KING!");
    EXPECT_EQ(bus.body, "Design your dream car and hit the road.");
    EXPECT_EQ(bus.icon, "smallogo");

    // The byte 0xff never occurs in UTF-8 and D-Bus strings must be valid UTF-8, so this title
    // cannot be sent as it is. The reminder must still go out.
    auto bad = Reminder("\xff\xfe not text", Clock::now());
    EXPECT_TRUE(NotifyFreedesktop(bad)) << "a title that is not UTF-8 must not bring the game down";
    EXPECT_EQ(bus.summary, "");
}

}  // namespace
}  // namespace tv::test
