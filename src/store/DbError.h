#pragma once

#include <stdexcept>
#include <string>

// A database engine error, carrying the engine's own message.
class DbError : public std::runtime_error {
public:
    explicit DbError(const std::string& message, int code = 0)
        : std::runtime_error(message), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};
