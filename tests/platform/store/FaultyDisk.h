/*
 * Two independent ways to make storage fail. SetReadOnly changes a real file or folder, and the
 * change stays until the caller reverses it. FaultyDisk makes itself SQLite's default, so a
 * connection opened meanwhile without naming a layer gets its files from Open, which opens the
 * real file and hands SQLite a table of forwarding methods. The read and write entries check the
 * chosen fault before they forward. The fault and the real layer are static, so one instance may
 * live at a time.
 */
#pragma once
// Disk trouble the tests cannot make for real as root: a SQLite file layer over the default one that
// fails writes as a full disk does, or reads of the write-ahead log as a bad sector does, and the
// immutable flag, which makes a file or folder read-only where permissions do not apply.
#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string_view>

namespace tv::test {

// Returns false when the change could not be made. A folder keeps its execute bits, so 0555 still
// lets a test list it and open its files, but not create, rename or remove entries. Undoing sets
// 0755 or 0644 whatever the mode was before.
inline bool SetReadOnly(const std::filesystem::path& path, bool readOnly) {
    if (geteuid() != 0) {
        const bool folder = std::filesystem::is_directory(path);
        return chmod(path.c_str(), readOnly ? (folder ? 0555 : 0444) : (folder ? 0755 : 0644)) == 0;
    }
    // Opened for reading because neither a folder nor a file that is already immutable can be
    // opened for writing, and the undo has to get through here too.
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = readOnly ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    // Skipped when the flags could not be read, since writing back a guess would clear the file's
    // other flags.
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
}

// Installed as SQLite's default file layer while it lives.
class FaultyDisk {
  public:
    enum class Fault { Full, UnreadableLog };

    explicit FaultyDisk(Fault fault) {
        fault_ = fault;
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "tarvano-faulty";
        // SQLite allocates this many bytes per open file: File comes first, the real layer's own
        // record straight after it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyDisk() {
        // The real layer becomes the default again first; unregistering the current default would
        // leave the choice of the next one to SQLite.
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
    }
    // SQLite holds the address of vfs_, so the object must stay where it was registered.
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

  private:
    // Each file keeps its own table: SQLite gives files opened in different ways different methods.
    struct File {
        // Must come first: SQLite passes a pointer to base, and the casts below treat it as a
        // pointer to the whole File.
        sqlite3_file base;
        sqlite3_file* real;
        const sqlite3_io_methods* realMethods;
        sqlite3_io_methods methods;
        bool isLog;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static const sqlite3_io_methods* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->realMethods; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->isLog = name && std::string_view(name).ends_with("-wal");
        // Null tells SQLite there is nothing to close if the real open fails.
        f->base.pMethods = nullptr;
        const int rc = real_->xOpen(real_, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK || !f->real->pMethods) return rc;
        f->realMethods = f->real->pMethods;
        sqlite3_io_methods& m = f->methods;
        m = *f->realMethods;
        m.xClose = [](sqlite3_file* x) { return R(x)->xClose(Real(x)); };
        m.xRead = [](sqlite3_file* x, void* buf, int n, sqlite3_int64 at) {
            if (fault_ == Fault::UnreadableLog && reinterpret_cast<File*>(x)->isLog) return SQLITE_IOERR_READ;
            return R(x)->xRead(Real(x), buf, n, at);
        };
        m.xWrite = [](sqlite3_file* x, const void* buf, int n, sqlite3_int64 at) {
            if (fault_ == Fault::Full) return SQLITE_FULL;
            return R(x)->xWrite(Real(x), buf, n, at);
        };
        m.xTruncate = [](sqlite3_file* x, sqlite3_int64 size) { return R(x)->xTruncate(Real(x), size); };
        m.xSync = [](sqlite3_file* x, int flags) { return R(x)->xSync(Real(x), flags); };
        m.xFileSize = [](sqlite3_file* x, sqlite3_int64* size) { return R(x)->xFileSize(Real(x), size); };
        m.xLock = [](sqlite3_file* x, int level) { return R(x)->xLock(Real(x), level); };
        m.xUnlock = [](sqlite3_file* x, int level) { return R(x)->xUnlock(Real(x), level); };
        m.xCheckReservedLock = [](sqlite3_file* x, int* out) {
            return R(x)->xCheckReservedLock(Real(x), out);
        };
        m.xFileControl = [](sqlite3_file* x, int op, void* arg) {
            return R(x)->xFileControl(Real(x), op, arg);
        };
        m.xSectorSize = [](sqlite3_file* x) { return R(x)->xSectorSize(Real(x)); };
        m.xDeviceCharacteristics = [](sqlite3_file* x) { return R(x)->xDeviceCharacteristics(Real(x)); };
        m.xShmMap = [](sqlite3_file* x, int page, int size, int extend, void volatile** out) {
            return R(x)->xShmMap(Real(x), page, size, extend, out);
        };
        m.xShmLock = [](sqlite3_file* x, int at, int n, int flags) {
            return R(x)->xShmLock(Real(x), at, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file* x) { R(x)->xShmBarrier(Real(x)); };
        m.xShmUnmap = [](sqlite3_file* x, int del) { return R(x)->xShmUnmap(Real(x), del); };
        m.xFetch = [](sqlite3_file* x, sqlite3_int64 at, int n, void** out) {
            return R(x)->xFetch(Real(x), at, n, out);
        };
        m.xUnfetch = [](sqlite3_file* x, sqlite3_int64 at, void* p) {
            return R(x)->xUnfetch(Real(x), at, p);
        };
        // Slots the real table lacks stay empty, as SQLite expects of an older table.
        if (!f->realMethods->xShmMap) m.xShmMap = nullptr;
        if (!f->realMethods->xShmLock) m.xShmLock = nullptr;
        if (!f->realMethods->xShmBarrier) m.xShmBarrier = nullptr;
        if (!f->realMethods->xShmUnmap) m.xShmUnmap = nullptr;
        if (!f->realMethods->xFetch) m.xFetch = nullptr;
        if (!f->realMethods->xUnfetch) m.xUnfetch = nullptr;
        // Set last, when the table is complete. The table sits inside File, so it lasts as long as
        // the open file does.
        f->base.pMethods = &m;
        return rc;
    }

    // Static because SQLite's method slots are plain function pointers, which a lambda with
    // captures cannot become.
    static inline Fault fault_ = Fault::Full;
    static inline sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};

}  // namespace tv::test
