#pragma once

#include <stdexcept>
#include <string>

// A database engine error, carrying the engine's own message and result code.
class DbError : public std::runtime_error {
public:
    // What kind of failure it was, for a message that says what to do about it.
    enum class Kind { Other, ReadOnly, DiskFull, Busy };

    explicit DbError(const std::string& message, int code = 0)
        : std::runtime_error(message), m_code(code) {}
    int code() const { return m_code; }
    Kind kind() const { return KindOf(m_code); }
    // The kind of an engine result code (primary or extended).
    static Kind KindOf(int code);

private:
    int m_code;
};
