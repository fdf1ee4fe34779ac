/*
 * Splits the work of a crash report into what can be done ahead and what must wait for the signal.
 * Install sets up the handler and the alternate stacks, and Prepare opens the descriptors and
 * fills g_targets, so that Handler has only to format into static buffers and write. Handler lets
 * one thread through, names the report file, emits the report piece by piece, starts the reporter
 * and then lets the original signal end the process. Terminate and pure virtual calls join the
 * same path by setting t_reason and aborting. CloseTargets undoes Prepare, both before new targets
 * are made and at a normal exit.
 */
#include "engine/platform/crash.h"

#include "engine/platform/crash_text.h"

#include "engine/platform/fs.h"
#include "engine/platform/thread.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>

extern char** environ;

namespace platform::crash {
namespace {

constexpr std::size_t kPathSize = 1024;
// With more modules than this, LogModules prints its failure line instead of the list.
constexpr int kMaxModules = 250;
constexpr std::size_t kAltStackSize = 64 * 1024;
// An alternate stack already in place (the sanitizers install their own) is kept when it is this big.
constexpr std::size_t kAltStackMinimum = 16 * 1024;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};

// Everything the handler writes to, prepared ahead of the crash.
struct sTargets
{
    // -1 stands for no file here and in logFd; WriteAll skips negative descriptors, so callers
    // need no check of their own.
    int reportFd = -1;
    bool anonymous = false;         // an unnamed file, given its name with linkat at the crash
    char reportSource[kPathSize]{}; // "/proc/self/fd/N", or the pending file's path
    char folder[kPathSize]{};
    int logFd = -1;
    // Empty when no program is to be started.
    char reporter[kPathSize]{};
    // Seconds east of UTC, read in Prepare because the handler cannot ask the time zone code for
    // it.
    long utcOffset = 0;
};

// Read by the handler without a lock, so Prepare fills a local copy first and assigns it whole.
sTargets g_targets;
char g_executableName[256] = "<UNKNOWN>";
// Kernel id of the thread that writes the report, 0 until the first crash. It is not reset,
// because the process ends after the report.
std::atomic<long> g_owner{0};
// Set just before an abort and read by the handler on the same thread, which is why it is per
// thread.
thread_local const char* t_reason = nullptr;

// The handler's scratch space; only the thread that owns the crash uses it.
char g_message[4096];
// The 64 bytes beyond the folder hold the slash, the file name, an attempt suffix and the
// extension.
char g_pathBuffer[kPathSize + 64];
char g_maps[8192];

// Goes on after a short write and retries one that a signal interrupted. Any other failure drops
// the rest silently, since a crash report has nowhere to report its own errors.
void WriteAll(int fd, const char* data, std::size_t size)
{
    while (fd >= 0 && size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// One message, like an information line of the log: into the crash file, the log and stderr.
void Emit(const char* text, std::size_t length)
{
    for (int fd : {g_targets.reportFd, g_targets.logFd, STDERR_FILENO}) {
        WriteAll(fd, text, length);
        WriteAll(fd, "\n", 1);
    }
}

void Emit(const cFormatter& text)
{
    Emit(text.Data(), text.Length());
}

const char* BaseName(const char* path)
{
    // Moves past each slash, so "/usr/bin/app" gives "app" and a path without a slash is returned
    // whole. A null path comes back as null.
    const char* base = path;
    for (const char* p = path; p != nullptr && *p != '\0'; ++p) {
        if (*p == '/') {
            base = p + 1;
        }
    }
    return base;
}

// Calls visit(start, path) for the first mapping (offset 0) of every mapped file.
template <class Visit>
void ForEachModule(Visit visit)
{
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    std::size_t filled = 0;
    char previous[kPathSize] = "";
    for (;;) {
        // Reads behind the unfinished line kept from the last round and leaves one byte for the
        // terminator set below.
        const ssize_t n = ::read(fd, g_maps + filled, sizeof(g_maps) - 1 - filled);
        if (n <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(n);
        g_maps[filled] = '\0';
        char* line = g_maps;
        char* end = nullptr;
        while ((end = static_cast<char*>(std::memchr(line, '\n', filled - static_cast<std::size_t>(line - g_maps)))) !=
               nullptr) {
            *end = '\0';
            // start-end perms offset dev inode path
            std::uint64_t start = 0;
            const char* p = line;
            while (*p != '\0' && *p != '-') {
                const char c = *p++;
                // Builds the start address digit by digit: "7f" gives 7 * 16 + 15 = 127. Setting
                // bit 0x20 turns upper-case letters into lower-case ones.
                start = start * 16 + static_cast<std::uint64_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
            }
            int field = 0;
            bool offsetZero = true;
            const char* path = nullptr;
            for (const char* q = p; *q != '\0'; ++q) {
                // A field begins where a space is followed by something else, so the padding
                // before the path counts as one separator. Counting from the address range as 0,
                // the offset is field 2 and the path is field 5. Stopping there keeps spaces
                // inside the path.
                if (*q == ' ' && q[1] != ' ') {
                    ++field;
                    if (field == 2) {
                        for (const char* o = q + 1; *o != '\0' && *o != ' '; ++o) {
                            offsetZero = offsetZero && *o == '0';
                        }
                    } else if (field == 5) {
                        path = q + 1;
                        break;
                    }
                }
            }
            // The leading slash leaves out entries such as "[heap]" and "[stack]", and the
            // comparison skips a repeated mapping of the file just visited.
            if (offsetZero && path != nullptr && path[0] == '/' && std::strcmp(path, previous) != 0) {
                // The last byte of the array is never written and stays zero, so a shortened path
                // is still terminated.
                std::strncpy(previous, path, sizeof(previous) - 1);
                visit(start, path);
            }
            line = end + 1;
        }
        // What follows the last line feed is an incomplete line. It moves to the front so that the
        // next read can complete it.
        const std::size_t rest = filled - static_cast<std::size_t>(line - g_maps);
        std::memmove(g_maps, line, rest);
        // A full buffer would leave read no room, and its zero result would look like the end of
        // the file.
        filled = rest == sizeof(g_maps) - 1 ? 0 : rest; // a line longer than the buffer is dropped
    }
    ::close(fd);
}

void LogModules()
{
    // Walks the mappings twice, because the count decides between the list and the failure line
    // before anything is printed. Counting in a first pass avoids storing the modules.
    int count = 0;
    ForEachModule([&](std::uint64_t, const char*) { ++count; });
    if (count == 0 || count > kMaxModules) {
        Emit(cFormatter(g_message, sizeof(g_message)).Text("Failed getting loaded modules for this process!"));
    } else {
        ForEachModule([](std::uint64_t start, const char* path) {
            Emit(cFormatter(g_message, sizeof(g_message)).Text("   0x").Hex(start, 8).Text(" - ").Text(path));
        });
    }
    Emit("", 0);
}

// ", name()+0012 byte(s)" for the symbol that holds the address; nothing when none is known.
void AppendSymbol(cFormatter& text, const void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_sname == nullptr) {
        return;
    }
    // Printed in decimal with four digits: an address 18 bytes past the start of the symbol gives
    // "+0018 byte(s)".
    const long long displacement = static_cast<const char*>(address) - static_cast<const char*>(info.dli_saddr);
    text.Text(", ").Text(info.dli_sname).Text("()");
    if (displacement != 0) {
        text.Char('+').Dec(displacement, 4).Text(" byte(s)");
    } else {
        text.Char(' ');
    }
}

const char* ModuleName(const void* address)
{
    // The result points into the name dladdr supplies, so nothing is copied or allocated. An
    // address outside every loaded module, such as a jump through a null pointer, gives
    // "<UNKNOWN>".
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] == '\0') {
        return "<UNKNOWN>";
    }
    return BaseName(info.dli_fname);
}

const char* FaultName(int signal, const siginfo_t* info, bool stackOverflow)
{
    // Describes the fault with Windows exception names, chosen by the signal and refined by
    // si_code. Without siginfo the code is 0, which selects the general name of each signal.
    const int code = info != nullptr ? info->si_code : 0;
    switch (signal) {
    case SIGSEGV:
        return stackOverflow ? "EXCEPTION_STACK_OVERFLOW" : "EXCEPTION_ACCESS_VIOLATION";
    case SIGBUS:
        return code == BUS_ADRALN ? "EXCEPTION_DATATYPE_MISALIGNMENT" : "EXCEPTION_IN_PAGE_ERROR";
    case SIGFPE:
        // SIGFPE covers integer faults as well as floating-point ones, so only the code tells a
        // division by integer zero from a float error.
        switch (code) {
        case FPE_INTDIV:
            return "EXCEPTION_INT_DIVIDE_BY_ZERO";
        case FPE_INTOVF:
            return "EXCEPTION_INT_OVERFLOW";
        case FPE_FLTDIV:
            return "EXCEPTION_FLT_DIVIDE_BY_ZERO";
        case FPE_FLTOVF:
            return "EXCEPTION_FLT_OVERFLOW";
        case FPE_FLTUND:
            return "EXCEPTION_FLT_UNDERFLOW";
        case FPE_FLTRES:
            return "EXCEPTION_FLT_INEXACT_RESULT";
        case FPE_FLTSUB:
            return "EXCEPTION_ARRAY_BOUNDS_EXCEEDED";
        default:
            return "EXCEPTION_FLT_INVALID_OPERATION";
        }
    case SIGILL:
        return code == ILL_PRVOPC || code == ILL_PRVREG ? "EXCEPTION_PRIV_INSTRUCTION"
                                                        : "EXCEPTION_ILLEGAL_INSTRUCTION";
    case SIGTRAP:
        return code == TRAP_TRACE ? "EXCEPTION_SINGLE_STEP" : "EXCEPTION_BREAKPOINT";
    case SIGABRT:
        return "SIGABRT (the program aborted)";
    default:
        return "an unknown signal";
    }
}

// The few registers the report uses outside the register dump. They stay 0 without a context or on
// a machine other than x86-64, and a zero sp turns off the stack overflow test in Handler.
struct sMachine
{
    std::uint64_t pc = 0;
    std::uint64_t sp = 0;
    unsigned cs = 0;
};

sMachine MachineOf(const void* context)
{
    sMachine machine;
#if defined(__x86_64__)
    if (context != nullptr) {
        const auto* uc = static_cast<const ucontext_t*>(context);
        const greg_t* r = uc->uc_mcontext.gregs;
        machine.pc = static_cast<std::uint64_t>(r[REG_RIP]);
        machine.sp = static_cast<std::uint64_t>(r[REG_RSP]);
        // The kernel packs the segment registers into one value, 16 bits each, with CS lowest.
        machine.cs = static_cast<unsigned>(r[REG_CSGSFS] & 0xFFFF);
    }
#else
    (void)context;
#endif
    return machine;
}

void LogRegisters(const void* context)
{
    cFormatter text(g_message, sizeof(g_message));
#if defined(__x86_64__)
    if (context == nullptr) {
        return;
    }
    const greg_t* r = static_cast<const ucontext_t*>(context)->uc_mcontext.gregs;
    struct
    {
        const char* name;
        int index;
    } const registers[] = {{"RAX", REG_RAX}, {"RBX", REG_RBX}, {"RCX", REG_RCX}, {"RDX", REG_RDX}, {"RSI", REG_RSI},
                           {"RDI", REG_RDI}, {"RBP", REG_RBP}, {"RSP", REG_RSP}, {"RIP", REG_RIP}, {"FLG", REG_EFL},
                           {"R8 ", REG_R8},  {"R9 ", REG_R9},  {"R10", REG_R10}, {"R11", REG_R11}, {"R12", REG_R12},
                           {"R13", REG_R13}, {"R14", REG_R14}, {"R15", REG_R15}};
    int column = 0;
    for (const auto& reg : registers) {
        // Breaks the line after five registers, so the 18 of them take rows of 5, 5, 5 and 3.
        if (column == 5) {
            text.Char('\n');
            column = 0;
        } else if (column != 0) {
            text.Text("  ");
        }
        text.Text(reg.name).Char('=').Hex(static_cast<std::uint64_t>(r[reg.index]), 16);
        ++column;
    }
    // CS is in bits 0 to 15, GS in 16 to 31 and FS in 32 to 47, so each is shifted down and masked
    // on its own.
    const auto segments = static_cast<std::uint64_t>(r[REG_CSGSFS]);
    text.Text("\nCS=").Hex(segments & 0xFFFF, 4).Text("   GS=").Hex((segments >> 16) & 0xFFFF, 4);
    text.Text("  FS=").Hex((segments >> 32) & 0xFFFF, 4);
#else
    (void)context;
    text.Text("Registers are not described on this machine.");
#endif
    Emit(text);
}

void LogStack(const sMachine& machine)
{
    Emit(cFormatter(g_message, sizeof(g_message)).Text("Stack trace:"));
    void* frames[64];
    const int count = backtrace(frames, 64);
    // The innermost frames belong to this function and the handler. The trace starts at the frame
    // whose address equals the faulting instruction; when none matches, it starts at 0 and shows
    // everything.
    int first = 0;
    for (int i = 0; i < count; ++i) {
        if (reinterpret_cast<std::uint64_t>(frames[i]) == machine.pc) {
            first = i;
            break;
        }
    }
    for (int i = first; i < count; ++i) {
        const auto pc = reinterpret_cast<std::uint64_t>(frames[i]);
        // A return address lies after its call; the address before it names the calling function.
        const void* lookup = reinterpret_cast<const void*>(i == first ? pc : pc - 1);
        cFormatter text(g_message, sizeof(g_message));
        text.Hex(machine.cs, 4).Char(':').Hex(pc, 16).Char(' ').Text(ModuleName(lookup));
        AppendSymbol(text, lookup);
        Emit(text);
    }
}

void NameReportFile(const sLocalTime& time)
{
    if (g_targets.reportFd < 0) {
        return;
    }
    char name[64];
    FormatCrashFileName(time, name, sizeof(name));
    // Tries the plain name first and then "-1" to "-9", for crashes that fall into the same
    // second.
    for (int attempt = 0; attempt < 10; ++attempt) {
        cFormatter path(g_pathBuffer, sizeof(g_pathBuffer));
        path.Text(g_targets.folder).Char('/').Text(name);
        if (attempt > 0) {
            path.Char('-').Dec(attempt);
        }
        path.Text(kCrashFileExtension);
        // An unnamed file is linked through its /proc/self/fd entry, and AT_SYMLINK_FOLLOW makes
        // the link lead to the file itself rather than to the /proc symlink. A named pending file
        // is simply renamed.
        const int result = g_targets.anonymous
                               ? ::linkat(AT_FDCWD, g_targets.reportSource, AT_FDCWD, path.Data(), AT_SYMLINK_FOLLOW)
                               : ::rename(g_targets.reportSource, path.Data());
        // Only a name already taken is worth another attempt; a different suffix would not cure
        // other errors.
        if (result == 0 || errno != EEXIST) {
            return;
        }
    }
}

void StartReporter()
{
    if (g_targets.reporter[0] == '\0' || ::access(g_targets.reporter, X_OK) != 0) {
        return;
    }
    // A raw fork runs no fork handlers, which may not be safe at this point.
#if defined(SYS_fork)
    const long pid = ::syscall(SYS_fork);
#else
    const long pid = ::syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0);
#endif
    // In the child, descriptors from 3 upwards are closed where close_range is known, so the
    // reporter inherits just the standard streams. If execve fails, _exit keeps the child from
    // returning into the handler.
    if (pid == 0) {
#if defined(SYS_close_range)
        ::syscall(SYS_close_range, 3U, ~0U, 0U);
#endif
        // The reporter gets its own path as its sole argument, along with the environment of this
        // process.
        char* const argv[] = {g_targets.reporter, nullptr};
        ::execve(g_targets.reporter, argv, environ);
        ::_exit(127);
    }
}

[[noreturn]] void EndWith(int signal)
{
    // Puts the default action back and raises the signal again, so the parent process sees the
    // real cause of death. Should raise return, the exit code follows the shell convention: 128 +
    // 11 = 139 for SIGSEGV.
    struct sigaction action
    {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    // The signal is blocked while its handler runs, so without unblocking it the raise would stay
    // pending.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

void Handler(int signal, siginfo_t* info, void* context)
{
    const long self = ::syscall(SYS_gettid);
    long expected = 0;
    // The first thread swaps 0 for its own id and goes on. On failure the exchange stores the
    // current owner in expected, which tells a fault inside the report from a crash on a second
    // thread.
    if (!g_owner.compare_exchange_strong(expected, self)) {
        if (expected == self) {
            EndWith(signal); // the report itself failed
        }
        // Another thread is reporting; it ends the process.
        for (;;) {
            ::pause();
        }
    }
    const sMachine machine = MachineOf(context);
    const std::uint64_t faultAddress = info != nullptr ? reinterpret_cast<std::uint64_t>(info->si_addr) : 0;
    // A fault within 64 KiB of the stack pointer, on either side, is taken for a stack overflow.
    // With sp at 0x70001000 and a fault at 0x70000FF8 the distance is 8, so it counts; a null
    // access lies far away. Subtracting the smaller value from the larger keeps the unsigned
    // difference from wrapping.
    const bool stackOverflow =
        signal == SIGSEGV && machine.sp != 0 &&
        (faultAddress > machine.sp ? faultAddress - machine.sp : machine.sp - faultAddress) < 64 * 1024;
    // Goes to stderr ahead of the longer steps, so there is some trace of the overflow even if the
    // report fails.
    if (stackOverflow) {
        static const char kBang[] = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n";
        WriteAll(STDERR_FILENO, kBang, sizeof(kBang) - 1);
        WriteAll(STDERR_FILENO, "EXCEPTION_STACK_OVERFLOW occurred\n", 34);
        WriteAll(STDERR_FILENO, kBang, sizeof(kBang) - 1);
    }

    struct timespec now
    {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const sLocalTime time = LocalTimeFromEpoch(now.tv_sec, g_targets.utcOffset);
    // The file gets its name before anything is written, so a report cut short by a second fault
    // can still be found.
    NameReportFile(time);

    Emit(cFormatter(g_message, sizeof(g_message)).Text("==========CRASH=========="));
    char date[64];
    FormatDateLine(time, date, sizeof(date));
    Emit(date, std::strlen(date));
    LogModules();

    {
        // The stored reason explains an abort only. If another signal arrives on this thread, its
        // own name is used.
        const char* reason =
            t_reason != nullptr && signal == SIGABRT ? t_reason : FaultName(signal, info, stackOverflow);
        const void* pc = reinterpret_cast<const void*>(machine.pc);
        cFormatter text(g_message, sizeof(g_message));
        text.Text(g_executableName).Text(" caused an ").Text(reason).Text(" in module ").Text(ModuleName(pc));
        text.Text(" at ").Hex(machine.cs, 4).Char(':').Hex(machine.pc, 8);
        AppendSymbol(text, pc);
        Emit(text);
    }
    LogRegisters(context);
    LogStack(machine);
    // Pushes both files to the disk before the reporter starts and the process ends.
    if (g_targets.reportFd >= 0) {
        ::fsync(g_targets.reportFd);
    }
    if (g_targets.logFd >= 0) {
        ::fsync(g_targets.logFd);
    }
    StartReporter();
    EndWith(signal);
}

[[noreturn]] void OnTerminate()
{
    // The abort raises SIGABRT on this thread, so Handler finds the reason set here.
    t_reason = "unhandled exception (std::terminate)";
    std::abort();
}

// Frees the alternate stack of a thread when the thread ends. Its base stays null unless
// EnsureAltStack made the mapping, so a stack installed by someone else is left alone.
struct sAltStackOwner
{
    void* base = nullptr;
    ~sAltStackOwner()
    {
        if (base == nullptr) {
            return;
        }
        stack_t current{};
        // The stack must be switched off before it is unmapped, or a later signal would be
        // delivered onto missing memory. If another stack has replaced it meanwhile, that one
        // stays in place.
        if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == base) {
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            ::sigaltstack(&off, nullptr);
        }
        ::munmap(base, kAltStackSize);
    }
};
thread_local sAltStackOwner t_altStack;

// Gives the calling thread a stack for the handler, so that a stack overflow can still be reported.
void EnsureAltStack()
{
    // This test also makes a second call on the same thread return early, since the 64 KiB stack
    // from the first call exceeds the minimum.
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0 &&
        current.ss_size >= kAltStackMinimum) {
        return;
    }
    void* base = ::mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // Without memory the thread goes on with no alternate stack; its other faults are still
    // reported.
    if (base == MAP_FAILED) {
        return;
    }
    stack_t stack{};
    stack.ss_sp = base;
    stack.ss_size = kAltStackSize;
    if (::sigaltstack(&stack, nullptr) != 0) {
        ::munmap(base, kAltStackSize);
        return;
    }
    t_altStack.base = base;
}

void CloseTargets()
{
    if (g_targets.reportFd >= 0) {
        ::close(g_targets.reportFd);
        // Closing an unnamed file makes it vanish, but a named pending one has to be deleted.
        if (!g_targets.anonymous && g_targets.reportSource[0] != '\0') {
            ::unlink(g_targets.reportSource);
        }
    }
    if (g_targets.logFd >= 0) {
        ::close(g_targets.logFd);
    }
    // Back to descriptors of -1, so a second call closes nothing twice.
    g_targets = sTargets{};
}

// The log's own descriptor, shared so that later log lines follow the crash lines; else a new one.
int OpenLog(const std::string& logFile)
{
    struct stat wanted
    {};
    // The log must already exist: a missing file gives -1, and the report goes without a log.
    if (logFile.empty() || ::stat(logFile.c_str(), &wanted) != 0) {
        return -1;
    }
    // Looks for a writable descriptor of this process that refers to the same file, by device and
    // inode rather than by name. A duplicate shares the file position with the original.
    for (int fd = 3; fd < 1024; ++fd) {
        struct stat st
        {};
        const int flags = ::fcntl(fd, F_GETFL);
        // F_GETFL fails for a number that is not open, which skips the gaps.
        if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY || ::fstat(fd, &st) != 0) {
            continue;
        }
        if (st.st_dev == wanted.st_dev && st.st_ino == wanted.st_ino) {
            // A duplicate can be closed by CloseTargets without closing the descriptor of the log
            // itself.
            return ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        }
    }
    return ::open(logFile.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
}

void Copy(char* out, std::size_t size, const std::string& text)
{
    // Copies at most size - 1 bytes over a zeroed buffer, so the result is terminated even when
    // the text is cut. The size must be at least 1.
    std::memset(out, 0, size);
    std::memcpy(out, text.data(), text.size() < size - 1 ? text.size() : size - 1);
}
} // namespace

} // namespace platform::crash

// A pure virtual call ends in the crash handler, named as what it is.
extern "C" [[noreturn]] void __cxa_pure_virtual()
{
    platform::crash::t_reason = "pure virtual function call";
    std::abort();
}

namespace platform::crash {

void Install()
{
    // The first backtrace loads the unwinder, which cannot be done safely inside the handler.
    void* warm[4];
    backtrace(warm, 4);
    // The name is worked out now because finding it allocates strings, which the handler avoids.
    const std::string executable = fs::ExecutablePath();
    Copy(g_executableName, sizeof(g_executableName), executable.empty() ? "<UNKNOWN>" : BaseName(executable.c_str()));

    EnsureAltStack();
    // An alternate stack belongs to a single thread, so each new thread has to set up its own.
    SetThreadStartHook(&EnsureAltStack);
    // Installed after the sanitizer runtime has set up its own handlers, these replace them (the runtime
    // lets a program install its own unless ASAN_OPTIONS sets allow_user_segv_handler=0).
    struct sigaction action
    {};
    action.sa_sigaction = &Handler;
    // SA_SIGINFO passes the fault address and the registers to Handler; SA_ONSTACK runs it on the
    // alternate stack, which an overflowed thread needs.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // With an empty mask, a different fatal signal during the report enters Handler again, where
    // the owner check ends the process.
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) {
        ::sigaction(signal, &action, nullptr);
    }
    std::set_terminate(&OnTerminate);
}

bool Prepare(const std::string& folder, const std::string& logFile, const std::string& reporter)
{
    // From here until g_targets is assigned, a crash is reported to stderr alone.
    CloseTargets();
    sTargets targets;
    fs::CreateDirectories(folder);
    Copy(targets.folder, sizeof(targets.folder), folder.empty() ? "." : folder);
    Copy(targets.reporter, sizeof(targets.reporter), reporter);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) != nullptr) {
        // The offset is fixed at this moment, so a later change to or from daylight saving time is
        // not followed.
        targets.utcOffset = local.tm_gmtoff;
    }

    // An unnamed file gets its name only at a crash, so a run without one leaves nothing behind.
    // Naming it goes through /proc, so without /proc the file is named (and removed at a clean end).
    targets.reportFd =
        ::access("/proc/self/fd", F_OK) == 0 ? ::open(targets.folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0644) : -1;
    // Opening with O_TMPFILE also fails on a file system that does not support it, and the named
    // file below takes over.
    if (targets.reportFd >= 0) {
        targets.anonymous = true;
        cFormatter(targets.reportSource, sizeof(targets.reportSource)).Text("/proc/self/fd/").Dec(targets.reportFd);
    } else {
        // The process id keeps programs that share the folder from using the same pending file.
        cFormatter(targets.reportSource, sizeof(targets.reportSource))
            .Text(targets.folder)
            .Text("/.crash_pending-")
            .Dec(::getpid());
        targets.reportFd = ::open(targets.reportSource, O_CREAT | O_TRUNC | O_RDWR | O_CLOEXEC, 0644);
    }
    targets.logFd = OpenLog(logFile);
    g_targets = targets;
    // A clean end removes a named pending file.
    static const bool releaseAtExit = [] {
        // The initializer of a static local runs once, so calling Prepare again does not register
        // Release a second time.
        std::atexit(&Release);
        return true;
    }();
    (void)releaseAtExit;
    // Only the report file decides the result; a log that could not be opened does not count as a
    // failure.
    return g_targets.reportFd >= 0;
}

void Release()
{
    CloseTargets();
}

} // namespace platform::crash
