// Runs a program of the build as a user would from a shell: in a folder, with
// extra environment variables, its output and errors caught in files there.
// A file size limit (bytes) plays a full disk: writes beyond it come up short,
// and the program gets SIGXFSZ with the shell's default action (the end of the
// program) unless it ignores the signal itself.
#pragma once

#include "TestFiles.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ProgramRun {
    int status = -1;  // the exit status; -1 when the program did not exit
    std::string out;
    std::string err;
};

inline ProgramRun RunProgram(const std::string& program, std::vector<std::string> args,
                             const std::filesystem::path& folder,
                             const std::vector<std::pair<std::string, std::string>>& environment = {},
                             long fileSizeLimit = -1)
{
    const std::filesystem::path out = folder / "stdout", err = folder / "stderr";
    // Everything the child needs is made before the fork: a child of a
    // process with threads may only make calls that take no lock (no
    // allocation, no setenv) until it execs, or it can wait for ever on a
    // lock another thread held at the fork.
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry(*variable);
        const std::string_view name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& given : environment)
            replaced = replaced || given.first == name;
        if (!replaced)
            variables.emplace_back(entry);
    }
    for (const auto& [name, value] : environment)
        variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};

    const pid_t pid = ::fork();
    if (pid == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(o, 1);
        ::dup2(e, 2);
        if (::chdir(folder.c_str()) != 0)
            ::_exit(127);
        if (fileSizeLimit >= 0) {
            std::signal(SIGXFSZ, SIG_DFL);
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ProgramRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}
