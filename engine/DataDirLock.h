#pragma once
// Claims the data folder for this process. Two games on one folder would share one device
// identity (so one account on the backend, and a room would see the same player twice) and
// overwrite each other's preferences, so a second instance is told and stops. The claim is an
// advisory lock on a file in the folder; the system drops it when the process ends, however it
// ends, so a crash never leaves the folder claimed.
#include <string>

class DataDirLock {
public:
    static constexpr const char* FileName = "clawbrook.lock";

    enum class Outcome { Held, HeldByOther, Unavailable };

    explicit DataDirLock(const std::string& dir); // tries once, without waiting
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    [[nodiscard]] Outcome Result() const { return outcome; }
    [[nodiscard]] long OtherPid() const { return otherPid; }           // HeldByOther: the holder, 0 when unknown
    [[nodiscard]] const std::string& Reason() const { return reason; } // Unavailable: why
    // The message for a second instance: which folder, who holds it, what to do instead.
    [[nodiscard]] std::string InUseMessage() const;

private:
    std::string dir;
    int fd = -1;
    Outcome outcome = Outcome::Unavailable;
    long otherPid = 0;
    std::string reason;
};
