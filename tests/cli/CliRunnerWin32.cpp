// Starting and waiting for trivane-cli on Windows: CreateProcessW with the
// output in files, WaitForSingleObject, TerminateProcess.

#include "tests/cli/CliRunner.h"

#include <cstdio>
#include <stdexcept>

#include <windows.h>

namespace trivane::cli::test {

namespace {

// The tests build their arguments from paths' string(), which is UTF-8 here.
std::wstring wide(const std::string& text)
{
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (size <= 0) throw std::invalid_argument("an argument is not UTF-8: " + text);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, out.data(), size);
    return out;
}

// Quotes one argument so that the C runtime's parsing of the command line
// gives it back unchanged: backslashes count only before a quote.
void appendQuoted(std::wstring& line, const std::wstring& arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

class Handle {
public:
    explicit Handle(HANDLE h) : m_h(h) {}
    ~Handle()
    {
        if (m_h != nullptr && m_h != INVALID_HANDLE_VALUE) ::CloseHandle(m_h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return m_h; }
    bool valid() const { return m_h != nullptr && m_h != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_h;
};

HANDLE inheritable(const std::filesystem::path& path, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherit{};
    inherit.nLength = sizeof inherit;
    inherit.bInheritHandle = TRUE;
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

int exitCodeOf(HANDLE process)
{
    DWORD code = 0;
    if (!::GetExitCodeProcess(process, &code)) throw std::runtime_error("cannot read the exit code of trivane-cli");
    return static_cast<int>(code);
}

} // namespace

CliProcess::CliProcess(const std::vector<std::string>& args, const CliOptions& options)
{
    // Windows has no per-process file-size or address-space limit; the tests
    // that need one skip here, and the start gate is a POSIX pipe.
    if (options.fileSizeLimit || options.addressSpaceLimit || options.startGate >= 0 || !options.tracer.empty())
        throw std::logic_error("a resource limit, start gate or tracer needs a POSIX system");
    // dropRoot needs nothing: a read-only file refuses writes to every user here.

    const std::filesystem::path program = cliPath();
    std::wstring line;
    appendQuoted(line, program.wstring());
    for (const std::string& arg : args) {
        line += L' ';
        appendQuoted(line, wide(arg));
    }

    const Handle in(inheritable("NUL", GENERIC_READ, OPEN_EXISTING));
    const Handle out(options.stdoutPath ? inheritable(*options.stdoutPath, GENERIC_WRITE, OPEN_EXISTING)
                                        : inheritable(m_capture.path() / "stdout", GENERIC_WRITE, CREATE_ALWAYS));
    const Handle err(inheritable(m_capture.path() / "stderr", GENERIC_WRITE, CREATE_ALWAYS));
    if (!in.valid() || !out.valid() || !err.valid())
        throw std::runtime_error("cannot open the output files for " + program.string());

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION process{};
    const std::wstring workingDir = options.workingDir ? options.workingDir->wstring() : std::wstring();
    const auto start = [&] {
        m_started = std::chrono::steady_clock::now();
        return ::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                workingDir.empty() ? nullptr : workingDir.c_str(), &startup, &process) != 0;
    };
    bool started = start();
    // Wine now and then fails to start a process at all, with this error (a
    // missing or unusable program fails otherwise): that start is made once
    // more, and said where the Wine runner collects its restarts.
    if (!started && ::GetLastError() == ERROR_INTERNAL_ERROR) {
        std::fprintf(stderr, "wine-run: CreateProcess of %s failed (error %lu, Wine could not start it); starting it once more\n",
                     program.string().c_str(), ERROR_INTERNAL_ERROR);
        std::fflush(stderr);
        started = start();
    }
    if (!started)
        throw std::runtime_error("could not start " + program.string() + " (error " +
                                 std::to_string(::GetLastError()) + ")");
    ::CloseHandle(process.hThread);
    m_process = process.hProcess;
}

CliProcess::~CliProcess()
{
    if (m_process == nullptr) return;
    ::TerminateProcess(m_process, 1);
    ::WaitForSingleObject(m_process, INFINITE);
    ::CloseHandle(m_process);
}

std::optional<CliResult> CliProcess::waitFor(std::chrono::milliseconds timeout)
{
    if (m_process == nullptr) throw std::logic_error("the process was already waited for");
    const DWORD waited = ::WaitForSingleObject(m_process, static_cast<DWORD>(timeout.count()));
    if (waited == WAIT_TIMEOUT) return std::nullopt;
    if (waited != WAIT_OBJECT_0) throw std::runtime_error("could not wait for trivane-cli");
    const Handle ended(m_process);
    m_process = nullptr;
    return collect(exitCodeOf(ended.get()), 0);
}

CliResult CliProcess::wait()
{
    if (m_process == nullptr) throw std::logic_error("the process was already waited for");
    if (::WaitForSingleObject(m_process, INFINITE) != WAIT_OBJECT_0)
        throw std::runtime_error("could not wait for trivane-cli");
    const Handle ended(m_process);
    m_process = nullptr;
    return collect(exitCodeOf(ended.get()), 0);
}

CliResult CliProcess::kill()
{
    if (m_process == nullptr) throw std::logic_error("the process was already waited for");
    ::TerminateProcess(m_process, 1);
    return wait();
}

} // namespace trivane::cli::test
