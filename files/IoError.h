#pragma once
// The error codes and German texts shown when a file of the game cannot be
// read or written, and the mapping from the system's error numbers to them.

#include <stdexcept>
#include <string>

namespace IoErrorCode {
constexpr int FileNotFound = 2;
constexpr int InvalidFileName = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;
constexpr int ReadBeyondEnd = 100;
constexpr int DiskFull = 101;
constexpr int FileNotOpen = 103;
// A failing device. The system's own number for it (EIO) is 5, which the
// player would read as "access denied", so it gets the number that the home
// platform of the file format gives a general device failure.
constexpr int DeviceFailure = 31;
// Another copy of the game kept the file locked for longer than a store
// takes; numbered as the home platform of the file format numbers a lock
// violation, as the system has no number of its own for it.
constexpr int LockViolation = 33;
}  // namespace IoErrorCode

// The code reported for a system error number (errno).
[[nodiscard]] int IoErrorCodeOf(int systemError) noexcept;

// The German text of a code, UTF-8, without a final full stop.
[[nodiscard]] std::string IoErrorText(int code);

// A failed step of reading or writing highscores.dat. The code is one of
// IoErrorCode's, or another system error; what() is its German text (UTF-8).
class HighScoreIoError : public std::runtime_error {
public:
    explicit HighScoreIoError(int code);
    [[nodiscard]] int Code() const noexcept { return ErrorCode; }

private:
    int ErrorCode;
};
