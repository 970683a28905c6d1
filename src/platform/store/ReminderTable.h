#pragma once
// Reminders the game has scheduled, kept in a table of their own in the saved-game file, so that they
// share its durability, its backups and its recovery: a restored backup brings back the reminders of
// that start. An in-memory store keeps them in memory for the run, and so does a file that refuses the
// write (one error line until a write works again). The store is passed to every call rather than held,
// since the table outlives no store and may be asked of another one in tests. Main thread only.
//
// A call made inside a PreferenceStore::Transaction joins it and is undone by its rollback.
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace tv {

class PreferenceStore;

struct Reminder {
    std::int64_t id = 0;  // given by Add: positive in the file, negative when kept in memory
    std::string channel;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::int64_t fireTime = 0;  // seconds since the Unix epoch
};

class ReminderTable {
  public:
    // Sets reminder.id. False when the file refused it: it is then kept in memory for this run.
    bool Add(PreferenceStore& store, Reminder& reminder);
    // Not yet shown, soonest first (equal times in the order added).
    std::vector<Reminder> Pending(PreferenceStore& store);
    // True when it was pending.
    bool MarkShown(PreferenceStore& store, std::int64_t id);

  private:
    static sqlite3* FileOf(const PreferenceStore& store, bool forWriting);
    void ReportFailure(PreferenceStore& store, const char* what);

    std::vector<Reminder> memory_;  // pending ones only
    // Shown, though the file refused to mark them: never shown twice in a run.
    std::vector<std::int64_t> shownUnmarked_;
    std::int64_t nextMemoryId_ = -1;
    bool failing_ = false;
};

}  // namespace tv
