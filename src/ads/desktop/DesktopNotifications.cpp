/*
 * Keeps reminders in a stored table and shows them once they fall due. SendNotification turns a
 * notification into a table row. At the end of a frame ReminderCheck finds the installed service
 * and calls Tick, which limits how often ShowDue runs. ShowDue hands due rows to the notifier and
 * marks them shown whatever the outcome. NotifyFreedesktop, the notifier of a windowed run, opens
 * a private bus connection for one reminder, blocks for the replies and closes it again.
 */
#include "ads/desktop/DesktopNotifications.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <filesystem>

#include "ads/AdServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/store/PreferenceStore.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using std::chrono::system_clock;

constexpr char kAppName[] = "Tarvano";
constexpr char kBusName[] = "org.freedesktop.DBus";
constexpr char kBusPath[] = "/org/freedesktop/DBus";
constexpr char kNotificationsName[] = "org.freedesktop.Notifications";
constexpr char kNotificationsPath[] = "/org/freedesktop/Notifications";
// A healthy bus answers in well under a millisecond; these only bound a hung one.
constexpr int kBusTimeoutMs = 250;
// Hello and NameHasOwner may each wait 250 ms and Notify 500 ms, so replies can hold a frame for
// about a second per reminder; raising either limit lengthens that stall.
constexpr int kNotifyTimeoutMs = 500;

// Drives the service installed in AdServices, whichever that is when the frame ends.
class ReminderCheck final : public EngineService {
  public:
    void OnEndOfFrame() override {
        Engine& engine = Engine::Current();
        auto* services = engine.FindService<AdServices>();
        if (!services) return;
        // The cast gives null for an empty slot as well as for another kind of notification
        // service, and both are skipped.
        if (auto* desktop = dynamic_cast<DesktopNotifications*>(services->notifications.get()))
            desktop->Tick(engine.time().unscaledTime);
    }
};

// The cast drops the fraction, for the due time and for the current time alike: a reminder set for
// 10.9 s is stored as 10 and counts as due from 10.0.
std::int64_t ToSeconds(system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// The row id is not carried over, which is why ShowDue keeps the Reminder itself for MarkShown.
ads::ScheduledNotification FromReminder(const Reminder& r) {
    return {r.channel,   r.title,    r.text, system_clock::time_point(std::chrono::seconds(r.fireTime)),
            r.smallIcon, r.largeIcon};
}

// The session bus as the desktop advertises it. An unset address is never taken as leave to start a
// bus (libdbus would launch one on an X display).
std::string SessionBusAddress() {
    // An empty variable counts as unset and falls through to the runtime directory.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::error_code ec;
        const fs::path socket = fs::path(runtime) / "bus";
        // The error_code overload returns false for a missing path instead of throwing. A runtime
        // directory of /run/user/1000 gives unix:path=/run/user/1000/bus.
        if (fs::is_socket(socket, ec)) return "unix:path=" + socket.string();
    }
    return {};
}

class Bus {
  public:
    explicit Bus(const std::string& address) {
        DBusError error;
        dbus_error_init(&error);
        // A private connection belongs to this object alone, so the destructor may close it;
        // libdbus forbids closing a shared one. Failure is read from the null result, so the error
        // text is dropped at once.
        connection_ = dbus_connection_open_private(address.c_str(), &error);
        dbus_error_free(&error);
        // With this flag on, libdbus would end the whole process when the bus drops the
        // connection.
        if (connection_) dbus_connection_set_exit_on_disconnect(connection_, FALSE);
    }
    ~Bus() {
        if (!connection_) return;
        // libdbus requires a private connection to be closed before its last reference is
        // released.
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
    }
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;
    explicit operator bool() const { return connection_ != nullptr; }

    // Sends and waits for the answer; takes the message. Null on an error reply or a timeout.
    DBusMessage* Call(DBusMessage* message, int timeoutMs) {
        // A null message means libdbus could not allocate it; accepting it here lets callers pass
        // a new message straight in. The connection itself must already have been checked, and the
        // caller must unref the reply.
        if (!message) return nullptr;
        DBusError error;
        dbus_error_init(&error);
        DBusMessage* reply =
            dbus_connection_send_with_reply_and_block(connection_, message, timeoutMs, &error);
        dbus_message_unref(message);
        dbus_error_free(&error);
        return reply;
    }

    // The bus expects Hello as the first message on a connection opened by address, and gives the
    // connection its unique name in return. Other calls have to wait until it succeeds.
    bool Hello() {
        DBusMessage* reply =
            Call(dbus_message_new_method_call(kBusName, kBusPath, kBusName, "Hello"), kBusTimeoutMs);
        if (reply) dbus_message_unref(reply);
        return reply != nullptr;
    }

    // Asking first matters because a call sent straight to an unowned name can make the bus start
    // a service for it.
    bool HasOwner(const char* name) {
        DBusMessage* query = dbus_message_new_method_call(kBusName, kBusPath, kBusName, "NameHasOwner");
        if (query) dbus_message_append_args(query, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
        DBusMessage* reply = Call(query, kBusTimeoutMs);
        if (!reply) return false;
        DBusError error;
        dbus_error_init(&error);
        dbus_bool_t owned = FALSE;
        const bool read = dbus_message_get_args(reply, &error, DBUS_TYPE_BOOLEAN, &owned, DBUS_TYPE_INVALID);
        dbus_error_free(&error);
        dbus_message_unref(reply);
        return read && owned;
    }

  private:
    DBusConnection* connection_ = nullptr;
};

// libdbus aborts the process on a string that is not UTF-8; a text read back from the file could be
// anything.
const char* Utf8OrEmpty(const std::string& text) {
    // The result points into the argument's own buffer, so the string must outlive its use.
    return dbus_validate_utf8(text.c_str(), nullptr) ? text.c_str() : "";
}

}  // namespace

bool NotifyFreedesktop(const ads::ScheduledNotification& n) {
    const std::string address = SessionBusAddress();
    if (address.empty()) return false;
    Bus bus(address);
    // The order counts: Call needs a live connection, and NameHasOwner needs a completed Hello.
    if (!bus || !bus.Hello() || !bus.HasOwner(kNotificationsName)) return false;

    DBusMessage* notify =
        dbus_message_new_method_call(kNotificationsName, kNotificationsPath, kNotificationsName, "Notify");
    if (!notify) return false;
    const char* app = kAppName;
    const dbus_uint32_t replaces = 0;
    const char* icon = Utf8OrEmpty(n.smallIcon);
    const char* summary = Utf8OrEmpty(n.title);
    const char* body = Utf8OrEmpty(n.text);
    const dbus_int32_t expire = -1;  // the server's default
    DBusMessageIter args;
    DBusMessageIter list;
    dbus_message_iter_init_append(notify, &args);
    // The arguments must follow Notify's signature, susssasa{sv}i. The actions array and the hints
    // map are empty but still have to be opened and closed, or the signature would not match.
    bool ok = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body) &&
              dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &list) &&
              dbus_message_iter_close_container(&args, &list) &&
              dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &list) &&
              dbus_message_iter_close_container(&args, &list) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);
    // Until Call takes it, the message is still owned here and must be released on this path.
    if (!ok) {
        dbus_message_unref(notify);
        return false;
    }
    DBusMessage* reply = bus.Call(notify, kNotifyTimeoutMs);
    if (reply) dbus_message_unref(reply);
    return reply != nullptr;
}

DesktopNotifications::DesktopNotifications(DesktopNotifier notifier, Clock now)
    : notifier_(std::move(notifier)), now_(std::move(now)) {
    // With no current engine no frame hook is requested, and Tick or ShowDue has to be called
    // directly.
    if (Engine* engine = Engine::TryCurrent()) engine->GetService<ReminderCheck>();
}

void DesktopNotifications::RegisterChannel(const ads::NotificationChannel& channel) {
    channels_.insert_or_assign(channel.id, channel);
}

// The pointer stays valid while other channels are added, since map nodes do not move; registering
// the same id again overwrites the channel it points to.
const ads::NotificationChannel* DesktopNotifications::channel(const std::string& id) const {
    auto it = channels_.find(id);
    return it == channels_.end() ? nullptr : &it->second;
}

bool DesktopNotifications::SendNotification(const ads::ScheduledNotification& n) {
    Reminder reminder{0, n.channelId, n.title, n.text, n.smallIcon, n.largeIcon, ToSeconds(n.fireTime)};
    // A refusal is logged by the table; the reminder is still shown if this run lasts until it is due.
    return table_.Add(Prefs(), reminder);
}

// Reminders already due are listed too until the next check marks them shown.
std::vector<ads::ScheduledNotification> DesktopNotifications::Scheduled() const {
    std::vector<ads::ScheduledNotification> out;
    for (const Reminder& r : table_.Pending(Prefs())) out.push_back(FromReminder(r));
    return out;
}

int DesktopNotifications::ShowDue() {
    const std::int64_t now = ToSeconds(now_());
    int shown = 0;
    for (const Reminder& r : table_.Pending(Prefs())) {
        // With now at 100 and fire times 90, 100 and 130, the first two are shown and the third
        // ends the loop.
        if (r.fireTime > now) break;  // soonest first
        if (!notifier_ || !notifier_(FromReminder(r))) {
            Log::Info("Reminder due: \"{}\" (no desktop notification service to show it)", r.title);
        }
        // Marked even when the notifier failed, so a reminder that was only logged is not tried
        // again at the next check.
        table_.MarkShown(Prefs(), r.id);
        ++shown;
    }
    return shown;
}

void DesktopNotifications::Tick(double unscaledTime) {
    // A negative nextCheck_ means no check has run yet. A first call at 12.0 sets the next to
    // 72.0; if the next frame after that comes at 75.0, the one following is due at 135.0, as the
    // interval counts from the actual check.
    if (nextCheck_ >= 0.0 && unscaledTime < nextCheck_) return;
    nextCheck_ = unscaledTime + kCheckSeconds;
    ShowDue();
}

std::unique_ptr<ads::NotificationService> MakeDesktopNotifications(bool windowed) {
    // A headless run talks to no desktop at all.
    return std::make_unique<DesktopNotifications>(windowed ? DesktopNotifier(NotifyFreedesktop)
                                                           : DesktopNotifier());
}

}  // namespace tv
