// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "read/smartctlrunner.h"

#include "base/termination.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace korvane {

namespace {

using Clock = std::chrono::steady_clock;

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The environment of this process with LC_ALL=C: smartctl's messages and number formats are
// parsed, so they must not follow the user's language.
std::vector<QByteArray> smartctlEnvironment() {
    std::vector<QByteArray> environment;
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "LC_ALL=", 7) != 0)
            environment.emplace_back(*entry);
    }
    environment.emplace_back("LC_ALL=C");
    return environment;
}

std::vector<char*> pointersTo(std::vector<QByteArray>& strings) {
    std::vector<char*> pointers;
    for (QByteArray& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return int(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

enum class Wait { Done, TimedOut, Stopped };

// What a pipe holds on Linux unless told otherwise: one read takes all that waits in it.
constexpr qsizetype pipeCapacity = 65536;

// Reads the child's standard output until it closes it, the deadline passes or Korvane is asked
// to end. Read straight into the answer, not through a buffer on the stack: the pages a stack
// once touched stay with its thread, one of hundreds reading at once.
Wait readUntilClosed(int fd, Clock::time_point deadline, QByteArray& output) {
    for (;;) {
        pollfd wait[2]{{fd, POLLIN, 0}, {terminationWakeFd(), POLLIN, 0}};
        const int ready = ::poll(wait, 2, millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (terminationSignal() != 0)
            return Wait::Stopped;
        if (ready <= 0)
            return Wait::TimedOut;
        const qsizetype had = output.size();
        output.resize(had + pipeCapacity);
        const ssize_t n = ::read(fd, output.data() + had, size_t(pipeCapacity));
        const int error = errno;
        output.resize(had + std::max<qsizetype>(n, 0));
        if (n < 0 && (error == EINTR || error == EAGAIN))
            continue;
        if (n <= 0) {
            output.squeeze(); // without the room it was read into
            return Wait::Done;
        }
    }
}

// Waits for the child to end, until the deadline or until Korvane is asked to end.
Wait waitUntil(pid_t pid, Clock::time_point deadline, int& status) {
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return Wait::Done;
        if (done < 0 && errno != EINTR)
            return Wait::Done; // not ours to wait for any more
        if (terminationSignal() != 0)
            return Wait::Stopped;
        if (Clock::now() >= deadline)
            return Wait::TimedOut;
        pollfd wake{terminationWakeFd(), POLLIN, 0};
        ::poll(&wake, 1, 1);
    }
}

// Kills the call and whatever it started, and collects it. A process stuck inside the kernel (a
// drive that stopped answering) dies only when the kernel lets go: it is not waited for past a
// second, and init collects it.
void killCall(pid_t pid) {
    ::kill(-pid, SIGKILL);
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(1);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0 && Clock::now() < giveUp)
        ::poll(nullptr, 0, 1);
}

SmartctlResult stopped() {
    SmartctlResult result;
    result.outcome = SmartctlResult::Outcome::Stopped;
    result.error = QStringLiteral("Korvane was asked to end");
    return result;
}

} // namespace

ProcessSmartctlRunner::ProcessSmartctlRunner(QString program, std::chrono::milliseconds timeLimit)
    : program_(std::move(program)), timeLimit_(timeLimit) {}

// posix_spawn rather than fork: the child does not copy this process's page tables, and it
// is safe while other threads start their own calls. Every descriptor is opened close-on-exec,
// so a call's pipe never leaks into a call started beside it (which would keep it open).
SmartctlResult ProcessSmartctlRunner::run(const QStringList& arguments) const {
    if (terminationSignal() != 0)
        return stopped();
    SmartctlResult result;
    std::vector<QByteArray> argumentBytes{QFile::encodeName(program_)};
    for (const QString& argument : arguments)
        argumentBytes.push_back(argument.toLocal8Bit());
    std::vector<QByteArray> environmentBytes = smartctlEnvironment();
    const std::vector<char*> argv = pointersTo(argumentBytes);
    const std::vector<char*> envp = pointersTo(environmentBytes);

    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        result.error = QStringLiteral("cannot start smartctl: %1").arg(systemError(errno));
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Its own process group (numbered by its pid): one kill ends the call and its children.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    const int spawnError =
        ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawnError != 0) {
        ::close(output[0]);
        result.error = QStringLiteral("cannot start %1: %2").arg(program_, systemError(spawnError));
        return result;
    }

    // A drive that hangs (a dying disk, a USB bridge that stops answering) must not hang the
    // whole report: past the limit the call is given up and the drive counts as unread.
    const Clock::time_point deadline = Clock::now() + timeLimit_;
    int status = 0;
    Wait wait = readUntilClosed(output[0], deadline, result.output);
    if (wait == Wait::Done)
        wait = waitUntil(pid, deadline, status);
    ::close(output[0]);
    if (wait == Wait::Stopped) {
        killCall(pid);
        return stopped();
    }
    if (wait == Wait::TimedOut) {
        killCall(pid);
        result.outcome = SmartctlResult::Outcome::TimedOut;
        result.output.clear();
        result.error =
            QStringLiteral("smartctl did not answer within %1 s")
                .arg(std::chrono::duration_cast<std::chrono::seconds>(timeLimit_).count());
        return result;
    }
    if (!WIFEXITED(status)) {
        result.outcome = SmartctlResult::Outcome::Crashed;
        result.output.clear();
        result.error = QStringLiteral("smartctl crashed");
        return result;
    }
    result.outcome = SmartctlResult::Outcome::Finished;
    result.exitStatus = WEXITSTATUS(status);
    return result;
}

} // namespace korvane
