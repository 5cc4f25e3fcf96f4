// The installer's operating system: drives mapped to directories, a current drive and
// directory, and the few command lines the installer gives, carried out by our own code
// (never by a shell): "COPY <file> <dir>", "COPY *.* <dir>", "ERASE <file>", a bare drive
// name ("D:"), and a program's name ("NAME.EXE", the executable NAME in the current
// directory), which starts it. Which files are the user's own is its user's to say.
// Failures come out as RuntimeError with the run-time error numbers (53 not found, 71
// disk not ready, ...).
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace memora::platform {

class Dos {
  public:
    // `drives` maps letters to directories (a letter without one is not ready);
    // `start` is the directory the installer runs from, the current directory at first.
    Dos(std::map<char, std::filesystem::path> drives, std::filesystem::path start);
    virtual ~Dos() = default;

    // The drives of a real run: C: is the user's home directory.
    static std::map<char, std::filesystem::path> home_drives();

    enum class MadeDir { Made, AlreadyExists };
    // Makes a directory ("C:\NOTES"); an existing real directory (not a link) is AlreadyExists.
    MadeDir make_directory(const std::string& dos_path);
    // "C:\" or a name relative to the current directory.
    void change_directory(const std::string& dos_path);
    // Files that "COPY *.*" leaves alone where the target directory already holds one of
    // that name: the user's own data. None unless said.
    void never_overwrite(std::function<bool(const std::string& name)> is_users_file);
    // Checks that the file can be opened for reading ("NAME.EXE" means the program NAME).
    void check_readable(const std::string& name);
    // Creates or replaces a text file in the current directory (atomically and durably,
    // never through a link planted at its name).
    void write_text_file(const std::string& name, const std::string& bytes);
    // Carries out one command line.
    void run(const std::string& command_line);

    const std::filesystem::path& current() const { return cwd_; }
    char current_drive() const { return drive_; }
    // File names COPY *.* left alone because the target already holds them.
    const std::vector<std::string>& kept() const { return kept_; }

  protected:
    // Starts the program in `dir` in this terminal and waits for it to end.
    virtual void start_program(const std::filesystem::path& dir,
                               const std::filesystem::path& program);

  private:
    std::filesystem::path resolve(const std::string& dos_path) const;
    std::filesystem::path drive_root(char letter) const;
    void copy_file_into(const std::filesystem::path& from, const std::filesystem::path& dir,
                        bool keep_user_data);
    void copy_all(const std::filesystem::path& dir);

    std::map<char, std::filesystem::path> drives_;
    std::filesystem::path cwd_;
    char drive_ = 0;  // 0 until a drive is chosen: the start directory has no letter
    std::vector<std::string> kept_;
    std::function<bool(const std::string&)> is_users_file_;
};

}  // namespace memora::platform
