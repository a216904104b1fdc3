#pragma once
// The ptyrelay tool started for a test or a benchmark: two pseudo-terminal
// links (A and B) in the folder given, joined by a relay that damages,
// throttles or hangs up the line as its options say. Stopped at the end;
// the relay's counts are read back after Stop().
#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace nv::test {

class PtyRelay {
public:
    PtyRelay(const std::string& dir, const std::vector<std::string>& options)
        : a_(dir + "/relayA"), b_(dir + "/relayB"), stats_(dir + "/relay.stats") {
        std::vector<std::string> args = {NV_PTYRELAY, "--link-a", a_, "--link-b", b_, "--stats", stats_};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (auto& s : args) argv.push_back(s.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
            return;
        }
        for (int i = 0; i < 1500 && !Ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~PtyRelay() { Stop(); }
    PtyRelay(const PtyRelay&) = delete;
    PtyRelay& operator=(const PtyRelay&) = delete;

    bool Ready() const {
        struct stat st;
        return pid_ > 0 && lstat(a_.c_str(), &st) == 0 && lstat(b_.c_str(), &st) == 0;
    }
    const std::string& A() const { return a_; }
    const std::string& B() const { return b_; }
    pid_t Pid() const { return pid_; }
    // Whether the relay has ended by itself (a hang-up).
    bool Ended() {
        if (pid_ <= 0) return true;
        int st;
        if (waitpid(pid_, &st, WNOHANG) != pid_) return false;
        pid_ = -1;
        return true;
    }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int st;
        waitpid(pid_, &st, 0);
        pid_ = -1;
    }
    // "ab.flips", "ba.bytes", "hangup" ... from the relay's counts (after Stop).
    std::map<std::string, long long> Stats() const {
        std::map<std::string, long long> m;
        std::ifstream f(stats_);
        std::string line;
        while (std::getline(f, line)) {
            std::istringstream in(line);
            std::string word, dir;
            if (line.find(' ') != std::string::npos) in >> dir;
            while (in >> word) {
                size_t eq = word.find('=');
                if (eq == std::string::npos) continue;
                m[(dir.empty() ? "" : dir + ".") + word.substr(0, eq)] = std::stoll(word.substr(eq + 1));
            }
        }
        return m;
    }

private:
    std::string a_, b_, stats_;
    pid_t pid_ = -1;
};

}  // namespace nv::test
