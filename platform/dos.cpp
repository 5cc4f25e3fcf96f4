/*
 * Carries out a small set of DOS-style commands on a POSIX file system. run() splits a command
 * line into words and dispatches it to a copy, an erase, a drive change or a program start; paths
 * go through resolve(), bare file names through the case-blind find_in(). The current directory
 * cwd_ is shared by all of these, so a drive or directory change affects each later command.
 * Failures are thrown as RuntimeError, with errno values translated by fail_errno().
 */
#include "platform/dos.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace memora::platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail_errno(int err) { throw RuntimeError{error_number_for_errno(err)}; }

constexpr int PATH_NOT_FOUND = 76;
constexpr int BAD_FILE_NAME = 64;
constexpr int DISK_NOT_READY = 71;

// Empty parts are kept, so "\NOTES" gives "" and "NOTES"; the callers skip the empty ones.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

// lstat does not follow links, so a symbolic link to a directory gives false.
bool is_real_directory(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An existing entry of `dir` whose name matches without regard to case.
std::optional<fs::path> find_in(const fs::path& dir, const std::string& name) {
    // A directory that cannot be listed ends the loop at once and looks the same as a name not
    // found. Of two names differing only in case, the first one listed wins.
    std::error_code ec;
    const std::string want = ascii_upper(name);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (ascii_upper(it->path().filename().string()) == want) return it->path();
    }
    return std::nullopt;
}

// A program named as DOS names it: "NAME.EXE" is the executable NAME in the directory
// (matched without regard to case, as every name here).
std::optional<std::string> program_file(const std::string& dos_name) {
    // The suffix is tested in capitals but cut from the name as given: "Setup.exe" yields "Setup".
    // A bare ".EXE" has no name left and yields nothing.
    const std::string n = ascii_upper(dos_name);
    if (n.size() <= 4 || n.compare(n.size() - 4, 4, ".EXE") != 0) return std::nullopt;
    return dos_name.substr(0, dos_name.size() - 4);
}

// Writes bytes to `target` with exactly these permission bits (an install makes the same
// files whatever the user's umask): through a temporary file and a rename, so a link
// planted at the target's name is replaced, never followed, and a failed write leaves no
// half file.
void install_file(const fs::path& target, const std::string& bytes, mode_t mode) {
    try {
        replace_file(target, bytes, FileMode::exactly(mode));
    } catch (const ReplaceError& e) {
        fail_errno(e.err);
    }
}

std::string read_whole(const fs::path& p) {
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail_errno(errno);
    return read_to_end(fd);
}

}  // namespace

Dos::Dos(std::map<char, fs::path> drives, fs::path start)
    : drives_(std::move(drives)), cwd_(std::move(start)) {}

std::map<char, fs::path> Dos::home_drives() {
    // An empty HOME counts as unset and the password database is asked instead. If that has no
    // entry either, the map stays empty and C: is not ready.
    std::map<char, fs::path> d;
    const char* home = std::getenv("HOME");
    if (home && *home) {
        d['C'] = home;
    } else if (const passwd* pw = ::getpwuid(::getuid())) {
        d['C'] = pw->pw_dir;
    }
    return d;
}

fs::path Dos::drive_root(char letter) const {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    auto it = drives_.find(letter);
    std::error_code ec;
    // Tested at every use, so a drive whose directory has gone since the start is reported as not
    // ready.
    if (it == drives_.end() || !fs::is_directory(it->second, ec))
        throw RuntimeError{DISK_NOT_READY};
    return it->second;
}

fs::path Dos::resolve(const std::string& dos_path) const {
    fs::path base = cwd_;
    std::string rest = dos_path;
    // "C:\NOTES\OLD" becomes the root of C, then NOTES, then OLD. Without a drive letter the path
    // starts at cwd_, even when it begins with a backslash.
    if (rest.size() >= 2 && rest[1] == ':') {
        base = drive_root(rest[0]);
        rest = rest.substr(2);
    }
    for (const std::string& part : split(rest, '\\')) {
        // Skips what leading, doubled and trailing backslashes leave behind; "C:\" is therefore
        // the drive's root itself.
        if (part.empty()) continue;
        // Only plain names: nothing may lead outside the chosen drive.
        if (part == "." || part == ".." || part.find('/') != std::string::npos ||
            part.find('\0') != std::string::npos) {
            throw RuntimeError{BAD_FILE_NAME};
        }
        base /= part;
    }
    return base;
}

Dos::MadeDir Dos::make_directory(const std::string& dos_path) {
    const fs::path p = resolve(dos_path);
    if (::mkdir(p.c_str(), 0755) == 0) return MadeDir::Made;
    // Saved at once, since the lstat in is_real_directory may overwrite errno.
    const int err = errno;
    if (err == EEXIST) {
        if (is_real_directory(p)) return MadeDir::AlreadyExists;
        throw RuntimeError{58};  // a file, or a link, stands where the directory should be
    }
    fail_errno(err);
}

void Dos::change_directory(const std::string& dos_path) {
    const fs::path p = resolve(dos_path);
    std::error_code ec;
    if (!fs::is_directory(p, ec)) throw RuntimeError{PATH_NOT_FOUND};
    // Entering a directory needs search permission, which is_directory does not test. cwd_ changes
    // only after both checks pass.
    if (::access(p.c_str(), X_OK) != 0) fail_errno(errno);
    cwd_ = p;
}

void Dos::never_overwrite(std::function<bool(const std::string& name)> is_users_file) {
    is_users_file_ = std::move(is_users_file);
}

void Dos::check_readable(const std::string& name) {
    const std::string file = program_file(name).value_or(name);
    auto p = find_in(cwd_, file);
    if (!p) throw RuntimeError{53};
    int fd = ::open(p->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail_errno(errno);
    ::close(fd);
}

void Dos::write_text_file(const std::string& name, const std::string& bytes) {
    fs::path target = cwd_ / name;
    // Takes over the spelling on disk, so writing "README.TXT" replaces an existing "readme.txt"
    // instead of adding a second file beside it.
    if (auto existing = find_in(cwd_, name)) target = *existing;
    install_file(target, bytes, 0644);
}

void Dos::copy_file_into(const fs::path& from, const fs::path& dir, bool keep_user_data) {
    const std::string name = from.filename().string();
    fs::path target = dir / name;
    if (auto existing = find_in(dir, name)) {
        // Only copy_all asks for this; a COPY of a single named file replaces the user's file too.
        // Names gather in kept_ over all copies, as nothing here empties it.
        if (keep_user_data && is_users_file_ && is_users_file_(name)) {
            kept_.push_back(name);
            return;
        }
        target = *existing;
    }
    struct stat st {};
    if (::stat(from.c_str(), &st) != 0) fail_errno(errno);
    // The copy gets the source's permission bits, so programs stay executable; set-user-ID,
    // set-group-ID and sticky bits are dropped.
    install_file(target, read_whole(from), st.st_mode & 0777);
}

void Dos::copy_all(const fs::path& dir) {
    if (!is_real_directory(dir)) throw RuntimeError{PATH_NOT_FOUND};
    // The list is complete before the first copy, so files created by the copying cannot turn up
    // in the iteration. Sorting makes the order independent of the file system.
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(cwd_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (n.empty() || n[0] == '.') continue;
        // is_regular_file follows links, hence the separate test that leaves symbolic links out.
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        files.push_back(it->path());
    }
    if (ec) fail_errno(ec.value());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) copy_file_into(f, dir, true);
}

void Dos::run(const std::string& command_line) {
    std::vector<std::string> words;
    // Runs of spaces count as one. There is no quoting, so a name containing a space cannot be
    // given.
    for (const std::string& w : split(command_line, ' '))
        if (!w.empty()) words.push_back(w);
    if (words.empty()) throw RuntimeError{BAD_FILE_NAME};
    const std::string verb = ascii_upper(words[0]);

    // The number of words is part of each match: "COPY A" fits no branch and ends in
    // BAD_FILE_NAME.
    if (verb == "COPY" && words.size() == 3) {
        const fs::path dest = resolve(words[2]);
        if (words[1] == "*.*") return copy_all(dest);
        auto src = find_in(cwd_, words[1]);
        if (!src) throw RuntimeError{53};
        if (!is_real_directory(dest)) throw RuntimeError{PATH_NOT_FOUND};
        return copy_file_into(*src, dest, false);
    }
    if (verb == "ERASE" && words.size() == 2) {
        auto p = find_in(cwd_, words[1]);
        if (!p) throw RuntimeError{53};
        if (::unlink(p->c_str()) != 0) fail_errno(errno);
        return;
    }
    if (words.size() == 1 && verb.size() == 2 && verb[1] == ':') {
        // drive_root throws for a drive that is not ready, before cwd_ or drive_ has changed. The
        // new current directory is always the drive's root.
        cwd_ = drive_root(verb[0]);
        drive_ = verb[0];
        return;
    }
    if (words.size() == 1 && program_file(verb)) {
        // Throws 53 when no such program exists, which the dereferenced lookup on the next line
        // relies on.
        check_readable(verb);
        return start_program(cwd_, *find_in(cwd_, *program_file(verb)));
    }
    throw RuntimeError{BAD_FILE_NAME};
}

void Dos::start_program(const fs::path& dir, const fs::path& program) {
    pid_t pid = ::fork();
    if (pid < 0) fail_errno(errno);
    if (pid == 0) {
        // The child leaves through _exit, so it neither runs the parent's exit handlers nor
        // flushes its copy of the parent's output buffers.
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        const std::string arg0 = program.filename().string();
        char* const argv[] = {const_cast<char*>(arg0.c_str()), nullptr};
        ::execv(program.c_str(), argv);
        ::_exit(127);
    }
    int status = 0;
    // A signal handled during the wait interrupts waitpid; the loop then waits again for the same
    // child.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // 127 is what the child returns when chdir or execv fails, so it becomes "not found". Other
    // exit statuses, and death by a signal, are not reported.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) throw RuntimeError{53};
}

}  // namespace memora::platform
