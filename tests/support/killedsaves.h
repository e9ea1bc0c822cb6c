#pragma once
// Saves killed at random moments, as kill -9 or a crash cuts a save short:
// a child process saves over one file again and again until it is killed
// with SIGKILL at a random moment, and the folder is listed after each
// kill. The target must be whole (one of the contents the saves write,
// entirely). For plain test programs only (the child is a fork of the test
// process, without windows).
//
// What a kill left beside the target is sorted by the moment of the save
// the kill fell on, told by that save's folder syncs: the child syncs
// folders through a sync that does what the program's does and counts, in
// memory the test shares, each sync's start and end. So 0: before the first
// folder sync began, 1: during it, 2: between its end and the start of the
// second, 3: during the second, and so on.
//
//   const KilledSaves k = killSavesAtRandom(path, {first, second}, [&](int round) {
//       return writeFileAtomically(path, round % 2 ? second : first);
//   });

#include "platform/savefile.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <random>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zem::test {

struct KilledSaves {
    int kills = 0;
    // What the kills left beside the target ("kill 12: .zemabc12345"), by
    // the folder syncs the killed save had begun and ended (above).
    std::map<int, QStringList> leftBehind;
    QStringList notWhole; // kills after which the target held none of the contents
    QStringList failures; // children that ended before their kill, and why

    // What kills left at any moment but the rename. Between the end of the
    // first folder sync and the start of the second, a save makes two calls
    // and nothing else: one gives the new file its temporary name, the next
    // renames it over the target. A kill that falls within them (some tens
    // of microseconds) can leave the name, since no call gives a file
    // without a name the name of an existing file in one step; at any other
    // moment nothing may be left.
    QStringList leftBehindOutsideTheRename() const
    {
        QStringList names;
        for (const auto& [syncEvents, left] : leftBehind)
            if (syncEvents != 2)
                names << left;
        return names;
    }
};

// Whether a folder can hold a file without a name until it is complete
// (O_TMPFILE); where it cannot, a save names its file from the start and a
// kill may leave it behind.
inline bool holdsUnnamedFiles(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

namespace killedsaves {
// The starts and ends of the folder syncs of the child's current save.
inline std::atomic<int>* syncEvents = nullptr;

inline int countingSync(int folder)
{
    syncEvents->fetch_add(1);
    const int result = ::fsync(folder);
    const int code = errno;
    syncEvents->fetch_add(1);
    errno = code;
    return result;
}
} // namespace killedsaves

// Saves with `save(round)` (nullopt on success) over `path`, which the
// saves fill with one of `contents`: round 0 here, to begin with, then
// rounds 1, 2, 3 ... in a child, which is killed at a random moment within
// `longestWait` of its start; `kills` times, or fewer once `timeLimit` has
// passed. Whatever a kill left beside the target is recorded and removed,
// so each kill is judged on its own.
inline KilledSaves killSavesAtRandom(const QString& path, const QList<QByteArray>& contents,
                                     const std::function<std::optional<QString>(int round)>& save, int kills = 300,
                                     std::chrono::microseconds longestWait = std::chrono::milliseconds(20),
                                     std::chrono::seconds timeLimit = std::chrono::seconds(60))
{
    KilledSaves seen;
    if (const auto error = save(0)) {
        seen.failures << QStringLiteral("the first save failed: ") + *error;
        return seen;
    }
    void* shared = ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        seen.failures << QStringLiteral("no shared memory");
        return seen;
    }
    auto* syncEvents = new (shared) std::atomic<int>(0);
    const QFileInfo target(path);
    const QDir folder = target.dir();
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long long> wait(0, longestWait.count());
    QElapsedTimer clock;
    clock.start();
    for (int k = 0; k < kills && clock.elapsed() < std::chrono::milliseconds(timeLimit).count(); ++k) {
        const pid_t child = ::fork();
        if (child < 0) {
            seen.failures << QStringLiteral("fork failed");
            break;
        }
        if (child == 0) {
            // The child: saves until it is killed (or its parent is gone),
            // never returning into the test.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            killedsaves::syncEvents = syncEvents;
            replaceFolderSync(&killedsaves::countingSync);
            const auto end = std::chrono::steady_clock::now() + timeLimit;
            for (int round = 1; std::chrono::steady_clock::now() < end; ++round) {
                syncEvents->store(0);
                if (save(round))
                    ::_exit(1);
            }
            ::_exit(2);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        ++seen.kills;
        const QString which = QStringLiteral("kill %1: ").arg(k + 1);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
            seen.failures << which
                    + (WIFEXITED(status) && WEXITSTATUS(status) == 1 ? QStringLiteral("a save failed")
                                                                     : QStringLiteral("the child ended by itself"));
        const QStringList entries =
            folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : entries) {
            if (name == target.fileName())
                continue;
            seen.leftBehind[syncEvents->load()] << which + name;
            QFile::remove(folder.filePath(name));
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !contents.contains(file.readAll()))
            seen.notWhole << which
                    + (QFileInfo::exists(path) ? QStringLiteral("%1 bytes").arg(QFileInfo(path).size())
                                               : QStringLiteral("no file"));
    }
    ::munmap(shared, sizeof(std::atomic<int>));
    return seen;
}

} // namespace zem::test
