#pragma once

#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs a program as its own process, standard output to `saida` (/dev/null when empty), and
// gives its peak resident memory in MB, or nothing when it did not end with status 0.
inline std::optional<double> picoDoProcesso(
    std::vector<std::string> argumentos, const std::string& saida = {})
{
    const pid_t filho = ::fork();
    if (filho == 0) {
        const int descritor = saida.empty()
            ? ::open("/dev/null", O_WRONLY)
            : ::open(saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(descritor, STDOUT_FILENO);
        std::vector<char*> argv;
        for (std::string& a : argumentos)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage uso {};
    ::wait4(filho, &status, 0, &uso);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return static_cast<double>(uso.ru_maxrss) / 1024.0;
}
