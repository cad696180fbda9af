#pragma once

#include "core/context.h"

#include <memory>
#include <string>

class QLockFile;

namespace zarn {

// Where the lock file that keeps a second copy off the program's files lives: beside the table
// (the program's folder, or the user's data folder for an installed program).
std::string LockFilePath(const AppContext& ctx);

// One running copy per folder of the program's files. The lock file names the process and machine holding it; a
// lock left by a copy that died on this machine is taken over, and a live copy's lock never is,
// however old.
class InstanceLock {
public:
    enum class Result { Locked, HeldByOther, NoLock };

    explicit InstanceLock(const AppContext& ctx);
    ~InstanceLock(); // lets go of the lock and removes the file
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock without waiting. NoLock when no lock file can be made (a folder that cannot
    // be written): the program can run, but nothing keeps a second copy away.
    Result acquire();
    // For HeldByOther and NoLock: the words for the user, naming the folder.
    const std::string& message() const { return message_; }

private:
    std::string folder_;
    std::string path_;
    std::unique_ptr<QLockFile> lock_;
    std::string message_;
};

} // namespace zarn
