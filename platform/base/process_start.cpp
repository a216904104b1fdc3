#include "platform/base/process_start.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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

bool RunProcessOutput(const std::vector<std::string>& argv, std::string& output, int timeoutMs, size_t maxBytes) {
    return RunProcessOutput(argv, output, nullptr, timeoutMs, maxBytes);
}

bool RunProcessOutput(const std::vector<std::string>& argv, std::string& output, std::string* errors, int timeoutMs,
                      size_t maxBytes) {
    output.clear();
    if (errors) errors->clear();
    if (argv.empty() || argv[0].empty()) return false;
    int out[2], err[2] = {-1, -1};
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    if (errors && ::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return false;
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (errors) posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (errors) ::close(err[1]);
    if (rc != 0) {
        ::close(out[0]);
        if (errors) ::close(err[0]);
        return false;
    }
    // Read until the program closes its outputs or the time is up; of a
    // program that floods us only the first maxBytes of each are kept.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool timedOut = false;
    char buf[4096];
    pollfd p[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&output, errors};
    for (;;) {
        if (p[0].fd < 0 && p[1].fd < 0) break;
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
        if (left <= 0) {
            timedOut = true;
            break;
        }
        int n = ::poll(p, 2, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (p[i].fd < 0 || p[i].revents == 0) continue;
            ssize_t got = ::read(p[i].fd, buf, sizeof buf);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                ::close(p[i].fd);
                p[i].fd = -1;  // poll skips it from now on
                continue;
            }
            std::string& sink = *sinks[i];
            if (sink.size() < maxBytes) sink.append(buf, std::min(size_t(got), maxBytes - sink.size()));
        }
    }
    for (pollfd& f : p)
        if (f.fd >= 0) ::close(f.fd);
    if (timedOut) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace nv::platform
