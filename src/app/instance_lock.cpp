#include "app/instance_lock.h"

#include <QLockFile>
#include <QString>

namespace zarn {

std::string LockFilePath(const AppContext& ctx) { return ctx.dataFolder() + "zarn.lock"; }

InstanceLock::InstanceLock(const AppContext& ctx)
    : folder_(ctx.dataFolder()), path_(LockFilePath(ctx)),
      lock_(std::make_unique<QLockFile>(QString::fromStdString(path_))) {
    // A lock made on this machine is stale when its process is gone. One made on another machine
    // (a shared folder) cannot be checked that way, and Qt would take it for stale after 30
    // seconds while its copy still runs there: never here.
    lock_->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

InstanceLock::Result InstanceLock::acquire() {
    if (lock_->tryLock(0))
        return Result::Locked;
    if (lock_->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString app;
        std::string holder;
        if (lock_->getLockInfo(&pid, &host, &app))
            holder = " (process " + std::to_string(pid) + (host.isEmpty() ? "" : " on " + host.toStdString()) + ")";
        message_ = "Z.A.R.N. is already running on the folder " + folder_ + holder +
                   ". This copy closes without changing anything. (If no copy runs, remove " + path_ + ".)";
        return Result::HeldByOther;
    }
    const std::string why = lock_->error() == QLockFile::PermissionError ? "permission denied" : "unknown error";
    message_ = "No lock file could be made (" + path_ + ": " + why +
               "): a second copy of the program on this folder would not be stopped.";
    return Result::NoLock;
}

} // namespace zarn
