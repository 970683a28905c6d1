#pragma once
// One local reminder a run, scheduled the first time the game loses the focus (the player switches
// away, the screen turns off, a full-screen advert covers it). The delay grows with the reminders
// already scheduled on this device (1 h 5 min, 3, 6, 24, then 36 hours) and the count starts over after
// 15. Created by the boot scene; the first instance survives scene loads, a later one removes itself.
#include <optional>

#include "core/SceneSingleton.h"

namespace tv {

class Notification : public Component {
  public:
    static constexpr char kChannelId[] = "bildirim1";
    static constexpr char kChannelName[] = "Default Channel";
    static constexpr int kChannelImportance = 3;
    static constexpr char kChannelDescription[] = "Generic notifications";
    static constexpr char kSmallIcon[] = "smallogo";
    static constexpr char kLargeIcon[] = "biglogo";
    // The saved count goes back to 0 once it reaches this.
    static constexpr int kCountWrap = 15;

    struct Delay {
        int hours;
        int minutes;
    };
    // By the count before the reminder; none for a negative count.
    static std::optional<Delay> ScheduleFor(int count);

    bool notiSend = true;  // until this run has scheduled its reminder
    int _notiCount = 0;    // copy of the saved "notiCount"

    // The live instance; none before the first one was created.
    static Notification* noti() { return KeptInstance<Notification>(); }

    void Awake() override;
    void OnApplicationFocus(bool focused) override;

    void BildirimGonder(int notiHours, int notiMinute);

  private:
    bool discarded_ = false;
};

}  // namespace tv
