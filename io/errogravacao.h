#pragma once

#include <stdexcept>
#include <string>

// A file that could not be written. what() is the message for the user, in
// Portuguese, naming the file and the reason.
class ErroGravacao : public std::runtime_error {
public:
    ErroGravacao(const std::string& arquivo, const std::string& motivo);

    const std::string& arquivo() const { return _arquivo; }
    const std::string& motivo() const { return _motivo; }

    // The reason for a failed system call, from its errno value.
    static std::string motivoDoSistema(int codigo);

private:
    std::string _arquivo;
    std::string _motivo;
};
