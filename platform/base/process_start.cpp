#include "platform/base/process_start.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/base/exception.h"

extern char** environ;

namespace nv::platform {

bool IsExecutableFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool IsTrustedExecutable(const std::string& path, std::string& why) {
    struct stat st;
    if (path.empty() || path[0] != '/') {
        why = "\"" + path + "\" is no absolute path";
        return false;
    }
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "\"" + path + "\" is no file";
        return false;
    }
    if (::access(path.c_str(), X_OK) != 0) {
        why = "\"" + path + "\" may not be executed";
        return false;
    }
    if (st.st_uid != 0 && st.st_uid != ::getuid()) {
        why = "\"" + path + "\" belongs to another user";
        return false;
    }
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        why = "\"" + path + "\" can be changed by other users";
        return false;
    }
    return true;
}

int StartProcess(const std::vector<std::string>& argv, const std::string& workFolder) {
    if (argv.empty() || argv[0].empty()) return 2;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workFolder.empty()) {
        struct stat st;
        if (::stat(workFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            posix_spawn_file_actions_destroy(&actions);
            return 3;
        }
        posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());
    }
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return ErrnoToIoCode(rc);
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 0;
}

}  // namespace nv::platform
